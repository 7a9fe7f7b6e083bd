// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/KelvoraGameStatic.h"

#include "platform/base/Settings.h"

namespace kelvora {
namespace {

// The defaults are those of the shipped settings file: the local server.
std::string Valor(const char* clave, const char* porDefecto) {
  // Getters pass the key without its section: "ios_app_id" is looked up as "store.ios_app_id", and
  // `porDefecto` is handed over as the fallback value.
  return platform::Settings::GetString(std::string("store.") + clave, porDefecto);
}

}  // namespace

std::string KelvoraGameStatic::GetAppReviewPage() {
  // The identifier is glued straight onto the prefix with no separator added, so a configured
  // prefix must already end where the identifier starts, as the default does with "id=".
  return Valor("android_review_url_prefix", "http://127.0.0.1:8470/store/app?id=") + GetAndroidAppID();
}
std::string KelvoraGameStatic::GetAppMoreGamesPage() {
  return Valor("android_more_games_url", "http://127.0.0.1:8470/store/more-games");
}
std::string KelvoraGameStatic::GetAndroidAppID() { return Valor("android_app_id", "com.kelvora.game"); }
std::string KelvoraGameStatic::GetGamePrivacyPolicyURL() {
  return Valor("android_privacy_policy_url", "http://127.0.0.1:8470/privacy");
}
std::string KelvoraGameStatic::GetiOSPrivacyPolicyURL() {
  return Valor("ios_privacy_policy_url", "http://127.0.0.1:8470/privacy");
}
std::string KelvoraGameStatic::GetiOSAppID() { return Valor("ios_app_id", "0000000000"); }
std::string KelvoraGameStatic::GetiOSBundleIdentifier() {
  return Valor("ios_bundle_identifier", "com.kelvora.game");
}
std::string KelvoraGameStatic::GetAmazonAppID() { return Valor("amazon_app_id", "com.kelvora.game"); }
// The number stays text, like the other identifiers: as an integer it would lose its leading
// zeros, and the default would shrink to "0".
std::string KelvoraGameStatic::GetHuaweiAppIDNumeric() {
  return Valor("huawei_app_id_numeric", "000000000");
}

}  // namespace kelvora
