#pragma once
// Event<Args...>: a list of handlers raised synchronously in the order they were
// added. Adding the same handler twice adds it twice. A handler removed while the
// event is being raised is not called afterwards; one added during a raise is first
// called by the next raise. Handlers are removed by the id that Add returned, or by
// the Subscription that Subscribe returned when it goes (its owner died, or it was
// reset or replaced): a subscriber holds one per event and never removes by hand.
// A Subscription outliving its event does nothing when it goes.

#include <cstdint>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace engine {

using HandlerId = std::uint64_t;

namespace detail {
/// Shared by an event and its subscriptions; it dies with the event.
struct EventLink {
  void* event;
  void (*remove)(void* event, HandlerId id);
};
}  // namespace detail

/// Keeps one handler on an event while it lives. Move-only; a default one holds none.
class Subscription {
 public:
  Subscription() = default;
  Subscription(std::weak_ptr<detail::EventLink> link, HandlerId id) : _link(std::move(link)), _id(id) {}
  ~Subscription() { Reset(); }
  Subscription(Subscription&& other) noexcept : _link(std::move(other._link)), _id(other._id) { other._id = 0; }
  Subscription& operator=(Subscription&& other) noexcept {
    if (this != &other) {
      Reset();
      _link = std::move(other._link);
      _id = other._id;
      other._id = 0;
    }
    return *this;
  }
  Subscription(const Subscription&) = delete;
  Subscription& operator=(const Subscription&) = delete;

  /// Removes the handler now (nothing when it holds none, or the event is gone).
  void Reset() {
    if (_id != 0)
      if (std::shared_ptr<detail::EventLink> link = _link.lock()) link->remove(link->event, _id);
    _link.reset();
    _id = 0;
  }
  /// Holds a handler on an event that still exists.
  bool active() const { return _id != 0 && !_link.expired(); }

 private:
  std::weak_ptr<detail::EventLink> _link;
  HandlerId _id = 0;
};

template <typename... Args>
class Event {
 public:
  using Handler = std::function<void(Args...)>;

  Event() = default;
  // Subscriptions know the event by its address: it stays where it was made.
  Event(const Event&) = delete;
  Event& operator=(const Event&) = delete;

  /// Adds `handler` for as long as the returned Subscription lives.
  [[nodiscard]] Subscription Subscribe(Handler handler) {
    const HandlerId id = Add(std::move(handler));
    if (!_link)
      _link = std::make_shared<detail::EventLink>(
          detail::EventLink{this, [](void* event, HandlerId h) { static_cast<Event*>(event)->Remove(h); }});
    return Subscription(_link, id);
  }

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
  std::shared_ptr<detail::EventLink> _link;  // made by the first Subscribe
  std::size_t _dead = 0;
  int _raising = 0;
  HandlerId _lastId = 0;
};

}  // namespace engine
