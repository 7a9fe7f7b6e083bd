// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Checked, non-owning references. An object or component hands out a Ref that turns empty when
// the target is destroyed, so a stored reference can never dangle.
#include <memory>

namespace kelvora::platform {

/// Base of anything that can be referenced by Ref. The token dies with the target.
class Tracked {
public:
  Tracked() : alive_(std::make_shared<bool>(true)) {}
  Tracked(const Tracked&) = delete;
  Tracked& operator=(const Tracked&) = delete;
  virtual ~Tracked() { *alive_ = false; }

protected:
  /// Marks the target dead before its memory goes (used when destruction is two-phase).
  void KillRefs() { *alive_ = false; }

private:
  template <class T> friend class Ref;
  std::shared_ptr<bool> alive_;
};

template <class T>
class Ref {
public:
  Ref() = default;
  Ref(std::nullptr_t) {}
  Ref(T* target) {
    if (target) {
      ptr_ = target;
      alive_ = static_cast<const Tracked*>(target)->alive_;
    }
  }
  template <class U>
  Ref(const Ref<U>& other) : ptr_(other.Get()), alive_(other.Get() ? other.alive_ : nullptr) {}

  /// The target, or nullptr when it was destroyed or never set.
  T* Get() const { return alive_ && *alive_ ? ptr_ : nullptr; }
  T* operator->() const { return Get(); }
  T& operator*() const { return *Get(); }
  explicit operator bool() const { return Get() != nullptr; }
  bool operator==(const Ref& o) const { return Get() == o.Get(); }
  bool operator==(const T* p) const { return Get() == p; }
  void Reset() { ptr_ = nullptr; alive_.reset(); }

private:
  template <class U> friend class Ref;
  T* ptr_ = nullptr;
  std::shared_ptr<bool> alive_;
};

}  // namespace kelvora::platform
