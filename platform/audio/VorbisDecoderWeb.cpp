// SPDX-License-Identifier: GPL-3.0-or-later
// The browser build has no libvorbisfile to open: its sounds are packed as PCM (WAV) by
// scripts/web-build.sh, so an Ogg stream reaching here is a packing fault, reported as such.
#include "platform/audio/VorbisDecoder.h"

#include <cstring>

namespace kelvora::platform {
namespace {

bool Unavailable(std::string* error) {
  if (error) *error = "no Ogg Vorbis decoder in the browser build (its sounds are packed as WAV)";
  return false;
}

}  // namespace

bool LooksLikeOgg(std::span<const std::byte> b) { return b.size() >= 4 && std::memcmp(b.data(), "OggS", 4) == 0; }

bool ProbeVorbis(std::span<const std::byte>, std::string* error) { return Unavailable(error); }

bool DecodeVorbis(std::span<const std::byte>, VorbisPcm&, std::string* error) { return Unavailable(error); }

}  // namespace kelvora::platform
