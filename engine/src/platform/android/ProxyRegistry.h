#pragma once
// The C++ side of the bridge's proxies: handlers found by a handle that is never
// reused. Removing a handle rejects every later call and waits for a call that is
// running on another thread; a call on the removing thread itself (a handler that
// drops its own proxy) is not waited for.

#include <cstdint>
#include <memory>
#include <mutex>
#include <span>
#include <string_view>
#include <unordered_map>

#include "engine/platform/JavaBridge.h"

namespace engine {

class ProxyRegistry {
 public:
  static ProxyRegistry& Get();

  std::uint64_t Add(JavaProxy::Handler handler);
  void Remove(std::uint64_t handle);
  /// Runs the handler of `handle` and stores its result; false when the handle is
  /// unknown or removed (the result is left alone).
  bool Invoke(std::uint64_t handle, std::string_view method, std::span<const JavaValue> args, JavaValue& result);
  bool Contains(std::uint64_t handle) const;

 private:
  struct Entry {
    JavaProxy::Handler handler;
    std::recursive_mutex callLock;  // held while the handler runs; recursive for re-entrant calls
    bool removed = false;           // under callLock
  };
  mutable std::mutex _lock;
  std::unordered_map<std::uint64_t, std::shared_ptr<Entry>> _entries;
  std::uint64_t _next = 1;
};

}  // namespace engine
