// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Small building blocks shared by the scene templates: a child object, an interface rectangle, a
// picture, a trigger box, a text. They only assemble objects; behaviour lives in the components.
#include <string>

#include "gameplay/CapasNivel.h"
#include "platform/math/Color.h"
#include "platform/math/Vector2.h"

namespace kelvora::platform {
enum class AnimatedProperty;
class AnimationClip;
class AnimationCurve;
struct AnimationEvent;
class Animator;
class AnimatorController;
class BoxCollider;
class Camera;
class Object;
class Scene;
class SpriteRenderer;
class TextMesh;
namespace Palette {}
}  // namespace kelvora::platform

namespace kelvora::plantillas {

// The engine's names every scene builder writes with, short: `using namespace plantillas` brings
// them in with the building blocks.
using platform::AnimatedProperty;
using platform::AnimationClip;
using platform::AnimationCurve;
using platform::AnimationEvent;
using platform::Animator;
using platform::AnimatorController;
using platform::Color;
using platform::Object;
using platform::Scene;
using platform::SpriteRenderer;
using platform::Vector2;
using platform::Vector3;
namespace Palette = platform::Palette;

/// The HUD's band along the top edge of the view, in world units; the top edge is never lower
/// than 5 (the reference view, and every wider one), so the play area ends at kTechoJuego.
inline constexpr float kBandaHUD = 1.6f;
inline constexpr float kTechoJuego = 5.f - kBandaHUD;

platform::Object& Hijo(platform::Object& padre, std::string nombre, platform::Vector3 posicion = {});
/// An interface rectangle under `padre`: `tamanno` at `posicion` from its anchor point, which is
/// also its pivot (the parent's centre unless given).
platform::Object& PiezaUI(platform::Object& padre, std::string nombre, platform::Vector2 posicion,
                          platform::Vector2 tamanno, platform::Vector2 ancla = {0.5f, 0.5f});
/// The scene's "Main Camera" (tagged so): it looks at the world from `lugar` (z −10, under
/// `padre` when one is given), shows at least `alto` × 2 units of height and `fondo` where nothing
/// is drawn. Every scene sets its camera up this way.
platform::Camera& CamaraPrincipal(platform::Scene& scene, platform::Color fondo, platform::Object* padre = nullptr,
                                  platform::Vector3 lugar = {0, 0, -10}, float alto = 5);
platform::SpriteRenderer& Dibujo(platform::Object& o, const std::string& picture, const std::string& capa,
                                 int orden, platform::Color tinte = platform::Color::White());
platform::BoxCollider& Caja(platform::Object& o, platform::Vector2 tamanno, int capa, bool trigger = true);
platform::TextMesh& Texto(platform::Object& o, const std::string& texto, float tamanno, platform::Color color,
                          const std::string& capa, int orden);

}  // namespace kelvora::plantillas
