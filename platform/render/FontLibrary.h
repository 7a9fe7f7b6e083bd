// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Finds fonts through fontconfig (in the browser: among the bundled ones, BundledFonts) and
// keeps them open. A family that is not installed is logged
// once and replaced by the closest available face; with no font at all, text draws nothing.
#include <string>
#include <string_view>

#include "platform/render/Font.h"

typedef struct _TTF_Font TTF_Font;

namespace kelvora::platform {

class FontLibrary {
public:
  /// The face of an installed family, or the closest one (logged once per family).
  static FontFace FindFamily(std::string_view family);
  /// A face that covers the characters of `text` (a sample of them), preferring
  /// `preferredFamily` (empty: the default family) and an optional fontconfig language tag.
  static FontFace FindFor(std::string_view text, std::string_view preferredFamily,
                          std::string_view language = {});
  /// The face to draw `text` with in `font`.
  static FontFace Resolve(const Font& font, std::string_view text);
  /// The face opened at a pixel size; cached, owned by the library. nullptr when it cannot open.
  static TTF_Font* Open(const FontFace& face, int pixelSize, bool bold);

  /// Family used when a font names none. Default "Comfortaa" (rounded, friendly).
  static void SetDefaultFamily(std::string family);
  static const std::string& DefaultFamily();
  /// Looks only in `folder` from now on (bundled fonts, tests); false when it cannot be read.
  static bool UseFontFolder(const std::string& folder);
  /// Back to the system's fonts.
  static void UseSystemFonts();
  /// Changes when fonts were added after start (a font fetched when first needed): a text drawn
  /// before may look different now and is drawn again.
  static unsigned Generation();
  /// Closes every font and forgets every choice.
  static void Clear();
};

}  // namespace kelvora::platform
