// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Shared set-up of the core tests: a throwaway preferences store, a device language chosen by
// the test, no progress listener, and the resource roots of the source and build trees.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <utility>

#include "core/DataManager.h"
#include "platform/services/Preferences.h"
#include "platform/services/RemoteSettings.h"
#include "platform/services/Resources.h"

namespace kelvora::testing {

inline std::filesystem::path SourceDir() { return KELVORA_SOURCE_DIR; }
inline std::filesystem::path GeneratedDir() {
  return std::filesystem::path(KELVORA_BINARY_DIR) / "generated";
}

class CoreTest : public ::testing::Test {
protected:
  void SetUp() override {
    platform::Preferences::OpenAt(":memory:");
    platform::RemoteSettings::Clear();
    platform::Resources::UseSourceTree(SourceDir(), GeneratedDir());
    DataManager::ProgresoCambiado.Disconnect();
    UseDeviceLanguage("es");
  }
  void TearDown() override {
    DataManager::ProgresoCambiado.Disconnect();
    DataManager::IdiomaDelSistema.Disconnect();
    // The in-memory store stays open: closing it would send a stray read to the real file.
  }
  /// The device's language as the game's code ("jp", "ct").
  static void UseDeviceLanguage(std::string codigo) {
    DataManager::IdiomaDelSistema.Connect([codigo] { return codigo; });
  }
};

}  // namespace kelvora::testing
