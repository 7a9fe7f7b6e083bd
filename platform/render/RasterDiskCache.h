#pragma once
// Rasterized pictures kept on disk between runs, so a second start reads pixels instead of
// rasterizing SVG: $KELVORA_CACHE_DIR, else $XDG_CACHE_HOME/kelvora, else $HOME/.cache/kelvora,
// in its "pictures" folder. An entry is named by the SVG text's SHA-1 and the raster's size and
// carries a checksum of its pixels: a changed picture gets a new name, and a truncated, corrupt
// or foreign file is detected, never shown, and made again. Safe to call from any thread.
#include <cstdint>
#include <filesystem>
#include <string>

struct SDL_Surface;

namespace kelvora::platform {

class RasterDiskCache {
public:
  /// The folder (not created here); empty when no cache folder can be named.
  static std::filesystem::path Folder();
  /// The entry's file for a picture (`contentHash`: 40 hex digits) at `width` x `height`.
  static std::filesystem::path EntryPath(const std::string& contentHash, int width, int height);
  /// A new RGBA32 surface from an intact entry; nullptr when there is none, or when it is damaged
  /// or of another size (`problem`, when given, then says what was wrong; empty for "none").
  static SDL_Surface* Load(const std::string& contentHash, int width, int height,
                           std::string* problem = nullptr);
  /// Writes an entry (RGBA32 pixels) through a temporary file, so a reader never sees half of
  /// it. False when it cannot be written (the picture is simply made again next time).
  static bool Store(const std::string& contentHash, const SDL_Surface* surface);
};

}  // namespace kelvora::platform
