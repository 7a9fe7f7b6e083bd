// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/input/Clipboard.h"

namespace kelvora::platform {
namespace {

// Routes clipboard text to the installed functions, or to a string in this process where none is
// installed.
struct State {
  std::string local;
  std::function<std::string()> get;
  std::function<void(const std::string&)> set;
};

State& S() {
  static State s;
  return s;
}

}  // namespace

std::string Clipboard::GetText() { return S().get ? S().get() : S().local; }

void Clipboard::SetText(const std::string& utf8) {
  if (S().set)
    S().set(utf8);
  else
    S().local = utf8;
}

// Each direction falls back separately, so pass both functions or neither; otherwise reads and
// writes use different places.
void Clipboard::Install(std::function<std::string()> get, std::function<void(const std::string&)> set) {
  S().get = std::move(get);
  S().set = std::move(set);
}

}  // namespace kelvora::platform
