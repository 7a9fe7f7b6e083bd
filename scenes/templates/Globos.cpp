// SPDX-License-Identifier: GPL-3.0-or-later
#include "scenes/templates/Globos.h"

#include <memory>
#include <string>

#include "gameplay/GloboScript.h"
#include "platform/physics/CircleCollider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/ParticleEffect.h"
#include "platform/scene/Object.h"
#include "scenes/templates/Animacion.h"
#include "scenes/templates/Particulas.h"
#include "scenes/templates/Piezas.h"

namespace kelvora::plantillas {
namespace {

// Whole: a gentle sway. Popped: the skin vanishes in a blink; a star balloon's star grows,
// spins and fades as it is won.
std::shared_ptr<const platform::AnimatorController> ControladorGlobo() {
  // Built on the first call and then shared by every balloon; it is const, so no balloon can alter
  // it for the rest.
  static const auto c = [] {
    auto ctl = std::make_shared<platform::AnimatorController>("Globo");
    ctl->AddTrigger("ExplosionGlobo").AddTrigger("ExplosionGloboEstrella");
    auto vuelo = AnimationClip::Make(2.4f, true);
    // An empty path means the object with the Animator itself. The curve ends at -6, where it
    // began, so the loop has no jump.
    vuelo->Track("", AnimatedProperty::RotationZ, AnimationCurve({{0, -6}, {1.2f, 6}, {2.4f, -6}}));
    // Builds both popping clips. The shines are objects of their own, so they get tracks that
    // switch them off from the first frame.
    auto pop = [](bool estrella) {
      auto clip = AnimationClip::Make(0.8f, false);
      clip->Track("", AnimatedProperty::Alpha, AnimationCurve({{0, 1}, {0.06f, 0}, {0.8f, 0}}))
          .Track("brillo1", AnimatedProperty::Active, AnimationCurve::Steps({{0, 0}}))
          .Track("brillo2", AnimatedProperty::Active, AnimationCurve::Steps({{0, 0}}));
      // The clip never activates the star, which the template creates inactive; until something
      // does, these tracks show nothing. It stays opaque up to 0.5 s and fades by 0.8 s.
      if (estrella)
        clip->Track("Estrella", AnimatedProperty::ScaleX, AnimationCurve({{0, 0.5f}, {0.3f, 1.3f}, {0.8f, 1.6f}}))
            .Track("Estrella", AnimatedProperty::ScaleY, AnimationCurve({{0, 0.5f}, {0.3f, 1.3f}, {0.8f, 1.6f}}))
            .Track("Estrella", AnimatedProperty::RotationZ, AnimationCurve::Linear(0, 0, 0.8f, 200))
            .Track("Estrella", AnimatedProperty::Alpha, AnimationCurve({{0, 1}, {0.5f, 1}, {0.8f, 0}}));
      return clip;
    };
    // No transition leads back to "Volar", so a popped balloon does not become whole again.
    ctl->AddState("Volar", vuelo).AddState("Explotar", pop(false)).AddState("ExplotarEstrella", pop(true));
    ctl->AddAnyStateTransition("Explotar").WhenTrigger("ExplosionGlobo");
    ctl->AddAnyStateTransition("ExplotarEstrella").WhenTrigger("ExplosionGloboEstrella");
    return std::shared_ptr<const platform::AnimatorController>(ctl);
  }();
  return c;
}

}  // namespace

// The shape is captured by value because the builder runs after this function has returned. Only
// shape 1 is stretched; any other number gives the round one.
platform::Template Globo(int forma) {
  return {"Globo" + std::to_string(forma), [forma](Object& root) {
            if (forma == 1) root.transform().SetLocalScale({0.9f, 1.1f, 1});
            // Orders 300 to 303 stack skin, shines and star, and the burst at 400 covers them all.
            Dibujo(root, "gameplay/globo", "UI", 300);
            Dibujo(Hijo(root, "brillo1", {-0.22f, 0.38f, 0}), "gameplay/globo-brillo-1", "UI", 301);
            Dibujo(Hijo(root, "brillo2", {-0.1f, 0.58f, 0}), "gameplay/globo-brillo-2", "UI", 302);
            Object& estrella = Hijo(root, "Estrella", {0, 0.2f, 0});
            estrella.transform().SetLocalScale({0.55f, 0.55f, 1});
            Dibujo(estrella, "gameplay/estrella", "UI", 303);
            estrella.SetActive(false);
            root.SetLayer(kCapaGlobos);
            auto& toque = root.AddComponent<platform::CircleCollider>();
            toque.SetRadius(0.6f);
            // The same centre as the star and the burst, so touch and effects agree.
            toque.SetOffset({0, 0.2f});
            toque.SetTrigger(true);
            // The shower lowers this by 4 to 10 so balloons rise; the air keeps them slow
            // enough for a small finger.
            auto& rb = root.AddComponent<platform::Rigidbody>();
            rb.SetGravityScale(1);
            rb.SetLinearDrag(14);
            // The sway clip writes this object's rotation; physics must not turn it as well.
            rb.SetFreezeRotation(true);
            Object& fxObj = Hijo(root, "FX_Globo", {0, 0.2f, 0});
            Emisor(fxObj, "gameplay/fx/chispa", particulas::Globo(), "UI", 400);
            // Goes on the root, since the clips look for "brillo1", "brillo2" and "Estrella"
            // directly below it.
            root.AddComponent<platform::Animator>(ControladorGlobo());
            auto& g = root.AddComponent<GloboScript>();
            g.FX_Globo = &fxObj;
            g.Estrella = &estrella;
          }};
}

}  // namespace kelvora::plantillas
