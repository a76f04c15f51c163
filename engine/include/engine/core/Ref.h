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
  Object() : life_(std::make_shared<LifeToken>(LifeToken{this})) {}
  virtual ~Object() { life_->target = nullptr; }
  Object(const Object&) = delete;
  Object& operator=(const Object&) = delete;

  const std::shared_ptr<LifeToken>& lifeToken() const { return life_; }

 private:
  std::shared_ptr<LifeToken> life_;
};

template <typename T>
class Ref {
 public:
  Ref() = default;
  Ref(std::nullptr_t) {}
  Ref(T* target) {  // NOLINT: implicit by design, like a pointer
    if (target) {
      token_ = static_cast<const Object*>(target)->lifeToken();
      ptr_ = target;
    }
  }
  template <typename U, typename = std::enable_if_t<std::is_convertible_v<U*, T*>>>
  Ref(const Ref<U>& other) : Ref(other.get()) {}

  /// The target, or nullptr once it has been destroyed.
  T* get() const { return (token_ && token_->target) ? ptr_ : nullptr; }
  T* operator->() const { return get(); }
  T& operator*() const { return *get(); }
  explicit operator bool() const { return get() != nullptr; }

  friend bool operator==(const Ref& a, const Ref& b) { return a.get() == b.get(); }
  friend bool operator==(const Ref& a, const T* b) { return a.get() == b; }
  friend bool operator==(const Ref& a, std::nullptr_t) { return a.get() == nullptr; }

  void Reset() {
    token_.reset();
    ptr_ = nullptr;
  }

 private:
  std::shared_ptr<LifeToken> token_;
  T* ptr_ = nullptr;
};

}  // namespace engine
