#pragma once
// Result<T>: a value or an error message, for runtime failures the caller handles.

#include <optional>
#include <string>
#include <utility>

namespace engine {

template <typename T>
class Result {
 public:
  Result(T value) : value_(std::move(value)) {}  // NOLINT: implicit success
  static Result Failure(std::string error) {
    Result r;
    r.error_ = std::move(error);
    return r;
  }

  bool ok() const { return value_.has_value(); }
  explicit operator bool() const { return ok(); }
  T& value() { return *value_; }
  const T& value() const { return *value_; }
  T* operator->() { return &*value_; }
  const T* operator->() const { return &*value_; }
  const std::string& error() const { return error_; }
  T valueOr(T fallback) const { return ok() ? *value_ : std::move(fallback); }

 private:
  Result() = default;
  std::optional<T> value_;
  std::string error_;
};

/// A success or an error message.
class Status {
 public:
  Status() = default;
  static Status Failure(std::string error) {
    Status s;
    s.failed_ = true;
    s.error_ = std::move(error);
    return s;
  }
  bool ok() const { return !failed_; }
  explicit operator bool() const { return ok(); }
  const std::string& error() const { return error_; }

 private:
  bool failed_ = false;
  std::string error_;
};

}  // namespace engine
