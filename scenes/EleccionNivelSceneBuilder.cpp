// SPDX-License-Identifier: GPL-3.0-or-later
#include "scenes/EleccionNivelSceneBuilder.h"

#include <memory>
#include <string>

#include "language/Consigna.h"
#include "language/Localizator.h"
#include "menus/EleccionNivelManager.h"
#include "menus/Parpadeo.h"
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
#include "platform/ui/TouchAreas.h"
#include "scenes/templates/Piezas.h"
#include "scenes/VoiceManagerTemplate.h"

namespace kelvora {
namespace {

using namespace plantillas;

// Assembles the scene where the player types an age, hanging everything but the voice manager and
// the camera setup from one root that carries both the manager and the animator. Build first
// creates that root, then the backdrop, the prompt, the age box, the buttons and the keys, and
// last the mode marks it hands to the manager. Touchable pieces share one physics layer, and the
// manager receives the matching mask. The closing clip finds its target by the name "Modo", so
// that child's name and the clip's tracks must agree.
constexpr int kCapaTeclas = 5;

// Rests in "Espera", which has no clip, until the trigger "FinalEleccion" starts the state of the
// same name. No transition leads back, so the ending plays once per scene.
std::shared_ptr<const platform::AnimatorController> ControladorEleccion() {
  auto c = std::make_shared<platform::AnimatorController>("EleccionNivel");
  c->AddTrigger("FinalEleccion");
  // The chosen mode pops up, then the menu follows.
  auto fin = AnimationClip::Make(1.6f, false);
  // The scale overshoots to 1.2 at 0.3 s, settles at 1 by 0.5 s and then holds, leaving 1.1 s to
  // read the mark before the event on the clip's last instant.
  fin->Track("Modo", AnimatedProperty::ScaleX, AnimationCurve({{0, 0.3f}, {0.3f, 1.2f}, {0.5f, 1}, {1.6f, 1}}))
      .Track("Modo", AnimatedProperty::ScaleY, AnimationCurve({{0, 0.3f}, {0.3f, 1.2f}, {0.5f, 1}, {1.6f, 1}}))
      .Event(1.6f, "CargarEscena");
  c->AddState("Espera", nullptr).AddState("FinalEleccion", fin);
  c->AddTransition("Espera", "FinalEleccion").WhenTrigger("FinalEleccion");
  return c;
}

// The sorting layer is fixed to "HUD", so `orden` alone decides which of these texts lies in
// front.
Object& TextoLocal(Object& padre, const std::string& nombre, const std::string& clave, Vector3 pos, float tam,
                   platform::Color color, int orden) {
  Object& o = Hijo(padre, nombre, pos);
  Texto(o, clave, tam, color, "HUD", orden);
  o.AddComponent<Localizator>();
  return o;
}

}  // namespace

void EleccionNivelSceneBuilder::Build(platform::Scene& scene) {
  VoiceManagerTemplate::Create(scene);
  Object& raiz = scene.CreateObject("EleccionNivelManager");
  raiz.AddComponent<platform::Animator>(ControladorEleccion());
  auto& em = raiz.AddComponent<EleccionNivelManager>();
  // The layer is an index but the mask is a set of bits: layer 5 becomes 1 << 5 = 32.
  em._mascaraBotones = 1 << kCapaTeclas;

  CamaraPrincipal(scene, Palette::Sky(1), &raiz);

  Dibujo(Hijo(raiz, "Fondo", {0, 0, 5}), "inicio/fondo-edad", "Background", 0);
  Object& panel = Hijo(raiz, "Panel", {0, -0.2f, 2});
  // This uneven stretch, about 1.13 by 1.11, stays on the panel because the other pieces hang from
  // the root; children placed here would be distorted.
  panel.transform().SetLocalScale({12.4f / 11.f, 8.4f / 7.6f, 1});
  Dibujo(panel, "inicio/panel", "Middle", 0);

  // The question is said aloud as the scene opens, and again when it is tapped.
  Object& pregunta = TextoLocal(raiz, "Pregunta", "¿Cuántos años tienes?", {0, 3.1f, 0}, 0.7f, Palette::TextDark, 5);
  Caja(pregunta, {9, 1.3f}, kCapaTeclas);
  // Repeats the key of the visible text, so change both together or the voice and the writing will
  // differ.
  pregunta.AddComponent<Consigna>().Clave = "¿Cuántos años tienes?";

  // The typed age, the cursor while nothing is typed, and the word under them.
  Object& visor = Hijo(raiz, "Visor", {-3.0f, 0.9f, 0});
  Dibujo(visor, "inicio/visor", "HUD", 1);
  Object& texto = Hijo(visor, "TextoNumeroAnos", {0, 0, -0.1f});
  // Starts hidden while the cursor, at the same spot, starts shown.
  Texto(texto, "", 1.1f, Palette::TextDark, "HUD", 3).SetEnabled(false);
  Object& cursor = Hijo(visor, "IndicadorParpadeante", {0, 0, -0.1f});
  Texto(cursor, "|", 1.1f, Palette::Game(1), "HUD", 3);
  cursor.AddComponent<Parpadeo>();
  TextoLocal(visor, "TextoAnos", "años", {0, -1.3f, -0.1f}, 0.5f, Palette::TextDark, 3);

  // Confirm: the collider here, its picture on the child.
  Object& play = Hijo(raiz, "BotonPlayEdad", {-3.0f, -2.3f, -0.2f});
  // Collider and picture both start disabled, so the button can be neither seen nor hit until both
  // are enabled.
  Caja(play, {1.8f, 1.8f}, kCapaTeclas).SetEnabled(false);
  play.AddComponent<platform::TouchTarget>();  // the manager's ray finds the pad's keys
  Object& playSprite = Hijo(play, "BotonPlayEdadSprite");
  // Scaling the child enlarges the picture while the parent's touch box stays 1.8 units square.
  playSprite.transform().SetLocalScale({1.3f, 1.3f, 1});
  Dibujo(playSprite, "gameplay/botones/ok", "HUD", 10).SetEnabled(false);

  Object& atras = Hijo(raiz, "BotonAtrasEdad", {-5.6f, 3.9f, -0.2f});
  Caja(atras, {1.4f, 1.4f}, kCapaTeclas);
  atras.AddComponent<platform::TouchTarget>();
  Dibujo(atras, "gameplay/botones/atras", "HUD", 10);

  // The pad: 1 to 9 in three rows, then delete and 0.
  auto tecla = [&](const std::string& nombre, const std::string& picture, const std::string& cifra, Vector3 pos) {
    Object& t = Hijo(raiz, nombre, pos);
    Caja(t, {1.5f, 1.5f}, kCapaTeclas);
    t.AddComponent<platform::TouchTarget>();
    Dibujo(t, picture, "HUD", 10);
    // An empty `cifra` makes a key without a label, as for delete; otherwise the digit sits one
    // order above the key's picture.
    if (!cifra.empty()) Texto(Hijo(t, "Cifra", {0, 0, -0.1f}), cifra, 0.9f, Palette::TextDark, "HUD", 11);
  };
  const float x0 = 1.3f, paso = 1.75f, y0 = 1.9f;
  for (int d = 1; d <= 9; ++d) {
    // For d = 6, fila is 1 and col is 2, giving x = 1.3 + 3.5 = 4.8 and y = 1.9 - 1.75 = 0.15.
    // Keys 1.5 wide at steps of 1.75 keep 0.25 between their touch boxes.
    const int fila = (d - 1) / 3, col = (d - 1) % 3;
    tecla("Numero" + std::to_string(d), "inicio/tecla", std::to_string(d),
          {x0 + paso * static_cast<float>(col), y0 - paso * static_cast<float>(fila), -0.2f});
  }
  // The fourth row lies at y = 1.9 - 5.25 = -3.35; its third column, x = 4.8, is left free for the
  // mode mark.
  tecla("BotonBorrarEdad", "inicio/borrar", "", {x0, y0 - 3 * paso, -0.2f});
  tecla("Numero0", "inicio/tecla", "0", {x0 + paso, y0 - 3 * paso, -0.2f});

  // The mode marks the end clip shows.
  Object& modo = Hijo(raiz, "Modo", {x0 + 2 * paso, y0 - 3 * paso, -0.3f});
  // Both marks overlap at the centre of "Modo", so only one should be active at a time; scaling
  // their parent animates whichever is shown.
  Object& facil = TextoLocal(modo, "SeleccionadoFacil", "Modo\nFácil", {}, 0.45f, Palette::Good, 12);
  Object& normal = TextoLocal(modo, "SeleccionadoDificil", "Modo\nNormal", {}, 0.45f, Palette::Game(5), 12);
  facil.SetActive(false);
  normal.SetActive(false);
  em.SeleccionadoFacil = &facil;
  em.SeleccionadoDificil = &normal;
}

}  // namespace kelvora
