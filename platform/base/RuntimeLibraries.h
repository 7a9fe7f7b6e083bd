// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The shared libraries the program opens at run time (DynamicLibrary) instead of linking them,
// with the Debian package, and its lowest version, that provides each. The package tools see no
// link to these, so the game's package takes its dependencies from this table too
// (debian/runtime-libraries reads the lines below: keep one library a line, in this form).
#include <string_view>

namespace kelvora::platform {

enum class RuntimeLibrary { Curl, SdlMixer, Rsvg, Cairo, GObject, GLib };

struct RuntimeLibraryInfo {
  RuntimeLibrary library;
  std::string_view soname;
  std::string_view package;  ///< the Debian dependency that provides `soname`
};

inline constexpr RuntimeLibraryInfo kRuntimeLibraries[] = {
    // Protocol lists by name (CURLOPT_PROTOCOLS_STR) came with 7.85.
    {RuntimeLibrary::Curl, "libcurl.so.4", "libcurl4 (>= 7.85.0)"},
    {RuntimeLibrary::SdlMixer, "libSDL2_mixer-2.0.so.0", "libsdl2-mixer-2.0-0 (>= 2.0.4)"},
    // The intrinsic size in pixels came with 2.52.
    {RuntimeLibrary::Rsvg, "librsvg-2.so.2", "librsvg2-2 (>= 2.52.5)"},
    {RuntimeLibrary::Cairo, "libcairo.so.2", "libcairo2 (>= 1.2.4)"},
    {RuntimeLibrary::GObject, "libgobject-2.0.so.0", "libglib2.0-0 (>= 2.12.0)"},
    {RuntimeLibrary::GLib, "libglib-2.0.so.0", "libglib2.0-0 (>= 2.12.0)"},
};

/// The file name the loader opens for `library`.
constexpr std::string_view RuntimeLibrarySoname(RuntimeLibrary library) {
  for (const auto& entry : kRuntimeLibraries)
    if (entry.library == library) return entry.soname;
  return {};
}

}  // namespace kelvora::platform
