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
    HandlerId id = ++lastId_;
    handlers_.push_back(std::make_unique<Entry>(Entry{id, std::move(handler), true}));
    return id;
  }

  /// Removes the handler with this id; unknown ids are ignored.
  void Remove(HandlerId id) {
    for (auto& h : handlers_) {
      if (h->id == id && h->alive) {
        h->alive = false;
        ++dead_;
        break;
      }
    }
    Compact();
  }

  void Clear() {
    for (auto& h : handlers_) h->alive = false;
    dead_ = handlers_.size();
    Compact();
  }

  /// Number of live handlers.
  std::size_t Count() const { return handlers_.size() - dead_; }
  bool Empty() const { return Count() == 0; }

  void Raise(Args... args) {
    if (Empty()) return;
    ++raising_;
    const std::size_t n = handlers_.size();  // later additions wait for the next raise
    for (std::size_t i = 0; i < n; ++i) {
      // Entries are heap-held and never freed during a raise, so the pointer stays
      // valid even when a handler adds to the list.
      Entry* e = handlers_[i].get();
      if (e->alive) e->fn(args...);
    }
    --raising_;
    Compact();
  }

 private:
  struct Entry {
    HandlerId id;
    Handler fn;
    bool alive;
  };

  void Compact() {
    if (raising_ > 0 || dead_ == 0) return;
    std::erase_if(handlers_, [](const std::unique_ptr<Entry>& e) { return !e->alive; });
    dead_ = 0;
  }

  std::vector<std::unique_ptr<Entry>> handlers_;
  std::size_t dead_ = 0;
  int raising_ = 0;
  HandlerId lastId_ = 0;
};

}  // namespace engine
