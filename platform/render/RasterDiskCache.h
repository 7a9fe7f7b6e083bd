// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Rasterized pictures kept on disk between runs, so a second start reads pixels instead of
// rasterizing SVG: $KELVORA_CACHE_DIR, else $XDG_CACHE_HOME/kelvora, else $HOME/.cache/kelvora,
// in its "pictures" folder. An entry is named by the SVG text's SHA-1 and the raster's size and
// carries a checksum of its pixels: a changed picture gets a new name, and a truncated, corrupt
// or foreign file is detected, never shown, and made again. The folder is held to a size bound
// (Limit): when the entries pass it, the least recently used go first. Safe to call from any
// thread.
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

  /// The size bound of the folder's entries, in bytes (default 64 MiB).
  static std::uintmax_t Limit();
  static void SetLimit(std::uintmax_t bytes);
  /// Removes entries, least recently used first (a read counts as a use), until those left fit
  /// the bound, with leftover temporary files of writers gone for an hour. Returns the bytes
  /// left. Store calls it on its first write of a run and whenever a run has written another
  /// eighth of the bound.
  static std::uintmax_t Trim();
};

}  // namespace kelvora::platform
