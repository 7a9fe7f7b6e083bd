// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Pictures by resource name: "shapes/circle" is assets/pictures/shapes/circle.svg (or .png).
// Each picture is read once and shared; a missing one logs a single line and draws nothing.
#include <string>
#include <string_view>

#include "platform/render/Picture.h"

namespace kelvora::platform {

class PictureLibrary {
public:
  /// The picture, or nullptr when there is none (logged once per name).
  static PicturePtr Find(std::string_view name);
  /// Makes a picture findable by name (generated or downloaded pictures); replaces any other.
  static void Register(std::string name, PicturePtr picture);
  /// Folder holding the pictures. When none is set, pictures/<name> is looked up under the
  /// resource roots (Resources), then in $KELVORA_ASSETS_DIR/pictures,
  /// $KELVORA_SOURCE_DIR/assets/pictures or ./assets/pictures.
  static void SetRoot(std::string folder);
  static std::string Root();
  /// Keeps the rasters held by the library's pictures within Picture's budget.
  static void TrimRasters();
  /// Forgets every picture and every remembered miss.
  static void Clear();
};

}  // namespace kelvora::platform
