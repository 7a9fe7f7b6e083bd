// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/KelvoraGameStatic.h"

#include <gtest/gtest.h>

#include "platform/base/Settings.h"

using kelvora::KelvoraGameStatic;
using kelvora::platform::Settings;

namespace {

// Checks that store links and identifiers follow the shared settings even after they were read
// once, and that built-in defaults answer when no settings are loaded. The settings instance is
// global: clearing it at the start drops what earlier tests left, and clearing it near the end
// removes the overrides before the defaults are read.
TEST(KelvoraGameStatic, LinksComeFromTheSettingsFile) {
  Settings::SetInstance(nullptr);
  ASSERT_TRUE(Settings::Load(std::string(KELVORA_SOURCE_DIR) + "/assets/settings.json"));
  EXPECT_EQ(KelvoraGameStatic::GetAppReviewPage(), "http://127.0.0.1:8470/store/app?id=com.kelvora.game");
  EXPECT_EQ(KelvoraGameStatic::GetiOSBundleIdentifier(), "com.kelvora.game");

  Settings::Set("store.android_app_id", "org.example.juego");
  Settings::Set("store.android_review_url_prefix", "https://store.example/details?id=");
  Settings::Set("store.huawei_app_id_numeric", "123456");
  Settings::Set("store.android_privacy_policy_url", "https://example.org/privacidad");
  // The page is the prefix and the app id joined, so both overrides must show.
  EXPECT_EQ(KelvoraGameStatic::GetAppReviewPage(), "https://store.example/details?id=org.example.juego");
  EXPECT_EQ(KelvoraGameStatic::GetAndroidAppID(), "org.example.juego");
  EXPECT_EQ(KelvoraGameStatic::GetHuaweiAppIDNumeric(), "123456");
  EXPECT_EQ(KelvoraGameStatic::GetGamePrivacyPolicyURL(), "https://example.org/privacidad");

  Settings::SetInstance(nullptr);  // no file at all: the local defaults
  EXPECT_EQ(KelvoraGameStatic::GetAppMoreGamesPage(), "http://127.0.0.1:8470/store/more-games");
}

}  // namespace
