// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Store identifiers and links of the app, read from the settings file ("store.*" keys).
#include <string>

namespace kelvora {

class KelvoraGameStatic {
public:
  /// The Android review-link prefix followed by the Android store identifier.
  static std::string GetAppReviewPage();
  static std::string GetAppMoreGamesPage();
  static std::string GetAndroidAppID();
  /// The Android privacy page.
  static std::string GetGamePrivacyPolicyURL();
  static std::string GetiOSPrivacyPolicyURL();
  static std::string GetiOSAppID();
  static std::string GetiOSBundleIdentifier();
  static std::string GetAmazonAppID();
  static std::string GetHuaweiAppIDNumeric();
};

}  // namespace kelvora
