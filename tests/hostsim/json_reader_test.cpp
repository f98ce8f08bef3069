// vlhost's JSON reader: what it accepts, what it refuses and where it says
// the fault is, and that what the JSON writer writes reads back.
#include <gtest/gtest.h>

#include <sstream>

#include "hostsim/json_reader.h"
#include "hostsim/json_writer.h"

namespace vl::hostsim {
namespace {

TEST(JsonReaderTest, ReadsEveryKindOfValue) {
  JsonParseError error;
  auto value = ParseJson(
      " {\"s\": \"a\\\"b\\\\c\\/\\n\\u00e9\\ud83d\\ude00\u00ea\", \"i\": -42, \"big\": 9007199254740993,"
      " \"d\": 2.5e1, \"t\": true, \"f\": false, \"n\": null, \"a\": [1, [], {}], \"o\": {\"k\": \"v\"}} \n",
      &error);
  ASSERT_TRUE(value) << error.message;
  EXPECT_EQ((*value)["s"].AsString(), "a\"b\\c/\n\xc3\xa9\xf0\x9f\x98\x80\xc3\xaa");
  EXPECT_TRUE((*value)["i"].IsInteger());
  EXPECT_EQ((*value)["i"].AsInteger(), -42);
  EXPECT_EQ((*value)["big"].AsInteger(), 9007199254740993LL) << "integers keep all 64 bits";
  EXPECT_FALSE((*value)["d"].IsInteger());
  EXPECT_DOUBLE_EQ((*value)["d"].AsDouble(), 25.0);
  EXPECT_TRUE((*value)["t"].AsBool());
  EXPECT_TRUE((*value)["f"].IsBool());
  EXPECT_TRUE((*value)["n"].IsNull());
  EXPECT_EQ((*value)["a"].Items().size(), 3u);
  EXPECT_TRUE((*value)["a"][1].IsArray());
  EXPECT_EQ((*value)["o"]["k"].AsString(), "v");
  EXPECT_TRUE((*value)["missing"]["deeper"].IsNull());
  ASSERT_EQ(value->Members().size(), 9u);
  EXPECT_EQ(value->Members()[0].first, "s") << "members keep their order";
  EXPECT_EQ(value->Members()[8].first, "o");
}

TEST(JsonReaderTest, RefusesWhatIsNotJsonAndTellsWhere) {
  const struct {
    std::string text;
    const char* message;
    int line, column;
  } cases[] = {
      {"", "the text ends where a value should be", 1, 1},
      {"{", "a member name in double quotes was expected", 1, 2},
      {"{\"a\": 1,}", "a member name in double quotes was expected", 1, 9},
      {"[1, 2", "',' or ']' was expected", 1, 6},
      {"{\"a\" 1}", "':' was expected after a member name", 1, 6},
      {"{\"a\": 1, \"a\": 2}", "a member is named twice", 1, 13},
      {"{}\n  x", "unexpected text after the JSON value", 2, 3},
      {"'a'", "a value was expected", 1, 1},
      {"tru", "a value was expected", 1, 1},
      {"01", "unexpected text after the JSON value", 1, 2},
      {"-", "a digit was expected", 1, 2},
      {"1.", "a digit was expected after '.'", 1, 3},
      {"1e", "a digit was expected in the exponent", 1, 3},
      {"1e999", "a number out of range", 1, 6},
      {"\"abc", "a string is not closed", 1, 5},
      {"\"a\tb\"", "a control character inside a string", 1, 3},
      {"\"\\x\"", "an unknown escape inside a string", 1, 3},
      {"\"\\u12\"", "four hex digits were expected after \\u", 1, 4},
      {"\"\\udc00\"", "an unpaired surrogate escape", 1, 8},
      {"\"\\ud800x\"", "an unpaired surrogate escape", 1, 8},
      {"\"\xff\"", "invalid UTF-8 inside a string", 1, 2},
      {"\"\xc3\"", "invalid UTF-8 inside a string", 1, 2},
      {"\"\xed\xa0\x80\"", "invalid UTF-8 inside a string", 1, 2},
      {std::string(65, '[') + std::string(65, ']'), "nested too deeply", 1, 65},
  };
  for (const auto& c : cases) {
    JsonParseError error;
    EXPECT_FALSE(ParseJson(c.text, &error)) << c.text;
    EXPECT_EQ(error.message, c.message) << c.text;
    EXPECT_EQ(error.line, c.line) << c.text;
    EXPECT_EQ(error.column, c.column) << c.text;
  }
  EXPECT_TRUE(ParseJson(std::string(64, '[') + std::string(64, ']'), nullptr)) << "64 levels are allowed";
}

TEST(JsonReaderTest, ReadsBackWhatTheWriterWrites) {
  std::ostringstream out;
  JsonWriter json(out);
  json.BeginObject()
      .Field("text", std::string("tab\tquote\" bell\x07 \xea\xb0\x80"))
      .Field("max", std::int64_t{0xffff})
      .Field("negative", -7)
      .Field("yes", true)
      .Key("list")
      .BeginArray()
      .Null()
      .Double(0.5)
      .EndArray()
      .EndObject();
  JsonParseError error;
  auto value = ParseJson(out.str(), &error);
  ASSERT_TRUE(value) << error.message << " in " << out.str();
  EXPECT_EQ((*value)["text"].AsString(), "tab\tquote\" bell\x07 \xea\xb0\x80");
  EXPECT_EQ((*value)["max"].AsInteger(), 0xffff);
  EXPECT_EQ((*value)["negative"].AsInteger(), -7);
  EXPECT_TRUE((*value)["yes"].AsBool());
  EXPECT_TRUE((*value)["list"][0].IsNull());
  EXPECT_DOUBLE_EQ((*value)["list"][1].AsDouble(), 0.5);
}

}  // namespace
}  // namespace vl::hostsim
