#pragma once
// Result<T>: a value or an error message, for runtime failures the caller handles.

#include <optional>
#include <string>
#include <utility>

namespace engine {

template <typename T>
class Result {
 public:
  Result(T value) : _value(std::move(value)) {}  // NOLINT: implicit success
  static Result Failure(std::string error) {     // NOLINT(performance-unnecessary-value-param): moved in
    Result r;
    r._error = std::move(error);
    return r;
  }

  bool ok() const { return _value.has_value(); }
  explicit operator bool() const { return ok(); }
  T& value() { return *_value; }
  const T& value() const { return *_value; }
  T* operator->() { return &*_value; }
  const T* operator->() const { return &*_value; }
  const std::string& error() const { return _error; }
  T valueOr(T fallback) const { return ok() ? *_value : std::move(fallback); }

 private:
  Result() = default;
  std::optional<T> _value;
  std::string _error;
};

/// A success or an error message.
class Status {
 public:
  Status() = default;
  static Status Failure(std::string error) {
    Status s;
    s._failed = true;
    s._error = std::move(error);
    return s;
  }
  bool ok() const { return !_failed; }
  explicit operator bool() const { return ok(); }
  const std::string& error() const { return _error; }

 private:
  bool _failed = false;
  std::string _error;
};

}  // namespace engine
