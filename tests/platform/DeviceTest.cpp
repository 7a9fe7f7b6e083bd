// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/services/Device.h"

#include <cstdlib>
#include <fstream>

#include <gtest/gtest.h>

#include "platform/base/Log.h"
#include "tests/support/TempFolder.h"

using namespace kelvora::platform;
using kelvora::testing::TempFolder;

namespace {

// Sets the locale variables for one test and clears them afterwards.
class LocaleEnv {
public:
  // A null argument unsets the variable, while "" sets it to an empty value. The test table needs
  // both, because an empty LANGUAGE must be skipped just like a missing one.
  LocaleEnv(const char* language, const char* all, const char* messages, const char* lang) {
    Set("LANGUAGE", language);
    Set("LC_ALL", all);
    Set("LC_MESSAGES", messages);
    Set("LANG", lang);
  }
  ~LocaleEnv() {
    for (const char* n : {"LANGUAGE", "LC_ALL", "LC_MESSAGES", "LANG"}) unsetenv(n);
  }

private:
  static void Set(const char* name, const char* value) {
    if (value) setenv(name, value, 1); else unsetenv(name);
  }
};

}  // namespace

// The id must follow the data folder: the same folder returns the stored id, while a switch within
// the same process must not return the earlier one from memory.
TEST(Device, IdIsMadeOnceAndKeptInTheDataFolder) {
  TempFolder a, b;
  setenv("KELVORA_DATA_DIR", a.Path().c_str(), 1);
  std::string first = Device::DeviceId();
  EXPECT_EQ(first.size(), 32u);
  EXPECT_EQ(first.find_first_not_of("0123456789abcdef"), std::string::npos);
  EXPECT_EQ(Device::DeviceId(), first);
  std::ifstream in(a / "device-id");
  std::string stored;
  std::getline(in, stored);
  EXPECT_EQ(stored, first);

  setenv("KELVORA_DATA_DIR", b.Path().c_str(), 1);  // another installation
  // The temporary stream closes at the end of the statement, so the bad content is on disk before
  // DeviceId reads it.
  std::ofstream(b / "device-id") << "garbage\n";
  LogCapture capture;
  std::string second = Device::DeviceId();
  EXPECT_TRUE(capture.Contains(LogLevel::Warning, "device id"));
  EXPECT_EQ(second.size(), 32u);
  EXPECT_NE(second, first);
  unsetenv("KELVORA_DATA_DIR");
}

// The order is LANGUAGE, LC_ALL, LC_MESSAGES, LANG. With "ca:es" the first entry wins and the
// region stays empty, although LC_ALL would offer FR. "C" in LC_ALL falls through to sv_SE, and
// with no language left the answer is "en" without a region.
TEST(Device, SystemLanguageFollowsTheLocaleVariables) {
  struct Case {
    const char *language, *all, *messages, *lang, *code, *region;
  } cases[] = {
      {nullptr, nullptr, nullptr, "de_DE.UTF-8", "de", "DE"},
      {nullptr, nullptr, nullptr, "zh_TW.UTF-8", "zh", "TW"},
      {"ca:es", "fr_FR.UTF-8", nullptr, "de_DE", "ca", ""},
      {nullptr, "pt_BR.UTF-8@euro", nullptr, "de_DE", "pt", "BR"},
      {nullptr, nullptr, "ja_JP", "de_DE", "ja", "JP"},
      {"", "C", nullptr, "sv_SE", "sv", "SE"},  // empty and "C" name no language
      {nullptr, "POSIX", nullptr, nullptr, "en", ""},
      {nullptr, nullptr, nullptr, nullptr, "en", ""},
  };
  for (const auto& c : cases) {
    LocaleEnv env(c.language, c.all, c.messages, c.lang);
    EXPECT_EQ(Device::SystemLanguage(), c.code) << (c.lang ? c.lang : "-");
    EXPECT_EQ(Device::SystemRegion(), c.region) << (c.lang ? c.lang : "-");
  }
}

TEST(Device, DescribesThePlatformAndVersion) {
  EXPECT_EQ(Device::PlatformName(), "Linux");
  EXPECT_FALSE(Device::Model().empty());
  EXPECT_EQ(Device::AppVersion(), "0.0.0");
  Device::SetAppVersion("1.4.2");
  EXPECT_EQ(Device::AppVersion(), "1.4.2");
  // The version is static state shared by the process, so the initial value is put back for
  // whatever reads it next.
  Device::SetAppVersion("0.0.0");
}
