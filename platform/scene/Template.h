// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A template is a named function that builds an object tree; copies are made by running it again
// (never by copying memory), so every copy starts from the same authored state.
#include <functional>
#include <string>

namespace kelvora::platform {

class Object;

struct Template {
  std::string name;
  /// Fills the root (already named after the template): children, components and their fields.
  std::function<void(Object& root)> build;

  explicit operator bool() const { return static_cast<bool>(build); }
};

}  // namespace kelvora::platform
