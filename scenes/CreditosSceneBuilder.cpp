// SPDX-License-Identifier: GPL-3.0-or-later
#include "scenes/CreditosSceneBuilder.h"

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "language/Localizator.h"
#include "menus/BotonVolverCreditos.h"
#include "menus/ListaCreditos.h"
#include "platform/anim/AnimationClip.h"
#include "platform/anim/Animator.h"
#include "platform/anim/AnimatorController.h"
#include "platform/physics/BoxCollider.h"
#include "platform/render/Camera.h"
#include "platform/render/Palette.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/render/TextMesh.h"
#include "platform/scene/Object.h"
#include "platform/scene/Scene.h"
#include "scenes/templates/Piezas.h"

namespace kelvora {
namespace {

using namespace plantillas;

/// Seconds per world unit of the roll.
constexpr float kLentitud = 1.6f;

// Builds the camera's animator. The empty path moves the object that carries the Animator, so the
// camera travels down while the list itself stays still.
std::shared_ptr<const platform::AnimatorController> ControladorCamara(float largo) {
  auto c = std::make_shared<platform::AnimatorController>("CamaraCreditos");
  c->AddTrigger("Salir");
  // A pause on the title, the roll down the list, a pause at its end, again.
  const float rodar = std::max(1.f, largo) * kLentitud;
  // The max keeps the roll at least 1.6 s long, so the keys at 3 and 3 + rodar never coincide.
  // With largo = 10, rodar is 16 and the loop lasts 22 s: still until 3, down to -10 at 19, still
  // until 22, then back to the top.
  auto rollo = AnimationClip::Make(rodar + 6, true);
  rollo->Track("", AnimatedProperty::PositionY, AnimationCurve({{0, 0}, {3, 0}, {3 + rodar, -largo}, {rodar + 6, -largo}}));
  // Out: the cream curtain covers the screen in a second.
  auto salir = AnimationClip::Make(1, false);
  // The curtain is built inactive, so the clip has to switch it on as well as fade it in. It is
  // opaque at 0.9 s, just before the clip ends.
  salir->Track("Telon", AnimatedProperty::Active, AnimationCurve::Constant(0, 1, 1))
      .Track("Telon", AnimatedProperty::Alpha, AnimationCurve::Linear(0, 0, 0.9f, 1));
  c->AddState("Rollo", rollo).AddState("Salir", salir);
  // From any state, so leaving works at whatever point the roll has reached.
  c->AddAnyStateTransition("Salir").WhenTrigger("Salir");
  return c;
}

}  // namespace

void CreditosSceneBuilder::Build(platform::Scene& scene) {
  const ListaCreditos lista = ListaCreditos::Cargar();
  Object& raiz = scene.CreateObject("Creditos");

  // The list, top to bottom.
  float y = 2.4f;
  // Writes one line at the current y and then lowers y by aire, the gap below it. y is captured by
  // reference, so the order of the calls is the order on screen.
  auto linea = [&](const std::string& texto, float tam, Color color, bool localizar, float aire) {
    Object& o = Hijo(raiz, "Linea", {0, y, 0});
    Texto(o, texto, tam, color, "HUD", 5);
    // Fixed phrases take a Localizator; names and licences are shown exactly as the list gives
    // them.
    if (localizar) o.AddComponent<Localizator>();
    y -= aire;
  };
  Object& logo = Hijo(raiz, "Logo", {0, y, 0});
  logo.transform().SetLocalScale({0.75f, 0.75f, 1});
  Dibujo(logo, "logo/kelvora-normal", "HUD", 5);
  y -= 2.0f;
  linea(lista.autores.empty() ? "El equipo de Kelvora" : lista.autores, 0.6f, Palette::TextDark, true, 1.6f);
  // An empty section leaves neither title nor gap. One with two credits takes 0.9 + 2 x 0.55 + 0.6
  // = 2.6 units.
  auto seccion = [&](const std::string& titulo, const std::vector<Credito>& creditos) {
    if (creditos.empty()) return;
    linea(titulo, 0.55f, Palette::Game(5), true, 0.9f);
    for (const Credito& c : creditos) linea(c.nombre + "  ·  " + c.licencia, 0.36f, Palette::TextDark, false, 0.55f);
    y -= 0.6f;
  };
  seccion("Bibliotecas y licencias", lista.bibliotecas);
  seccion("Tipos de letra", lista.fuentes);
  seccion("Voces", lista.voces);
  linea("¡Gracias por jugar!", 0.6f, Palette::Game(3), true, 0);
  // The last line adds no gap, so y is still its height and the camera stops one unit below it.
  // With every section empty, y goes 2.4, 0.4, -1.2 and largo is 2.2.
  const float largo = std::max(0.f, -y + 1.0f);

  Object& camara = CamaraPrincipal(scene, Palette::Panel, &raiz).gameObject();
  // Needs the final largo, so the camera is set up after the whole list has been laid out.
  camara.AddComponent<platform::Animator>(ControladorCamara(largo));

  // On the camera, so they stay put while the list rolls.
  Object& atras = Hijo(camara, "BotonVolverCreditos", {-5.6f, 3.9f, 5});
  Caja(atras, {1.4f, 1.4f}, 5);
  Dibujo(atras, "gameplay/botones/atras", "UI", 10);
  atras.AddComponent<BotonVolverCreditos>();
  Object& telon = Hijo(camara, "Telon", {0, 0, 4});
  telon.transform().SetLocalScale({10, 5, 1});  // 40 x 20 units: any screen from 4:3 to 21:9
  // Starts with alpha 0 and order 90, above the back button's 10, so the button is covered too
  // when the curtain closes.
  Dibujo(telon, "gameplay/pantallas/velo", "UI", 90, Color(1, 0.97f, 0.9f, 0));
  telon.SetActive(false);
}

}  // namespace kelvora
