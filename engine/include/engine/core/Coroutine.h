#pragma once
// Routines that run a step per frame: a component starts one with StartCoroutine
// and may keep its handle to stop it. The first step runs at once, up to the first
// co_await. A stopped routine never resumes; a routine dies with its component.
//
//   Coroutine Flash() { ...; co_await NextFrame{}; ...; co_await WaitForSeconds{0.25f}; }
//
// Coroutine frames come from a small pool, so starting routines in steady play does
// not touch the heap once the pool has grown.

#include <coroutine>
#include <cstddef>
#include <cstdint>

namespace engine {

class Component;

/// Resumes in the next frame's routine step.
struct NextFrame {};
/// Resumes once this many seconds of scaled game time have passed (never in the
/// frame it was started in). Stands still while the time scale is 0.
struct WaitForSeconds {
  float seconds;
};
/// Resumes once this many seconds of real (unscaled) time have passed.
struct WaitForSecondsRealtime {
  float seconds;
};

/// Identifies a running routine; 0 is "none".
struct CoroutineHandle {
  std::uint64_t id = 0;
  explicit operator bool() const { return id != 0; }
  friend bool operator==(CoroutineHandle, CoroutineHandle) = default;
};

namespace detail {
enum class WaitKind : std::uint8_t { None, Frame, Seconds, Realtime };
void* CoroutineAlloc(std::size_t size);
void CoroutineFree(void* p, std::size_t size);
}  // namespace detail

class Coroutine {
 public:
  struct promise_type {
    detail::WaitKind wait = detail::WaitKind::None;
    float seconds = 0.0f;

    Coroutine get_return_object() { return Coroutine{std::coroutine_handle<promise_type>::from_promise(*this)}; }
    std::suspend_always initial_suspend() noexcept { return {}; }
    std::suspend_always final_suspend() noexcept { return {}; }
    void return_void() {}
    void unhandled_exception();

    std::suspend_always await_transform(NextFrame) {
      wait = detail::WaitKind::Frame;
      return {};
    }
    std::suspend_always await_transform(WaitForSeconds w) {
      wait = detail::WaitKind::Seconds;
      seconds = w.seconds;
      return {};
    }
    std::suspend_always await_transform(WaitForSecondsRealtime w) {
      wait = detail::WaitKind::Realtime;
      seconds = w.seconds;
      return {};
    }

    static void* operator new(std::size_t size) { return detail::CoroutineAlloc(size); }
    static void operator delete(void* p, std::size_t size) { detail::CoroutineFree(p, size); }
  };

  Coroutine() = default;
  Coroutine(Coroutine&& o) noexcept : _h(o._h) { o._h = nullptr; }
  Coroutine& operator=(Coroutine&& o) noexcept {
    if (this != &o) {
      if (_h) _h.destroy();
      _h = o._h;
      o._h = nullptr;
    }
    return *this;
  }
  Coroutine(const Coroutine&) = delete;
  ~Coroutine() {
    if (_h) _h.destroy();
  }

  /// Hands the frame over to the scheduler.
  std::coroutine_handle<promise_type> Release() {
    auto h = _h;
    _h = nullptr;
    return h;
  }

 private:
  explicit Coroutine(std::coroutine_handle<promise_type> h) : _h(h) {}
  std::coroutine_handle<promise_type> _h;
};

}  // namespace engine
