// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Where the game keeps its files (preferences, device id, analytics, crash reports):
// $KELVORA_DATA_DIR, else $XDG_DATA_HOME/kelvora, else $HOME/.local/share/kelvora.
#include <filesystem>

namespace kelvora::platform {

class DataFolder {
public:
  /// The folder, created (with its parents) when missing. Re-read from the environment on each
  /// call, so tests may point KELVORA_DATA_DIR elsewhere. When it cannot be created an error is
  /// logged and a folder under the system's temporary directory is used instead.
  static std::filesystem::path Path();
  /// Path() / name.
  static std::filesystem::path File(const std::filesystem::path& name);
};

}  // namespace kelvora::platform
