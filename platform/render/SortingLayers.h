// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The drawing layers, back to front. Drawables name their layer; the order is fixed here.
#include <array>
#include <string_view>

namespace kelvora::platform {

class SortingLayers {
public:
  static constexpr std::array<std::string_view, 7> Names = {"Default", "Background", "Middle",
                                                            "Game",    "FX",         "HUD",
                                                            "UI"};
  /// Index of a layer name (0 = drawn first); -1 when unknown.
  static int IndexOf(std::string_view name);
  /// Index of a layer name; unknown names log a warning and give "Default" (0).
  static int Resolve(std::string_view name);
};

}  // namespace kelvora::platform
