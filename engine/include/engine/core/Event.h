#pragma once
// Event<Args...>: a list of handlers raised synchronously in the order they were
// added. Adding the same handler twice adds it twice. A handler removed while the
// event is being raised is not called afterwards; one added during a raise is first
// called by the next raise. Handlers are removed by the id that Add returned.

#include <cstdint>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace engine {

using HandlerId = std::uint64_t;

template <typename... Args>
class Event {
 public:
  using Handler = std::function<void(Args...)>;

  HandlerId Add(Handler handler) {
    HandlerId id = ++_lastId;
    _handlers.push_back(std::make_unique<Entry>(Entry{id, std::move(handler), true}));
    return id;
  }

  /// Removes the handler with this id; unknown ids are ignored.
  void Remove(HandlerId id) {
    for (auto& h : _handlers) {
      if (h->id == id && h->alive) {
        h->alive = false;
        ++_dead;
        break;
      }
    }
    Compact();
  }

  void Clear() {
    for (auto& h : _handlers) h->alive = false;
    _dead = _handlers.size();
    Compact();
  }

  /// Number of live handlers.
  std::size_t Count() const { return _handlers.size() - _dead; }
  bool Empty() const { return Count() == 0; }

  void Raise(Args... args) {
    if (Empty()) return;
    ++_raising;
    const std::size_t n = _handlers.size();  // later additions wait for the next raise
    for (std::size_t i = 0; i < n; ++i) {
      // Entries are heap-held and never freed during a raise, so the pointer stays
      // valid even when a handler adds to the list.
      Entry* e = _handlers[i].get();
      if (e->alive) e->fn(args...);
    }
    --_raising;
    Compact();
  }

 private:
  struct Entry {
    HandlerId id;
    Handler fn;
    bool alive;
  };

  void Compact() {
    if (_raising > 0 || _dead == 0) return;
    std::erase_if(_handlers, [](const std::unique_ptr<Entry>& e) { return !e->alive; });
    _dead = 0;
  }

  std::vector<std::unique_ptr<Entry>> _handlers;
  std::size_t _dead = 0;
  int _raising = 0;
  HandlerId _lastId = 0;
};

}  // namespace engine
