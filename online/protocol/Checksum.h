// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The "cs" construction shared by the game and the server: the hex SHA-1 of a base text (fields
// concatenated with no separators) followed directly by the shared salt, as UTF-8.
#include <string>
#include <string_view>

namespace kelvora::protocol {

class Checksum {
public:
  /// 40 lower-case hex digits of SHA-1(base + salt).
  static std::string Make(std::string_view base, std::string_view salt);
  /// True when `cs` is exactly Make(base, salt): case-sensitive, compared in constant time.
  static bool Matches(std::string_view base, std::string_view salt, std::string_view cs);
  /// The device identifier sent as "device": hex SHA-1 of the platform's device id, no salt.
  static std::string DeviceId(std::string_view platformDeviceId);

  /// Base of the login reply's "cs": "ok" followed by the device identifier.
  static std::string LoginReplyBase(std::string_view device);
  /// Base of the progress "update" reply's "cs": progress text, time stamp text, device.
  static std::string UpdateReplyBase(std::string_view progress, std::string_view timestamp,
                                     std::string_view device);
};

}  // namespace kelvora::protocol
