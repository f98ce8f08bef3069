// A small JSON reader (RFC 8259) for vlhost's settings files and for tests
// that read vlhost's --json output back. Values keep their object members in
// the order written; a member named twice is an error, not a guess.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace vl::hostsim {

class JsonValue {
 public:
  enum class Kind { kNull, kBool, kNumber, kString, kArray, kObject };
  using Member = std::pair<std::string, JsonValue>;

  JsonValue() = default;
  static JsonValue Bool(bool value);
  static JsonValue Number(double value, std::optional<std::int64_t> integer);
  static JsonValue String(std::string value);
  static JsonValue Array(std::vector<JsonValue> items = {});
  static JsonValue Object(std::vector<Member> members = {});

  Kind kind() const { return kind_; }
  bool IsNull() const { return kind_ == Kind::kNull; }
  bool IsBool() const { return kind_ == Kind::kBool; }
  bool IsNumber() const { return kind_ == Kind::kNumber; }
  bool IsString() const { return kind_ == Kind::kString; }
  bool IsArray() const { return kind_ == Kind::kArray; }
  bool IsObject() const { return kind_ == Kind::kObject; }
  // A number written without fraction or exponent that fits 64 bits.
  bool IsInteger() const { return kind_ == Kind::kNumber && integer_.has_value(); }

  // Each answers the zero value of its kind for a value of another kind.
  bool AsBool() const { return kind_ == Kind::kBool && bool_; }
  double AsDouble() const { return kind_ == Kind::kNumber ? number_ : 0.0; }
  std::int64_t AsInteger() const { return integer_.value_or(0); }
  const std::string& AsString() const;
  const std::vector<JsonValue>& Items() const;
  const std::vector<Member>& Members() const;

  // The member named `key` of an object; null for another kind or no member.
  const JsonValue* Find(std::string_view key) const;
  // Like Find, with a null value for a missing member, for chained lookups.
  const JsonValue& operator[](std::string_view key) const;
  const JsonValue& operator[](std::size_t index) const;

  // Builders, for values made in code.
  JsonValue& Add(std::string key, JsonValue value);  // an object's member
  JsonValue& Append(JsonValue value);                // an array's item

  // The kind's name: "null", "a boolean", "a number", "a string", ...
  static const char* KindName(Kind kind);

 private:
  Kind kind_ = Kind::kNull;
  bool bool_ = false;
  double number_ = 0;
  std::optional<std::int64_t> integer_;
  std::string string_;
  std::vector<JsonValue> items_;
  std::vector<Member> members_;
};

struct JsonParseError {
  std::string message;  // what is wrong, never the text it was found in
  int line = 0;         // from 1
  int column = 0;       // from 1, in bytes
};

// Parses one JSON text (surrounding white space allowed). Nesting deeper
// than 64 levels, invalid UTF-8, control characters in strings and unpaired
// surrogate escapes are errors.
std::optional<JsonValue> ParseJson(std::string_view text, JsonParseError* error);

}  // namespace vl::hostsim
