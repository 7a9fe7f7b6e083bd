// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A hook: a function a lower layer calls where it must reach a layer above it, connected from
// above at start-up. Every hook is a static object with its qualified name ("DataManager::
// ProgresoCambiado"); all of them are listed in one registry, so the code that connects the layers
// can empty every hook at once and a test can hold the list against the documented one.
//
// Called while unconnected, a hook does nothing and gives back a default value (false, 0, an empty
// text); callers that need another fallback ask `Connected()` first.
#include <algorithm>
#include <functional>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

namespace kelvora::platform {

class HookBase {
public:
  HookBase(const HookBase&) = delete;
  HookBase& operator=(const HookBase&) = delete;

  const std::string& Name() const { return name_; }
  virtual bool Connected() const = 0;
  virtual void Disconnect() = 0;

  /// Every hook of the program, in the order they were made.
  static const std::vector<HookBase*>& All() { return Registry(); }
  /// Empties every hook.
  static void DisconnectAll() {
    for (HookBase* hook : Registry()) hook->Disconnect();
  }

protected:
  explicit HookBase(std::string name) : name_(std::move(name)) { Registry().push_back(this); }
  ~HookBase() {
    auto& all = Registry();
    all.erase(std::remove(all.begin(), all.end(), this), all.end());
  }

private:
  static std::vector<HookBase*>& Registry() {
    static std::vector<HookBase*> all;
    return all;
  }

  std::string name_;
};

template <class Signature>
class Hook;

template <class R, class... Args>
class Hook<R(Args...)> final : public HookBase {
public:
  using Function = std::function<R(Args...)>;

  explicit Hook(std::string name) : HookBase(std::move(name)) {}

  void Connect(Function f) { f_ = std::move(f); }
  void Disconnect() override { f_ = nullptr; }
  bool Connected() const override { return static_cast<bool>(f_); }
  explicit operator bool() const { return Connected(); }

  R operator()(Args... args) const {
    if (!f_) {
      if constexpr (std::is_void_v<R>) {
        return;
      } else {
        return R{};
      }
    }
    return f_(std::forward<Args>(args)...);
  }

private:
  Function f_;
};

}  // namespace kelvora::platform
