// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Speaks phrases into WAV clips: espeak-ng says the words, sox trims the silence around them,
// normalizes their loudness and softens both ends. Programs are run with argument lists (never
// through a shell) and several clips are made at once.
#include <filesystem>
#include <string>
#include <vector>

#include "PhraseTable.h"

namespace kelvora::voicegen {

struct Programas {
  std::string espeak = "espeak-ng";
  std::string sox = "sox";
};

/// Makes <salida>/<clip>.wav for every phrase; `trabajos` clips at once. Returns the clips that
/// failed (each with a line on standard error).
std::vector<std::string> Hablar(const std::vector<Frase>& frases, const std::filesystem::path& salida,
                                const Programas& programas, int trabajos);

}  // namespace kelvora::voicegen
