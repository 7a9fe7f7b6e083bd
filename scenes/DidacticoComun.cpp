// SPDX-License-Identifier: GPL-3.0-or-later
#include "scenes/DidacticoComun.h"

#include <algorithm>

#include "language/Consigna.h"
#include "language/Localizator.h"
#include "platform/anim/AnimationCurve.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Physics2D.h"
#include "platform/render/Camera.h"
#include "platform/render/Palette.h"
#include "platform/render/TextMesh.h"
#include "platform/scene/Object.h"
#include "platform/scene/Scene.h"
#include "scenes/templates/Particulas.h"
#include "scenes/templates/Piezas.h"
#include "zone/AjusteTexto.h"
#include "zone/AnclaPantalla.h"
#include "zone/BotonDidacticoAtras.h"

namespace kelvora::zona_escena {
using namespace plantillas;

Object& Camara(platform::Scene& scene, platform::Color fondo) {
  // Turns off collisions between the touch layer and all 32 layers, itself included, so touch
  // boxes never push each other or anything else. The setting belongs to the physics as a whole,
  // not to this scene.
  for (int a = 0; a < 32; ++a) platform::Physics2D::SetLayerCollision(kCapaToque, a, false);
  return CamaraPrincipal(scene, fondo).gameObject();
}

Object& Fondo(platform::Scene& scene, int cielo) {
  Object& fondos = scene.CreateObject("Fondos");
  // The sky is the camera's colour; a tint of the scene reaches it through the clouds and sun.
  (void)cielo;
  Object& sol = Hijo(fondos, "Sol", {5.5f, 3.4f, 4});
  Dibujo(sol, "zone/sol", "Background", 0);
  // The sun is tied to the top right corner, 1.5 units from each edge, whatever the screen's
  // shape; the clouds keep fixed places.
  auto& ancla = sol.AddComponent<AnclaPantalla>();
  ancla.Horizontal = AnclaPantalla::Borde::Derecha;
  ancla.DistanciaX = 1.5f;
  ancla.Vertical = AnclaPantalla::Borde::Arriba;
  ancla.DistanciaY = 1.5f;
  Dibujo(Hijo(fondos, "Nube1", {-6.5f, 3.6f, 4}), "gameplay/fondos/nube-1", "Background", 1, platform::Color(1, 1, 1, 0.85f));
  Dibujo(Hijo(fondos, "Nube2", {6.8f, 2.4f, 4}), "gameplay/fondos/nube-2", "Background", 1, platform::Color(1, 1, 1, 0.85f));
  return fondos;
}

// The sign of arriba chooses the edge: 0.9 is 0.9 units from the top, -0.55 is 0.55 from the
// bottom, and 0 counts as the top. Without a positive izquierda the horizontal setting is left as
// it was.
void AlBorde(Object& o, float arriba, float izquierda) {
  auto& a = o.AddComponent<AnclaPantalla>();
  a.Vertical = arriba >= 0 ? AnclaPantalla::Borde::Arriba : AnclaPantalla::Borde::Abajo;
  a.DistanciaY = arriba >= 0 ? arriba : -arriba;
  if (izquierda > 0) {
    a.Horizontal = AnclaPantalla::Borde::Izquierda;
    a.DistanciaX = izquierda;
  }
}

void Toque(Object& o, platform::Vector2 tamanno) { Caja(o, tamanno, kCapaToque); }

Object& BotonAtras(Object& padre) {
  // In front of the content at z -1. The position given is only a start, as AlBorde then ties the
  // button to the top left corner.
  Object& b = Hijo(padre, "BotonAtras", {-8.1f, 4.1f, -1});
  Toque(b, {1.4f, 1.4f});
  Dibujo(b, "gameplay/botones/atras", "HUD", 50);
  b.AddComponent<BotonDidacticoAtras>();
  AlBorde(b, 0.9f, 0.9f);
  return b;
}

// Builds two levels: the outer object has the name and position, and can be scaled or anchored,
// while the inner "Texto" holds the text and its size limits. It returns the inner Localizator;
// use Marco to get the outer object.
Localizator& Titulo(Object& padre, const std::string& nombre, const std::string& clave, platform::Vector3 pos,
                    float tamanno, float anchoMaximo, float altoMaximo) {
  Object& o = Hijo(padre, nombre, pos);
  Object& texto = Hijo(o, "Texto");
  Texto(texto, clave, tamanno, platform::Palette::TextDark, "HUD", 40);
  auto& ajuste = texto.AddComponent<AjusteTexto>();
  ajuste.AnchoMaximo = anchoMaximo;
  ajuste.AltoMaximo = altoMaximo;
  return texto.AddComponent<Localizator>();
}

Object& Hablada(Object& marco, const std::string& clave, platform::Vector2 tamanno) {
  // At least 1.1 units high: above 4.5 % of the width of a 20:9 screen.
  Toque(marco, {tamanno.x, std::max(tamanno.y, 1.1f)});
  // The key is the one whose text is shown, passed again by the caller, so the two must be kept
  // equal. Returning marco lets AlBorde wrap the call.
  marco.AddComponent<Consigna>().Clave = clave;
  return marco;
}

Object& Marco(Localizator& titulo) {
  // A title without a parent is its own frame.
  platform::Transform* t = titulo.transform().parent();
  return t ? t->gameObject() : titulo.gameObject();
}

// Pops an object in: hidden until t0, 10 % too large at t0 + 0.28, settled at t0 + 0.4. With t0 =
// 0.3 and escala = 1 that is 1.1 at 0.58 s and 1 at 0.7 s. A t0 of 0 has its own curve, which
// avoids two keys at time 0. The clip must last at least t0 + 0.4.
void Aparecer(AnimationClip& clip, const std::string& path, float t0, float escala) {
  const AnimationCurve c = t0 > 0 ? AnimationCurve({{0, 0}, {t0, 0}, {t0 + 0.28f, 1.1f * escala}, {t0 + 0.4f, escala}})
                                  : AnimationCurve({{0, 0}, {0.28f, 1.1f * escala}, {0.4f, escala}});
  clip.Track(path, AnimatedProperty::ScaleX, c).Track(path, AnimatedProperty::ScaleY, c);
}

// Swells to 1.08 during the first 30 % of dur and then shrinks to nothing. It starts from scale 1,
// so it suits objects that are at that scale.
void Desaparecer(AnimationClip& clip, const std::string& path, float t0, float dur) {
  const AnimationCurve c({{t0, 1}, {t0 + dur * 0.3f, 1.08f}, {t0 + dur, 0}});
  clip.Track(path, AnimatedProperty::ScaleX, c).Track(path, AnimatedProperty::ScaleY, c);
}

// The content is gone at 90 % of the clip and the event named by operacion fires at its end, so
// the scene changes on an empty screen. The animator's object needs a child called "Contenido".
std::shared_ptr<AnimationClip> Cierre(const std::string& operacion, float dur) {
  auto clip = AnimationClip::Make(dur, false);
  Desaparecer(*clip, "Contenido", 0, dur * 0.9f);
  clip->Event(dur, operacion);
  return clip;
}

}  // namespace kelvora::zona_escena

