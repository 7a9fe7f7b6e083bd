// SPDX-License-Identifier: GPL-3.0-or-later
#include "scenes/LogoTemplate.h"

#include "language/BibliotecaSonidos.h"
#include "menus/LogoScript.h"
#include "platform/audio/AudioSource.h"
#include "platform/render/Camera.h"
#include "platform/render/Palette.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/scene/Object.h"
#include "platform/scene/Scene.h"
#include "scenes/templates/Piezas.h"

namespace kelvora {

using namespace plantillas;

// Builds the start-up logo screen: a camera, a Logo object holding the jingle's audio source, and
// under it the logo picture, the hero drawn one step above it and a second audio source for the
// voice. Both sources have play-on-awake switched off, so building the scene starts no sound by
// itself. LogoScript is attached last, when the sources and pictures around it already exist.
void LogoTemplate::Create(platform::Scene& scene) {
  plantillas::CamaraPrincipal(scene, Palette::Panel);

  platform::Object& logo = scene.CreateObject("Logo");
  auto& jingle = logo.AddComponent<platform::AudioSource>();
  jingle.SetClip(BibliotecaSonidos::Clip("efectos/logomelodia"));
  jingle.SetPlayOnAwake(false);
  jingle.SetBus(platform::AudioBus::Music);
  platform::Object& dibujo = Hijo(logo, "Dibujo", {0, 0.3f, 0});
  dibujo.transform().SetLocalScale({1.6f, 1.6f, 1});
  Dibujo(dibujo, "logo/kelvora-normal", "UI", 50);
  platform::Object& heroe = Hijo(logo, "Heroe", {0, -2.6f, 0});
  heroe.transform().SetLocalScale({1.3f, 1.3f, 1});
  Dibujo(heroe, "gameplay/heroe-0-aterrizar", "UI", 51);
  auto& voz = Hijo(logo, "VozEntrada").AddComponent<platform::AudioSource>();
  voz.SetPlayOnAwake(false);
  voz.SetBus(platform::AudioBus::Speech);
  logo.AddComponent<LogoScript>();
}

}  // namespace kelvora
