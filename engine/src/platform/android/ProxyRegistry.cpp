/*
 * Keeps proxy handlers in a map by handle and runs them on request. The registry's lock covers
 * only the map, so a running handler may itself add or remove proxies, while each entry's own lock
 * lets one thread at a time into its handler. Entries are shared, so a call in progress keeps its
 * entry alive after Remove has erased it.
 */
#include "platform/android/ProxyRegistry.h"

#include <utility>

namespace engine {

ProxyRegistry& ProxyRegistry::Get() {
  static ProxyRegistry registry;
  return registry;
}

std::uint64_t ProxyRegistry::Add(JavaProxy::Handler handler) {
  auto entry = std::make_shared<Entry>();
  entry->handler = std::move(handler);
  std::lock_guard lock(_lock);
  const std::uint64_t handle = _next++;
  _entries.emplace(handle, std::move(entry));
  return handle;
}

void ProxyRegistry::Remove(std::uint64_t handle) {
  std::shared_ptr<Entry> entry;
  {
    std::lock_guard lock(_lock);
    auto it = _entries.find(handle);
    if (it == _entries.end()) return;
    entry = std::move(it->second);
    _entries.erase(it);
  }
  // Waits for a call running on another thread; the same thread re-enters.
  std::lock_guard call(entry->callLock);
  entry->removed = true;
}

bool ProxyRegistry::Invoke(std::uint64_t handle, std::string_view method, std::span<const JavaValue> args,
                           JavaValue& result) {
  std::shared_ptr<Entry> entry;
  {
    std::lock_guard lock(_lock);
    auto it = _entries.find(handle);
    if (it == _entries.end()) return false;
    entry = it->second;
  }
  std::lock_guard call(entry->callLock);
  // Remove may have finished between the map lookup and this lock, so the flag is checked once the
  // lock is held.
  if (entry->removed) return false;
  result = entry->handler(method, args);
  return true;
}

bool ProxyRegistry::Contains(std::uint64_t handle) const {
  std::lock_guard lock(_lock);
  return _entries.count(handle) != 0;
}

}  // namespace engine

namespace engine {

// Shared by the JNI bridge and the one of builds without JNI.
JavaProxy::~JavaProxy() { ProxyRegistry::Get().Remove(_handle); }

}  // namespace engine
