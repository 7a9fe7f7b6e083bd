// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Encoding of one name or value of an application/x-www-form-urlencoded body: letters, digits
// and "-._*" stay, a space becomes "+", every other byte becomes %XX.
#include <string>
#include <string_view>

namespace kelvora::platform {

/// Appends the encoded `text` to `out`.
void AppendFormEncoded(std::string& out, std::string_view text);

}  // namespace kelvora::platform
