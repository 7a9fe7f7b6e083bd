// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The system clipboard's text, for pasting into text fields. A window backend installs the
// system's clipboard; without one (headless runs, tests) a clipboard of this process stands in.
#include <functional>
#include <string>

namespace kelvora::platform {

class Clipboard {
public:
  /// UTF-8; empty when the clipboard holds no text.
  static std::string GetText();
  static void SetText(const std::string& utf8);

  /// Replaces where the text comes from and goes (nullptr: back to the process's own).
  static void Install(std::function<std::string()> get, std::function<void(const std::string&)> set);
};

}  // namespace kelvora::platform
