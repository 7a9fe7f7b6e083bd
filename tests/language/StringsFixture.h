// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A test's own strings files: resources resolve to a fresh folder while the fixture lives, and the
// localization store starts empty in Spanish.
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>

#include <gtest/gtest.h>

#include "language/LocalizationManager.h"
#include "platform/services/Resources.h"
#include "tests/support/TempFolder.h"

namespace kelvora::testing {

class StringsFixture : public ::testing::Test {
protected:
  void SetUp() override {
    LocalizationManager::Reset();
    platform::Resources::ClearRoots();
    platform::Resources::AddRoot(folder_.Path());
  }
  void TearDown() override {
    LocalizationManager::Reset();
    platform::Resources::UseSourceTree(KELVORA_SOURCE_DIR);
  }

  /// Writes `content` as the text asset `name` (for example "XML/cadenas.xml").
  void WriteAsset(const std::string& name, std::string_view content) {
    std::filesystem::path path = folder_ / name;
    std::filesystem::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << content;
  }
  /// Writes a strings file at "XML/cadenas" whose root holds `entries` verbatim.
  void WriteStrings(std::string_view entries) {
    WriteAsset("XML/cadenas.xml", "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<ColCadenas><Cadenas>" +
                                      std::string(entries) + "</Cadenas></ColCadenas>\n");
  }
  static std::string ReadFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  }
  const kelvora::testing::TempFolder& Folder() const { return folder_; }

private:
  kelvora::testing::TempFolder folder_;
};

}  // namespace kelvora::testing
