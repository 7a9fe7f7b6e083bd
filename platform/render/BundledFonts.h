// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Fonts shipped with the program in one folder, for where there is no fontconfig (the browser):
// every face of every .ttf, .otf and .ttc file there, chosen by family, language and the
// characters a text needs. A font listed in the folder's "on-demand.txt" (lines "FILE LANG..."),
// is fetched only when a text of one of its languages is drawn; while it comes, the closest face
// there is draws, and Generation() changes once it has arrived so texts are drawn again.
#include <filesystem>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/render/Font.h"

namespace kelvora::platform {

class BundledFonts {
public:
  /// Reads the faces of `folder`; false (logged) when it holds none and fetches none.
  bool Load(const std::filesystem::path& folder);
  bool empty() const { return faces_.empty(); }

  /// The best face: of `family` (case-insensitive) when it covers `chars`, else of the family the
  /// language `lang` asks for ("ja" -> a face whose family ends in "JP"), else any face covering
  /// them, else the family's face or the first one. Starts the fetch of an on-demand font of `lang`.
  FontFace Match(std::string_view family, std::string_view lang, std::span<const char32_t> chars);

  /// Changes whenever faces were added (an on-demand font arrived).
  static unsigned Generation();

  /// Called by the fetch with the font's bytes (or empty on failure): stores them in the folder
  /// and adds their faces.
  void Arrived(const std::string& file, const std::string& bytes);

private:
  struct Face {
    FontFace face;
    std::string familyLower;
  };
  struct OnDemand {
    std::string file;
    std::vector<std::string> languages;
    bool requested = false;
  };
  void AddFile(const std::filesystem::path& path);
  bool Covers(const Face& f, std::span<const char32_t> chars);
  void Request(OnDemand& font);

  std::filesystem::path folder_;
  std::vector<Face> faces_;
  std::vector<OnDemand> onDemand_;
};

}  // namespace kelvora::platform
