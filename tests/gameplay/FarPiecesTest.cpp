// SPDX-License-Identifier: GPL-3.0-or-later
// A long level's pieces far ahead of the view sleep until they come near: played by the bot, the
// level goes frame for frame as it does with nothing asleep (the same pieces shown, caught, missed
// and drawn, the same points and life), and the sleepers do wake and get caught.
#include <charconv>
#include <set>
#include <string>
#include <vector>

#include "gameplay/HorizonteNivel.h"
#include "gameplay/PajaroController.h"
#include "gameplay/Peligro.h"
#include "platform/render/RenderSystem.h"
#include "tests/gameplay/GameplayFixture.h"

namespace kelvora::testing {
namespace {

using platform::Object;

void Numero(std::string& out, float v) {
  char buf[32];
  auto r = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::hex);  // every bit of it
  out.append(buf, r.ptr);
  out += ' ';
}

class FarPieces : public GameplayTest {
protected:
  struct Partida {
    std::vector<std::string> fotos;  // one line every few frames
    int dormidosAlEmpezar = 0;
    int dormidosAlFinal = 0;
    bool dormidaAtrapada = false;  // a piece that slept at the start was caught later
    int puntos = 0;
  };

  /// The shipped level "6-4" played by the bot for `frames` frames; `horizonte` is the world x
  /// beyond which pieces sleep (huge: nothing ever sleeps).
  Partida Jugada(float horizonte, int frames) {
    TearDown();
    SetUp();  // a fresh engine and the same seed
    EnableAutoplay(*engine_);
    LevelRunOptions o;
    o.level = "6-4";
    o.mode = 0;
    std::string error;
    EXPECT_TRUE(StartLevel(*engine_, o, kDt, &error)) << error;
    lm_ = LevelManager::Instance();
    Object* formas = Object::Find("Formas");
    EXPECT_NE(formas, nullptr);
    if (!formas || !lm_) return {};
    HorizonteNivel& h = formas->AddComponent<HorizonteNivel>();
    h.Horizonte = horizonte;
    Pasos(1);  // the layout
    Partida p;
    p.dormidosAlEmpezar = h.dormidos();
    std::set<const ShapeController*> dormidas;
    for (auto& obj : engine_->activeScene().objects())
      if (auto* s = obj->GetComponent<ShapeController>(); s && obj->dormantInHierarchy()) dormidas.insert(s);
    auto* render = engine_->GetSystem<platform::RenderSystem>();
    for (int f = 0; f < frames; ++f) {
      Pasos(1);
      for (const ShapeController* s : dormidas) p.dormidaAtrapada = p.dormidaAtrapada || s->volando();
      if (f % 6) continue;
      std::string foto;
      const ReglasNivel& r = lm().Reglas();
      for (int v : {r.puntuacion(), r.estrellas(), r.penalizaciones(), render->drawnLastFrame()})
        foto += std::to_string(v) + ' ';
      Numero(foto, r.vida());
      for (auto& obj : engine_->activeScene().objects()) {
        const auto* s = obj->GetComponent<ShapeController>();
        if (!s && !obj->GetComponent<Peligro>() && !obj->GetComponent<PajaroController>() &&
            !obj->GetComponent<PlayerController>())
          continue;
        const platform::Vector3 at = obj->transform().position();
        Numero(foto, at.x);
        Numero(foto, at.y);
        Numero(foto, obj->transform().localScale().x);
        if (s) foto += std::string(s->visible() ? "v" : "-") + (s->volando() ? "f" : "-") + (s->cayendo() ? "c" : "-") +
                       (s->colliderActivo() ? "k " : "- ");
      }
      p.fotos.push_back(std::move(foto));
    }
    p.dormidosAlFinal = h.dormidos();
    p.puntos = lm().Reglas().puntuacion();
    return p;
  }
};

TEST_F(FarPieces, ALevelWithItsFarPiecesAsleepPlaysFrameForFrameAsOneWithNoneAsleep) {
  constexpr int kFrames = 1500;  // 25 s: the pieces laid out up to some 150 units ahead come by
  const Partida despierta = Jugada(1e9f, kFrames);
  const Partida dormida = Jugada(HorizonteNivel{}.Horizonte, kFrames);

  EXPECT_EQ(despierta.dormidosAlEmpezar, 0);
  EXPECT_GT(dormida.dormidosAlEmpezar, 20) << "most of the level sleeps at first";
  EXPECT_LT(dormida.dormidosAlFinal, dormida.dormidosAlEmpezar - 10) << "and what came near woke";
  EXPECT_TRUE(dormida.dormidaAtrapada) << "a piece that slept was caught";
  EXPECT_GT(dormida.puntos, 0);
  ASSERT_EQ(dormida.fotos.size(), despierta.fotos.size());
  for (std::size_t i = 0; i < dormida.fotos.size(); ++i)
    ASSERT_EQ(dormida.fotos[i], despierta.fotos[i]) << "frame " << i * 6 + 1;
}

}  // namespace
}  // namespace kelvora::testing
