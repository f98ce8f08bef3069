#include "hostsim/json_reader.h"

#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <limits>

namespace vl::hostsim {

JsonValue JsonValue::Bool(bool value) {
  JsonValue v;
  v.kind_ = Kind::kBool;
  v.bool_ = value;
  return v;
}

JsonValue JsonValue::Number(double value, std::optional<std::int64_t> integer) {
  JsonValue v;
  v.kind_ = Kind::kNumber;
  v.number_ = value;
  v.integer_ = integer;
  return v;
}

JsonValue JsonValue::String(std::string value) {
  JsonValue v;
  v.kind_ = Kind::kString;
  v.string_ = std::move(value);
  return v;
}

JsonValue JsonValue::Array(std::vector<JsonValue> items) {
  JsonValue v;
  v.kind_ = Kind::kArray;
  v.items_ = std::move(items);
  return v;
}

JsonValue JsonValue::Object(std::vector<Member> members) {
  JsonValue v;
  v.kind_ = Kind::kObject;
  v.members_ = std::move(members);
  return v;
}

const std::string& JsonValue::AsString() const {
  static const std::string kEmpty;
  return kind_ == Kind::kString ? string_ : kEmpty;
}

const std::vector<JsonValue>& JsonValue::Items() const {
  static const std::vector<JsonValue> kNone;
  return kind_ == Kind::kArray ? items_ : kNone;
}

const std::vector<JsonValue::Member>& JsonValue::Members() const {
  static const std::vector<Member> kNone;
  return kind_ == Kind::kObject ? members_ : kNone;
}

const JsonValue* JsonValue::Find(std::string_view key) const {
  for (const Member& member : Members()) {
    if (member.first == key) return &member.second;
  }
  return nullptr;
}

const JsonValue& JsonValue::operator[](std::string_view key) const {
  static const JsonValue kNull;
  const JsonValue* found = Find(key);
  return found == nullptr ? kNull : *found;
}

const JsonValue& JsonValue::operator[](std::size_t index) const {
  static const JsonValue kNull;
  const auto& items = Items();
  return index < items.size() ? items[index] : kNull;
}

JsonValue& JsonValue::Add(std::string key, JsonValue value) {
  if (kind_ != Kind::kObject) *this = Object();
  members_.emplace_back(std::move(key), std::move(value));
  return members_.back().second;
}

JsonValue& JsonValue::Append(JsonValue value) {
  if (kind_ != Kind::kArray) *this = Array();
  items_.push_back(std::move(value));
  return items_.back();
}

const char* JsonValue::KindName(Kind kind) {
  switch (kind) {
    case Kind::kNull: return "null";
    case Kind::kBool: return "a boolean";
    case Kind::kNumber: return "a number";
    case Kind::kString: return "a string";
    case Kind::kArray: return "an array";
    case Kind::kObject: return "an object";
  }
  return "a value";
}

namespace {

// Arrays and objects nest at most this deep.
constexpr int kMaxDepth = 64;

class Parser {
 public:
  Parser(std::string_view text, JsonParseError* error) : text_(text), error_(error) {}

  std::optional<JsonValue> Document() {
    SkipSpace();
    std::optional<JsonValue> value = Value(0);
    if (!value) return std::nullopt;
    SkipSpace();
    if (at_ != text_.size()) return Fail("unexpected text after the JSON value");
    return value;
  }

 private:
  std::nullopt_t Fail(const char* message) {
    if (error_ != nullptr && !failed_) {
      error_->message = message;
      error_->line = 1;
      error_->column = 1;
      for (std::size_t i = 0; i < at_ && i < text_.size(); ++i) {
        if (text_[i] == '\n') {
          ++error_->line;
          error_->column = 1;
        } else {
          ++error_->column;
        }
      }
    }
    failed_ = true;
    return std::nullopt;
  }

  bool AtEnd() const { return at_ >= text_.size(); }
  char Peek() const { return AtEnd() ? '\0' : text_[at_]; }

  void SkipSpace() {
    while (!AtEnd() && (text_[at_] == ' ' || text_[at_] == '\t' || text_[at_] == '\n' || text_[at_] == '\r')) ++at_;
  }

  bool Literal(std::string_view word) {
    if (text_.substr(at_, word.size()) != word) return false;
    at_ += word.size();
    return true;
  }

