// SPDX-License-Identifier: GPL-3.0-or-later
#include "scenes/MusicManagerTemplate.h"

#include "language/BibliotecaSonidos.h"
#include "language/MusicManager.h"
#include "language/NombresSonidos.h"
#include "platform/audio/AudioSource.h"
#include "platform/scene/Object.h"
#include "platform/scene/Scene.h"

namespace kelvora {
namespace {

// Builds the "MusicManager" object and wires its sounds. Fuente makes one child object with an
// AudioSource already set up, and Create stores pointers to those sources in the MusicManager
// component on the parent. Effects are handed over as name and clip pairs instead of one source
// each, next to a single source for effects.
platform::AudioSource& Fuente(platform::Scene& scene, platform::Object& padre, const std::string& nombre,
                              const std::string& clip, bool bucle, float volumen) {
  platform::Object& o = scene.CreateObject(nombre, &padre);
  auto& s = o.AddComponent<platform::AudioSource>();
  s.SetClip(BibliotecaSonidos::Clip(clip));
  s.SetLoop(bucle);
  s.SetVolume(volumen);
  return s;
}

}  // namespace

platform::Object& MusicManagerTemplate::Create(platform::Scene& scene) {
  platform::Object& objeto = scene.CreateObject("MusicManager");
  auto& mm = objeto.AddComponent<MusicManager>();
  for (const std::string& tema : NombresSonidos::Temas()) {
    // The short fanfare closes a level: it sounds once instead of repeating under the end screen.
    const bool bucle = tema != "FanfarriaVictoriaCorta";
    // Themes start at volume 0, so a theme stays silent until its source is turned up. The entry
    // keeps the plain theme name, while the child object is called "Tema" plus that name.
    mm.Temas.push_back({tema, &Fuente(scene, objeto, "Tema" + tema, NombresSonidos::Tema(tema), bucle, 0.f), false});
  }
  mm.FuentePasos = &Fuente(scene, objeto, "Pasos", NombresSonidos::Pasos(), true, 0.6f);
  mm.FuenteVuelo = &Fuente(scene, objeto, "Vuelo", NombresSonidos::Vuelo(), true, 0.5f);
  mm.FuenteEfectos = &Fuente(scene, objeto, "Efectos", "", false, 1.f);
  for (const std::string& efecto : NombresSonidos::Efectos())
    mm.EfectosSonido.push_back({efecto, BibliotecaSonidos::Clip(NombresSonidos::Efecto(efecto))});
  mm.Error1 = BibliotecaSonidos::Clip(NombresSonidos::Error1());
  mm.Error2 = BibliotecaSonidos::Clip(NombresSonidos::Error2());
  return objeto;
}

}  // namespace kelvora
