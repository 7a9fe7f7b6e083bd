// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The sign-in code in a mail as the server writes it: the first run of exactly six digits after
// the mail's headers, whatever the mail's language. A parent reads it; so do the bot and tests.
#include <optional>
#include <string>
#include <string_view>

namespace kelvora::protocol {

/// The code in the whole text of one mail (headers and body), or nothing when it holds none.
std::optional<std::string> CodeInMail(std::string_view mail);

}  // namespace kelvora::protocol