  std::optional<JsonValue> Value(int depth) {
    if (depth >= kMaxDepth) return Fail("nested too deeply");
    switch (Peek()) {
      case '{': return ObjectValue(depth);
      case '[': return ArrayValue(depth);
      case '"': {
        std::optional<std::string> text = StringText();
        if (!text) return std::nullopt;
        return JsonValue::String(std::move(*text));
      }
      case 't':
        if (Literal("true")) return JsonValue::Bool(true);
        break;
      case 'f':
        if (Literal("false")) return JsonValue::Bool(false);
        break;
      case 'n':
        if (Literal("null")) return JsonValue();
        break;
      default:
        if (Peek() == '-' || (Peek() >= '0' && Peek() <= '9')) return NumberValue();
        break;
    }
    return Fail(AtEnd() ? "the text ends where a value should be" : "a value was expected");
  }

  std::optional<JsonValue> ObjectValue(int depth) {
    ++at_;  // {
    JsonValue object = JsonValue::Object();
    SkipSpace();
    if (Peek() == '}') {
      ++at_;
      return object;
    }
    for (;;) {
      SkipSpace();
      if (Peek() != '"') return Fail("a member name in double quotes was expected");
      std::optional<std::string> key = StringText();
      if (!key) return std::nullopt;
      if (object.Find(*key) != nullptr) return Fail("a member is named twice");
      SkipSpace();
      if (Peek() != ':') return Fail("':' was expected after a member name");
      ++at_;
      SkipSpace();
      std::optional<JsonValue> value = Value(depth + 1);
      if (!value) return std::nullopt;
      object.Add(std::move(*key), std::move(*value));
      SkipSpace();
      if (Peek() == ',') {
        ++at_;
        continue;
      }
      if (Peek() == '}') {
        ++at_;
        return object;
      }
      return Fail("',' or '}' was expected");
    }
  }

  std::optional<JsonValue> ArrayValue(int depth) {
    ++at_;  // [
    JsonValue array = JsonValue::Array();
    SkipSpace();
    if (Peek() == ']') {
      ++at_;
      return array;
    }
    for (;;) {
      SkipSpace();
      std::optional<JsonValue> value = Value(depth + 1);
      if (!value) return std::nullopt;
      array.Append(std::move(*value));
      SkipSpace();
      if (Peek() == ',') {
        ++at_;
        continue;
      }
      if (Peek() == ']') {
        ++at_;
        return array;
      }
      return Fail("',' or ']' was expected");
    }
  }

  std::optional<JsonValue> NumberValue() {
    const std::size_t start = at_;
    bool integral = true;
    if (Peek() == '-') ++at_;
    if (Peek() == '0') {
      ++at_;
    } else if (Peek() >= '1' && Peek() <= '9') {
      while (Peek() >= '0' && Peek() <= '9') ++at_;
    } else {
      return Fail("a digit was expected");
    }
    if (Peek() == '.') {
      integral = false;
      ++at_;
      if (!(Peek() >= '0' && Peek() <= '9')) return Fail("a digit was expected after '.'");
      while (Peek() >= '0' && Peek() <= '9') ++at_;
    }
    if (Peek() == 'e' || Peek() == 'E') {
      integral = false;
      ++at_;
      if (Peek() == '+' || Peek() == '-') ++at_;
      if (!(Peek() >= '0' && Peek() <= '9')) return Fail("a digit was expected in the exponent");
      while (Peek() >= '0' && Peek() <= '9') ++at_;
    }
    const std::string digits(text_.substr(start, at_ - start));
    const double value = std::strtod(digits.c_str(), nullptr);
    if (!std::isfinite(value)) return Fail("a number out of range");
    std::optional<std::int64_t> integer;
    if (integral) {
      errno = 0;
      const long long parsed = std::strtoll(digits.c_str(), nullptr, 10);
      if (errno == 0) integer = static_cast<std::int64_t>(parsed);
    }
    return JsonValue::Number(value, integer);
  }

  std::optional<unsigned> HexQuad() {
    if (at_ + 4 > text_.size()) return std::nullopt;
    unsigned value = 0;
    for (int i = 0; i < 4; ++i) {
      const char c = text_[at_ + static_cast<std::size_t>(i)];
      value <<= 4;
      if (c >= '0' && c <= '9') {
        value |= static_cast<unsigned>(c - '0');
      } else if (c >= 'a' && c <= 'f') {
        value |= static_cast<unsigned>(c - 'a' + 10);
      } else if (c >= 'A' && c <= 'F') {
        value |= static_cast<unsigned>(c - 'A' + 10);
      } else {
        return std::nullopt;
      }
    }
    at_ += 4;
    return value;
  }

