#pragma once
// Ref<T>: a weak handle to an engine object (a GameObject or a Component). It tests
// false once its target has been destroyed; "absent" and "destroyed" are the same
// thing to game code. Copying a Ref never allocates.

#include <memory>
#include <type_traits>

namespace engine {

class Object;

/// Shared between an object and the Refs to it; cleared when the object dies.
struct LifeToken {
  Object* target = nullptr;
};

/// Base of everything a Ref can point at.
class Object {
 public:
  Object() : _life(std::make_shared<LifeToken>(LifeToken{this})) {}
  virtual ~Object() { _life->target = nullptr; }
  Object(const Object&) = delete;
  Object& operator=(const Object&) = delete;

  const std::shared_ptr<LifeToken>& lifeToken() const { return _life; }

 private:
  std::shared_ptr<LifeToken> _life;
};

template <typename T>
class Ref {
 public:
  Ref() = default;
  Ref(std::nullptr_t) {}
  Ref(T* target) {  // NOLINT: implicit by design, like a pointer
    if (target) {
      _token = static_cast<const Object*>(target)->lifeToken();
      _ptr = target;
    }
  }
  template <typename U, typename = std::enable_if_t<std::is_convertible_v<U*, T*>>>
  Ref(const Ref<U>& other) : Ref(other.get()) {}

  /// The target, or nullptr once it has been destroyed.
  T* get() const { return (_token && _token->target) ? _ptr : nullptr; }
  T* operator->() const { return get(); }
  T& operator*() const { return *get(); }
  explicit operator bool() const { return get() != nullptr; }

  friend bool operator==(const Ref& a, const Ref& b) { return a.get() == b.get(); }
  friend bool operator==(const Ref& a, const T* b) { return a.get() == b; }
  friend bool operator==(const Ref& a, std::nullptr_t) { return a.get() == nullptr; }

  void Reset() {
    _token.reset();
    _ptr = nullptr;
  }

 private:
  std::shared_ptr<LifeToken> _token;
  T* _ptr = nullptr;
};

}  // namespace engine
