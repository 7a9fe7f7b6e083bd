// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Default values of the settings both sides must agree on. They are defaults only: the game reads
// its settings file and the server its settings file or environment, and either may override
// them. A deployment sets its own salt on both sides.
#include <cstdint>
#include <string_view>

namespace kelvora::protocol::defaults {

/// The shared checksum salt (7 characters) used when no setting gives one.
inline constexpr std::string_view kSalt = "kv7dev1";
/// This game's identifier on the account server ("app").
inline constexpr std::int32_t kAppId = 2;
inline constexpr std::uint16_t kServerPort = 8470;
inline constexpr std::string_view kServerHost = "127.0.0.1";

}  // namespace kelvora::protocol::defaults
