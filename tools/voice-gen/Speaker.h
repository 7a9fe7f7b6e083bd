// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Speaks phrases into WAV clips: espeak-ng says the words, sox trims the silence around them and
// softens both ends, and then every clip of the game is brought to one loudness. Programs are run with argument lists (never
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

/// Makes <bruto>/<clip>.wav for every phrase, spoken and trimmed, at the voice's own loudness;
/// `trabajos` clips at once. Returns the clips that failed (each with a line on standard error).
std::vector<std::string> Hablar(const std::vector<Frase>& frases, const std::filesystem::path& bruto,
                                const Programas& programas, int trabajos);

/// Makes <salida>/<clip>.wav for every phrase from its spoken clip in <bruto>, all at one
/// loudness (written back into `objetivo`, LUFS) with the true peak under -1 dBTP; a clip whose
/// sound did not change is not written again. Returns the clips that failed.
std::vector<std::string> Igualar(const std::vector<Frase>& frases, const std::filesystem::path& bruto,
                                 const std::filesystem::path& salida, double* objetivo);

}  // namespace kelvora::voicegen
