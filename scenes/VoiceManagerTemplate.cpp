// SPDX-License-Identifier: GPL-3.0-or-later
#include "scenes/VoiceManagerTemplate.h"

#include <array>
#include <memory>

#include "language/BibliotecaSonidos.h"
#include "language/NombresSonidos.h"
#include "language/RandomClip.h"
#include "language/VoiceManager.h"
#include "platform/audio/AudioSource.h"
#include "platform/scene/Object.h"
#include "platform/scene/Scene.h"

namespace kelvora {
namespace {

// The praise sets are assets: one per voice language for the whole run, so that no praise is
// repeated across a scene change either.
const std::array<std::shared_ptr<RandomClip>, kIdiomasVoz>& Elogios() {
  // A function-local static: the lambda runs on the first call only, and later calls return the
  // same sets.
  static const auto sets = [] {
    std::array<std::shared_ptr<RandomClip>, kIdiomasVoz> out;
    for (int i = 0; i < kIdiomasVoz; ++i) {
      out[static_cast<std::size_t>(i)] = std::make_shared<RandomClip>();
      const std::string& idioma = NombresSonidos::IdiomasVoz()[static_cast<std::size_t>(i)];
      // Praise clips are numbered from 1 up to and including kElogios. A clip that comes back null
      // is skipped, so a set may be shorter, or even empty.
      for (int n = 1; n <= NombresSonidos::kElogios; ++n)
        if (auto clip = BibliotecaSonidos::Clip(NombresSonidos::Elogio(idioma, n)))
          out[static_cast<std::size_t>(i)]->_audioClips.push_back(std::move(clip));
    }
    return out;
  }();
  return sets;
}

}  // namespace

// Puts the AudioSource and the VoiceManager on one object, then fills the manager's clips for each
// voice language.
platform::Object& VoiceManagerTemplate::Create(platform::Scene& scene) {
  platform::Object& objeto = scene.CreateObject("VoiceManager");
  auto& fuente = objeto.AddComponent<platform::AudioSource>();
  auto& vm = objeto.AddComponent<VoiceManager>();
  vm._audioSource = &fuente;
  // The position in IdiomasVoz() is the index in every clip array here and in Elogios, so the
  // order must stay the same throughout.
  for (int i = 0; i < kIdiomasVoz; ++i) {
    const auto k = static_cast<std::size_t>(i);
    const std::string& idioma = NombresSonidos::IdiomasVoz()[k];
    vm._titleClip[k] = BibliotecaSonidos::Clip(NombresSonidos::Titulo(idioma));
    vm._letsGoClip[k] = BibliotecaSonidos::Clip(NombresSonidos::Vamos(idioma));
    vm._readyClip[k] = BibliotecaSonidos::Clip(NombresSonidos::Preparado(idioma));
  }
  // Copying the array copies shared pointers, so a VoiceManager made later works on the same
  // RandomClip objects.
  vm._complimentClips = Elogios();
  return objeto;
}

}  // namespace kelvora
