// SPDX-License-Identifier: GPL-3.0-or-later
// sound-synth TABLE.json OUT.wav: renders a note table (see NoteTable.h) to a mono 16-bit WAV.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "Instruments.h"
#include "NoteTable.h"
#include "Synth.h"

namespace {

// Appends the low `bytes` bytes of v, least significant first as WAV wants, whatever the host's
// byte order: 36 in 4 bytes becomes 24 00 00 00 in hex.
void Poner(std::string& out, std::uint32_t v, int bytes) {
  for (int i = 0; i < bytes; ++i) out.push_back(static_cast<char>((v >> (8 * i)) & 0xFF));
}

bool EscribirWav(const std::filesystem::path& destino, const std::vector<float>& muestras) {
  using kelvora::synth::kRate;
  const auto datos = static_cast<std::uint32_t>(muestras.size() * 2);
  std::string wav = "RIFF";
  // The RIFF size counts what follows this field: 4 for "WAVE", 24 for the fmt chunk, 8 for the
  // data chunk's header, then the samples.
  Poner(wav, 36 + datos, 4);
  wav += "WAVEfmt ";
  Poner(wav, 16, 4);
  Poner(wav, 1, 2);  // PCM
  Poner(wav, 1, 2);  // mono
  Poner(wav, kRate, 4);
  Poner(wav, kRate * 2, 4);
  Poner(wav, 2, 2);
  Poner(wav, 16, 2);
  wav += "data";
  Poner(wav, datos, 4);
  for (float v : muestras) {
    // Clamped before scaling so the result fits 16 bits: 1.0 gives 32767 and -1.0 gives -32767,
    // while an unclamped 1.1 would give 36044 and wrap to a negative sample.
    const auto s = static_cast<std::int16_t>(std::lround(std::clamp(v, -1.f, 1.f) * 32767));
    Poner(wav, static_cast<std::uint16_t>(s), 2);
  }
  // This result goes unchecked: a bare file name has an empty parent path, and a directory that
  // could not be made shows up when the open below fails.
  std::error_code ec;
  std::filesystem::create_directories(destino.parent_path(), ec);
  // Written beside the target and renamed, so an interrupted build never leaves half a file.
  const auto temporal = destino.string() + ".tmp";
  {
    std::ofstream out(temporal, std::ios::binary);
    out << wav;
    if (!out) return false;
  }
  std::filesystem::rename(temporal, destino, ec);
  return !ec;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: sound-synth TABLE.json OUT.wav\n");
    return 2;
  }
  std::ifstream in(argv[1], std::ios::binary);
  if (!in) {
    std::fprintf(stderr, "sound-synth: cannot read %s\n", argv[1]);
    return 1;
  }
  const std::string texto{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  std::string error;
  auto tabla = kelvora::synth::LeerTabla(texto, &error);
  if (!tabla) {
    std::fprintf(stderr, "sound-synth: %s: %s\n", argv[1], error.c_str());
    return 1;
  }
  auto muestras = kelvora::synth::Renderizar(*tabla, &error);
  // No samples means either an unknown instrument, with the reason in `error`, or nothing audible,
  // with `error` still empty.
  if (muestras.empty()) {
    std::fprintf(stderr, "sound-synth: %s: %s\n", argv[1], error.empty() ? "the table is silent" : error.c_str());
    return 1;
  }
  if (!EscribirWav(argv[2], muestras)) {
    std::fprintf(stderr, "sound-synth: cannot write %s\n", argv[2]);
    return 1;
  }
  return 0;
}
