// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Facts about the device and the installation that the game sends to servers or shows.
#include <string>

namespace kelvora::platform {

class Device {
public:
  /// A random 128-bit identifier in 32 lower-case hex digits, made on first use and kept in
  /// DataFolder "device-id", so it is stable for the installation. If it cannot be stored, it
  /// still holds for this run (with a warning).
  static std::string DeviceId();
  /// The machine's product name from DMI, else the system and machine from uname ("Linux x86_64").
  static std::string Model();
  /// The interface language as a lower-case ISO 639 code ("de") from LANGUAGE, LC_ALL,
  /// LC_MESSAGES or LANG (the first that names one); "en" when none does.
  static std::string SystemLanguage();
  /// The region of that same setting in upper case ("TW" for zh_TW.UTF-8), "" when none is
  /// given; tells Simplified from Traditional Chinese.
  static std::string SystemRegion();
  /// "Linux".
  static std::string PlatformName();
  /// The version the program set with SetAppVersion; "0.0.0" until then.
  static std::string AppVersion();
  static void SetAppVersion(std::string version);
};

}  // namespace kelvora::platform
