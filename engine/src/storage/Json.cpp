// JsonValue and its text form. This is the one file that includes nlohmann-json (it is
// slow to compile).
//
// Reading goes through nlohmann's SAX interface straight into a JsonValue tree, so no
// nlohmann tree is built and the nesting depth can be bounded: JsonValue is recursive
// and a hostile or corrupt text of a million '[' would otherwise overflow the stack
// when the tree is destroyed.

#include "engine/storage/Json.h"

#include <cassert>
#include <cmath>
#include <limits>
#include <nlohmann/json.hpp>

namespace engine {

JsonValue JsonValue::Bool(bool b) {
  JsonValue v(Type::Bool);
  v._bool = b;
  return v;
}

JsonValue JsonValue::Integer(std::int64_t i) {
  JsonValue v(Type::Integer);
  v._int = i;
  return v;
}

JsonValue JsonValue::Number(double d) {
  JsonValue v(Type::Number);
  v._number = d;
  return v;
}

JsonValue JsonValue::String(std::string s) {
  JsonValue v(Type::String);
  v._string = std::move(s);
  return v;
}

JsonValue JsonValue::Array() { return JsonValue(Type::Array); }

JsonValue JsonValue::Object() { return JsonValue(Type::Object); }

std::int64_t JsonValue::asInteger() const {
  if (_type == Type::Integer) return _int;
  if (_type != Type::Number || std::isnan(_number)) return 0;
  // Out of range saturates: the cast itself would be undefined there.
  constexpr double TWO_TO_63 = 9223372036854775808.0;
  if (_number >= TWO_TO_63) return std::numeric_limits<std::int64_t>::max();
  if (_number < -TWO_TO_63) return std::numeric_limits<std::int64_t>::min();
  return static_cast<std::int64_t>(_number);  // truncates toward zero
}

double JsonValue::asNumber() const {
  if (_type == Type::Number) return _number;
  if (_type == Type::Integer) return static_cast<double>(_int);
  return 0.0;
}

JsonValue& JsonValue::Append(JsonValue v) {
  assert(_type == Type::Array && "JsonValue::Append needs an array");
  _items.emplace_back(std::string(), std::move(v));
  return _items.back().second;
}

std::size_t JsonValue::size() const { return _type == Type::Array || _type == Type::Object ? _items.size() : 0; }

JsonValue& JsonValue::Set(std::string key, JsonValue v) {
  assert(_type == Type::Object && "JsonValue::Set needs an object");
  for (auto& [name, member] : _items) {
    if (name == key) {
      member = std::move(v);
      return member;
    }
  }
  _items.emplace_back(std::move(key), std::move(v));
  return _items.back().second;
}

const JsonValue* JsonValue::Find(std::string_view key) const {
  if (_type != Type::Object) return nullptr;
  for (const auto& [name, member] : _items) {
    if (name == key) return &member;
  }
  return nullptr;
}

namespace {

using OrderedJson = nlohmann::ordered_json;

OrderedJson ToNlohmann(const JsonValue& v) {
  switch (v.type()) {
    case JsonValue::Type::Null:
      return nullptr;
    case JsonValue::Type::Bool:
      return v.asBool();
    case JsonValue::Type::Integer:
      return v.asInteger();
    case JsonValue::Type::Number:
      return v.asNumber();
    case JsonValue::Type::String:
      return v.asString();
    case JsonValue::Type::Array: {
      OrderedJson out = OrderedJson::array();
      for (const auto& item : v.items()) out.push_back(ToNlohmann(item.second));
      return out;
    }
    case JsonValue::Type::Object: {
      OrderedJson out = OrderedJson::object();
      for (const auto& [key, member] : v.items()) out[key] = ToNlohmann(member);
      return out;
    }
  }
  return nullptr;
}

// Builds a JsonValue from nlohmann's SAX events. Only the innermost open container is
// ever appended to, so the pointers on the stack stay valid.
class TreeBuilder {
 public:
  using Json = nlohmann::json;
  static constexpr std::size_t MAX_DEPTH = 256;

  bool null() { return Add(JsonValue()) != nullptr; }
  bool boolean(bool b) { return Add(JsonValue::Bool(b)) != nullptr; }
  bool number_integer(Json::number_integer_t i) { return Add(JsonValue::Integer(i)) != nullptr; }
  bool number_unsigned(Json::number_unsigned_t u) {
    // Positive integers arrive here; those beyond int64 keep their magnitude as a double.
    if (u <= static_cast<Json::number_unsigned_t>(std::numeric_limits<std::int64_t>::max()))
      return Add(JsonValue::Integer(static_cast<std::int64_t>(u))) != nullptr;
    return Add(JsonValue::Number(static_cast<double>(u))) != nullptr;
  }
  bool number_float(Json::number_float_t d, const Json::string_t&) { return Add(JsonValue::Number(d)) != nullptr; }
  bool string(Json::string_t& s) { return Add(JsonValue::String(std::move(s))) != nullptr; }
  bool binary(Json::binary_t&) { return false; }  // never produced by JSON text
  bool start_object(std::size_t) { return Push(JsonValue::Object()); }
  bool key(Json::string_t& k) {
    _key = std::move(k);
    return true;
  }
  bool end_object() { return Pop(); }
  bool start_array(std::size_t) { return Push(JsonValue::Array()); }
  bool end_array() { return Pop(); }
  bool parse_error(std::size_t, const std::string&, const Json::exception& error) {
    _error = error.what();
    return false;
  }

  const std::string& error() const { return _error; }
  JsonValue TakeRoot() { return std::move(_root); }

 private:
  JsonValue* Add(JsonValue v) {
    if (_stack.empty()) {
      _root = std::move(v);
      return &_root;
    }
    JsonValue& parent = *_stack.back();
    if (parent.isArray()) return &parent.Append(std::move(v));
    return &parent.Set(std::move(_key), std::move(v));  // a repeated member name: the last one wins
  }

  bool Push(JsonValue container) {
    if (_stack.size() >= MAX_DEPTH) {
      _error = "JSON nested deeper than " + std::to_string(MAX_DEPTH) + " levels";
      return false;
    }
    _stack.push_back(Add(std::move(container)));
    return true;
  }

  bool Pop() {
    _stack.pop_back();
    return true;
  }

  JsonValue _root;
  std::vector<JsonValue*> _stack;
  std::string _key;
  std::string _error;
};

}  // namespace

std::string WriteJson(const JsonValue& value) {
  // Text that is not UTF-8 cannot be written as JSON; replacing the bad bytes with
  // U+FFFD keeps the writer from throwing.
  return ToNlohmann(value).dump(-1, ' ', false, OrderedJson::error_handler_t::replace);
}

Result<JsonValue> ParseJson(std::string_view text) {
  TreeBuilder builder;
  bool ok = false;
  try {
    ok = nlohmann::json::sax_parse(text.data(), text.data() + text.size(), &builder);
  } catch (const nlohmann::json::exception& e) {
    return Result<JsonValue>::Failure(e.what());
  }
  if (!ok) return Result<JsonValue>::Failure(builder.error().empty() ? "malformed JSON" : builder.error());
  return builder.TakeRoot();
}

}  // namespace engine
