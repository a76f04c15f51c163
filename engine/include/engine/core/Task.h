#pragma once
// Task<T>: the result of an asynchronous operation (an online service call). Its
// awaiter is always resumed on the main thread, in the end-of-frame step, never by
// blocking the frame loop. A TaskSource<T> completes a task from any thread.
// A function returning Task<T> may itself be a coroutine (co_await, co_return).

#include <coroutine>
#include <exception>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <utility>
#include <vector>

#include "engine/core/Engine.h"

namespace engine {

namespace detail {
template <typename T>
struct TaskState {
  std::optional<T> value;
  std::coroutine_handle<> continuation;
  std::vector<std::function<void(const T&)>> callbacks;

  // Main thread only.
  void Complete(T v) {
    if (value) return;
    value.emplace(std::move(v));
    auto cbs = std::move(callbacks);
    for (auto& cb : cbs) cb(*value);
    if (auto c = std::exchange(continuation, nullptr)) c.resume();
  }
};
}  // namespace detail

template <typename T>
class Task {
 public:
  struct promise_type {
    std::shared_ptr<detail::TaskState<T>> state = std::make_shared<detail::TaskState<T>>();

    Task get_return_object() { return Task(state); }
    std::suspend_never initial_suspend() noexcept { return {}; }
    std::suspend_never final_suspend() noexcept { return {}; }
    void return_value(T v) { state->Complete(std::move(v)); }
    void unhandled_exception() { std::terminate(); }
  };

  Task() = default;
  explicit Task(std::shared_ptr<detail::TaskState<T>> s) : _state(std::move(s)) {}

  /// A task that is already complete.
  static Task FromResult(T v) {
    auto s = std::make_shared<detail::TaskState<T>>();
    s->value.emplace(std::move(v));
    return Task(s);
  }

  bool valid() const { return _state != nullptr; }
  bool IsCompleted() const { return _state && _state->value.has_value(); }
  /// The result; asserts when not complete.
  const T& result() const { return *_state->value; }

  /// Calls `fn` on the main thread once the task completes (at once if it has).
  void Then(std::function<void(const T&)> fn) const {
    if (IsCompleted())
      fn(*_state->value);
    else
      _state->callbacks.push_back(std::move(fn));
  }

  bool await_ready() const { return IsCompleted(); }
  void await_suspend(std::coroutine_handle<> h) const { _state->continuation = h; }
  T await_resume() const { return *_state->value; }

 private:
  std::shared_ptr<detail::TaskState<T>> _state;
};

/// The producing side of a Task. SetResult may be called from any thread; the
/// completion runs on the main thread at the end of a frame.
template <typename T>
class TaskSource {
 public:
  TaskSource() : _state(std::make_shared<detail::TaskState<T>>()) {}
  Task<T> task() const { return Task<T>(_state); }
  void SetResult(T v) const {
    auto s = _state;
    Engine::Current().PostToMainThread([s, v = std::move(v)]() mutable { s->Complete(std::move(v)); });
  }

 private:
  std::shared_ptr<detail::TaskState<T>> _state;
};

}  // namespace engine
