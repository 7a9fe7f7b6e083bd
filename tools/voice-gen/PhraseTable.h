// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The one list of voice clips to make: every clip of the game's definition tables with its words,
// and the prompts of the phrase file, each with the way its language is spoken.
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace kelvora::voicegen {

struct Voz {
  std::string voz;     // espeak-ng voice and variant ("es+f3")
  int velocidad = 140;  // words per minute
  int tono = 50;        // 0..99
};

struct Frase {
  std::string clip;    // resource name under sounds/ ("voz/es/forma-circulo")
  std::string idioma;  // "en", "es" or "ca"
  std::string texto;
  Voz voz;

  /// Everything that decides the clip's sound; a change means the clip is spoken again.
  std::string Huella() const;
};

/// Reads the phrase file and adds the words of the definition tables, which say their captions
/// from the strings store (load it first). nullopt with the reason in `error` for an unreadable
/// file, a language without a voice, a caption missing, an unsafe clip name or a clip twice.
std::optional<std::vector<Frase>> LeerFrases(const std::string& jsonFrases, std::string* error);

}  // namespace kelvora::voicegen
