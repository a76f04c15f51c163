#pragma once
// JSON for plain records. JsonValue is an ordered tree: object members keep the order
// they were added in, so a record written member by member comes out in declaration
// order. WriteJson gives the compact form (no spaces or line breaks).

#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/core/Result.h"

namespace engine {

class JsonValue {
 public:
  enum class Type { Null, Bool, Integer, Number, String, Array, Object };

  JsonValue() = default;
  static JsonValue Bool(bool b);
  static JsonValue Integer(std::int64_t i);
  static JsonValue Number(double d);
  static JsonValue String(std::string s);
  static JsonValue Array();
  static JsonValue Object();

  Type type() const { return _type; }
  bool isNull() const { return _type == Type::Null; }
  bool isNumber() const { return _type == Type::Integer || _type == Type::Number; }
  bool isString() const { return _type == Type::String; }
  bool isArray() const { return _type == Type::Array; }
  bool isObject() const { return _type == Type::Object; }

  bool asBool() const { return _bool; }
  std::int64_t asInteger() const;  // numbers are truncated toward zero
  double asNumber() const;
  const std::string& asString() const { return _string; }

  // Arrays. Append returns the stored item.
  JsonValue& Append(JsonValue v);
  std::size_t size() const;
  const JsonValue& operator[](std::size_t i) const { return _items[i].second; }
  const std::vector<std::pair<std::string, JsonValue>>& items() const { return _items; }

  // Objects.
  JsonValue& Set(std::string key, JsonValue v);  // replaces an existing member in place; returns the stored member
  const JsonValue* Find(std::string_view key) const;
  bool Has(std::string_view key) const { return Find(key) != nullptr; }

 private:
  explicit JsonValue(Type type) : _type(type) {}

  Type _type = Type::Null;
  bool _bool = false;
  std::int64_t _int = 0;
  double _number = 0.0;
  std::string _string;
  std::vector<std::pair<std::string, JsonValue>> _items;  // array items have empty keys
};

/// Compact JSON text. Doubles are written in their shortest round-trip form (a
/// non-finite one as null); text that is not UTF-8 has its bad bytes replaced by U+FFFD.
std::string WriteJson(const JsonValue& value);
/// Parses JSON text; malformed input (or nesting deeper than 256 levels) is an error
/// with the parser's message. Integers that fit int64 are Integer, other numbers Number.
Result<JsonValue> ParseJson(std::string_view text);

}  // namespace engine
