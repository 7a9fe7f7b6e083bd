// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// How the sign-in screens put a text of the strings file on a display: the key looked up in the
// current language and shown with that language's font (every script our text drawing covers).
#include <string>
#include <string_view>

namespace kelvora::platform {
class Text;
}

namespace kelvora {

/// Puts `key` in the current language on `text`, with the language's font; returns the text.
std::string ShowLoginText(std::string_view key, platform::Text& text);
/// Sets the language's font on `text` without changing what it says (typed addresses).
void SetLoginFont(platform::Text& text);

}  // namespace kelvora