  static void AppendUtf8(std::string& out, std::uint32_t c) {
    if (c < 0x80) {
      out += static_cast<char>(c);
    } else if (c < 0x800) {
      out += static_cast<char>(0xc0 | (c >> 6));
      out += static_cast<char>(0x80 | (c & 0x3f));
    } else if (c < 0x10000) {
      out += static_cast<char>(0xe0 | (c >> 12));
      out += static_cast<char>(0x80 | ((c >> 6) & 0x3f));
      out += static_cast<char>(0x80 | (c & 0x3f));
    } else {
      out += static_cast<char>(0xf0 | (c >> 18));
      out += static_cast<char>(0x80 | ((c >> 12) & 0x3f));
      out += static_cast<char>(0x80 | ((c >> 6) & 0x3f));
      out += static_cast<char>(0x80 | (c & 0x3f));
    }
  }

  // The length of the well-formed UTF-8 sequence at at_, or 0.
  std::size_t Utf8Sequence() const {
    const auto byte = [&](std::size_t i) {
      return at_ + i < text_.size() ? static_cast<unsigned char>(text_[at_ + i]) : 0u;
    };
    const unsigned b0 = byte(0);
    const auto continuation = [&](std::size_t i) { return (byte(i) & 0xc0) == 0x80; };
    if (b0 >= 0xc2 && b0 <= 0xdf) return continuation(1) ? 2 : 0;
    if (b0 >= 0xe0 && b0 <= 0xef) {
      const unsigned b1 = byte(1);
      if (b0 == 0xe0 && b1 < 0xa0) return 0;
      if (b0 == 0xed && b1 >= 0xa0) return 0;  // surrogates
      return continuation(1) && continuation(2) ? 3 : 0;
    }
    if (b0 >= 0xf0 && b0 <= 0xf4) {
      const unsigned b1 = byte(1);
      if (b0 == 0xf0 && b1 < 0x90) return 0;
      if (b0 == 0xf4 && b1 >= 0x90) return 0;
      return continuation(1) && continuation(2) && continuation(3) ? 4 : 0;
    }
    return 0;
  }

  std::optional<std::string> StringText() {
    ++at_;  // "
    std::string out;
    for (;;) {
      if (AtEnd()) return Fail("a string is not closed");
      const unsigned char c = static_cast<unsigned char>(text_[at_]);
      if (c == '"') {
        ++at_;
        return out;
      }
      if (c < 0x20) return Fail("a control character inside a string");
      if (c >= 0x80) {
        const std::size_t length = Utf8Sequence();
        if (length == 0) return Fail("invalid UTF-8 inside a string");
        out.append(text_.substr(at_, length));
        at_ += length;
        continue;
      }
      if (c != '\\') {
        out += static_cast<char>(c);
        ++at_;
        continue;
      }
      ++at_;
      const char escape = Peek();
      ++at_;
      switch (escape) {
        case '"': out += '"'; break;
        case '\\': out += '\\'; break;
        case '/': out += '/'; break;
        case 'b': out += '\b'; break;
        case 'f': out += '\f'; break;
        case 'n': out += '\n'; break;
        case 'r': out += '\r'; break;
        case 't': out += '\t'; break;
        case 'u': {
          std::optional<unsigned> unit = HexQuad();
          if (!unit) return Fail("four hex digits were expected after \\u");
          std::uint32_t code = *unit;
          if (code >= 0xdc00 && code < 0xe000) return Fail("an unpaired surrogate escape");
          if (code >= 0xd800 && code < 0xdc00) {
            if (!Literal("\\u")) return Fail("an unpaired surrogate escape");
            std::optional<unsigned> low = HexQuad();
            if (!low || *low < 0xdc00 || *low >= 0xe000) return Fail("an unpaired surrogate escape");
            code = 0x10000 + ((code - 0xd800) << 10) + (*low - 0xdc00);
          }
          AppendUtf8(out, code);
          break;
        }
        default:
          --at_;
          return Fail("an unknown escape inside a string");
      }
    }
  }

  std::string_view text_;
  JsonParseError* error_;
  std::size_t at_ = 0;
  bool failed_ = false;
};

}  // namespace

std::optional<JsonValue> ParseJson(std::string_view text, JsonParseError* error) {
  return Parser(text, error).Document();
}

}  // namespace vl::hostsim
