// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What every account and progress request shares: the device identifier, this game's id on the
// account server and the "cs" checksum. The checksum itself is the protocol's one construction
// (protocol::Checksum), the same code the server checks and signs with.
#include <cstdint>
#include <string>
#include <string_view>

namespace kelvora {

class KVUserUtils {
public:
  KVUserUtils() = delete;

  /// Setting "account.app_id"; protocol default 2.
  static std::int32_t kelvoraAppID();
  /// Setting "account.checksum_salt" (shared with the server, never sent or logged).
  static std::string saltForKelvoraLogin();

  /// The account server's address: setting "server.base_url" (the protocol's local default when
  /// unset), without a trailing "/".
  static std::string ServerBaseURL();
  /// Whether an account server is set: false when "server.base_url" is set empty (an installed
  /// game whose settings name no server), and then the game sends the account server nothing.
  static bool IsServerSetUp();
  /// kelvoraAppID(); when it is 0, first logs the error "KelvoraAppID is set to 0. Change it!".
  static std::int32_t GetKelvoraAppID();
  /// The "device" field: hex SHA-1 of the platform's device id, 40 characters, recomputed each call.
  static std::string GetDeviceIdForLogin();
  /// Each byte as two lower-case hex digits, in order, no separators.
  static std::string HexStringFromBytes(std::string_view bytes);
  /// Hex SHA-1 of `text` followed by the salt (`addSalt`), or of `text` alone.
  static std::string GetSHA1FromStringWithSalt(std::string_view text, bool addSalt);
  /// True when `serverCSHashed` is exactly the salted checksum of `localBaseString` (case-sensitive).
  static bool DoesServerCSMatch(std::string_view localBaseString, std::string_view serverCSHashed);
};

}  // namespace kelvora
