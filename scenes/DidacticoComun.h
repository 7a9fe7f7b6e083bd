// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Pieces shared by the didactic zone's scenes: camera, calm background, back button, titles,
// buttons and the small clips their animators are made of.
#include <memory>
#include <string>

#include "platform/anim/AnimationClip.h"
#include "platform/math/Color.h"
#include "platform/math/Vector2.h"
#include "platform/scene/EngineClasses.h"

namespace kelvora {
class Localizator;
}

namespace kelvora::zona_escena {

/// Contact layer of every touchable object of the zone (it meets nothing).
inline constexpr int kCapaToque = 5;

/// Camera of size 5 at the origin; switches off contacts of the touch layer.
platform::Object& Camara(platform::Scene& scene, platform::Color fondo);
/// Sky `cielo` (1..6) and two clouds under "Fondos"; every picture of it can be tinted.
platform::Object& Fondo(platform::Scene& scene, int cielo);
/// The back button "BotonAtras", kept near the top-left corner of any screen.
platform::Object& BotonAtras(platform::Object& padre);
/// A localized title under `padre`: object `nombre` (what animations and anchors move) holds the
/// text "Texto", kept within `anchoMaximo` units in any language: on a second line when
/// `altoMaximo` has the height for one, and only then smaller.
Localizator& Titulo(platform::Object& padre, const std::string& nombre, const std::string& clave,
                    platform::Vector3 pos, float tamanno, float anchoMaximo, float altoMaximo = 0);
/// The object a title was made under the name of (its text's parent).
platform::Object& Marco(Localizator& titulo);

/// The instruction `titulo` shows is said aloud when it appears and again when its frame, `tamanno`
/// world units across, is tapped.
platform::Object& Hablada(platform::Object& marco, const std::string& clave, platform::Vector2 tamanno);
/// Keeps `o` `arriba` units below the top of the view (and, when `izquierda` > 0, that far
/// from the left edge); with `arriba` < 0, -`arriba` units above the bottom.
void AlBorde(platform::Object& o, float arriba, float izquierda = 0);
/// A touch box on the zone's layer.
void Toque(platform::Object& o, platform::Vector2 tamanno);

/// Adds scale tracks on `path`: from 0, overshooting, to `escala`, between `t0` and `t0` + 0.4.
void Aparecer(platform::AnimationClip& clip, const std::string& path, float t0, float escala = 1);
/// Adds scale tracks on `path`: from 1 to 0 between `t0` and `t0` + `dur`.
void Desaparecer(platform::AnimationClip& clip, const std::string& path, float t0, float dur);
/// The closing clip: "Contenido" shrinks away, then `operacion` is called.
std::shared_ptr<platform::AnimationClip> Cierre(const std::string& operacion, float dur = 0.5f);

}  // namespace kelvora::zona_escena

namespace kelvora::zona_escena {
/// A burst of sparkles under `padre` that plays when asked (or at once when `enBucle`).
platform::Object& Chispas(platform::Object& padre, const std::string& nombre, platform::Vector3 pos, bool enBucle);
/// "Contenido/Bravo": the praise shown at the end of an exercise (off until the end plays).
platform::Object& Bravo(platform::Object& contenido);
/// Adds the end's praise to a clip: it pops in at `t0`.
void MostrarBravo(platform::AnimationClip& clip, float t0);
/// Puts the voice manager of a scene that speaks.
void Voz(platform::Scene& scene);
}  // namespace kelvora::zona_escena