#include "platform/render/ParticleEffect.h"
#include "scenes/VoiceManagerTemplate.h"

namespace kelvora::zona_escena {

// The emitter starts with its object active; callers that want the sparks later switch the
// returned object off and let a clip turn it on.
platform::Object& Chispas(platform::Object& padre, const std::string& nombre, platform::Vector3 pos, bool enBucle) {
  Object& o = Hijo(padre, nombre, pos);
  Emisor(o, "gameplay/fx/chispa", particulas::Acierto(enBucle), "FX", 60);
  return o;
}

platform::Object& Bravo(platform::Object& contenido) {
  Object& o = Hijo(contenido, "Bravo", {0, 0, -2});
  // A sign with the height for two lines: the longer translations take them.
  Object& cartel = Hijo(o, "Cartel");
  cartel.transform().SetLocalScale({1.1f, 1.3f, 1});
  Dibujo(cartel, "zone/cartel", "UI", 0);
  // Slightly in front of the sign and above it in order; both are children of "Bravo", so they pop
  // in as one.
  Object& texto = Hijo(o, "Texto", {0, 0, -0.1f});
  auto& t = Texto(texto, "¡Lo has conseguido!", 1.1f, platform::Palette::Game(5), "UI", 5);
  t.SetBottomColor(platform::Palette::Game(1));
  auto& ajuste = texto.AddComponent<AjusteTexto>();
  ajuste.AnchoMaximo = 8.6f;
  ajuste.AltoMaximo = 2.5f;
  texto.AddComponent<Localizator>();
  // Hidden until a clip prepared with MostrarBravo switches it on.
  o.SetActive(false);
  return o;
}

// Expects the object made by Bravo under "Contenido". With t0 = 0.9 the sign turns on at 0.9 s
// with no size, reaches 1.15 at 1.2 s and rests at 1 from 1.35 s. t0 must be above 0, or the first
// two keys would share a time.
void MostrarBravo(AnimationClip& clip, float t0) {
  clip.Track("Contenido/Bravo", AnimatedProperty::Active, AnimationCurve::Steps({{0, 0}, {t0, 1}}));
  const AnimationCurve c({{0, 0}, {t0, 0}, {t0 + 0.3f, 1.15f}, {t0 + 0.45f, 1}});
  clip.Track("Contenido/Bravo", AnimatedProperty::ScaleX, c).Track("Contenido/Bravo", AnimatedProperty::ScaleY, c);
}

void Voz(platform::Scene& scene) { VoiceManagerTemplate::Create(scene); }

}  // namespace kelvora::zona_escena
