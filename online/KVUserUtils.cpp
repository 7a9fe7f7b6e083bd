// SPDX-License-Identifier: GPL-3.0-or-later
#include "online/KVUserUtils.h"

#include "online/protocol/Checksum.h"
#include "online/protocol/ProtocolDefaults.h"
#include "platform/base/Hash.h"
#include "platform/base/Log.h"
#include "platform/base/Settings.h"
#include "platform/services/Device.h"

namespace kelvora {

using platform::Settings;

// Gathers the settings, device id and checksum calls that account and progress requests share.
// Settings are looked up at each call with the protocol's defaults as fallback, and the class
// keeps no copy of them. The checksum methods add the salt setting and leave the hashing to
// protocol::Checksum.
std::int32_t KVUserUtils::kelvoraAppID() { return Settings::GetInt("account.app_id", protocol::defaults::kAppId); }

std::string KVUserUtils::saltForKelvoraLogin() {
  return Settings::GetString("account.checksum_salt", std::string(protocol::defaults::kSalt));
}

std::string KVUserUtils::ServerBaseURL() {
  std::string base = Settings::GetString(
      "server.base_url",
      "http://" + std::string(protocol::defaults::kServerHost) + ":" + std::to_string(protocol::defaults::kServerPort));
  while (!base.empty() && base.back() == '/') base.pop_back();
  return base;
}

bool KVUserUtils::IsServerSetUp() { return !ServerBaseURL().empty(); }

// The 0 is still returned after the error is logged, so the caller goes on with it.
std::int32_t KVUserUtils::GetKelvoraAppID() {
  std::int32_t id = kelvoraAppID();
  if (id == 0) platform::Log::Error("KelvoraAppID is set to 0. Change it!");
  return id;
}

std::string KVUserUtils::GetDeviceIdForLogin() { return protocol::Checksum::DeviceId(platform::Device::DeviceId()); }

std::string KVUserUtils::HexStringFromBytes(std::string_view bytes) { return platform::Hash::Hex(bytes); }

std::string KVUserUtils::GetSHA1FromStringWithSalt(std::string_view text, bool addSalt) {
  return protocol::Checksum::Make(text, addSalt ? saltForKelvoraLogin() : std::string());
}

bool KVUserUtils::DoesServerCSMatch(std::string_view localBaseString, std::string_view serverCSHashed) {
  return protocol::Checksum::Matches(localBaseString, saltForKelvoraLogin(), serverCSHashed);
}

}  // namespace kelvora
