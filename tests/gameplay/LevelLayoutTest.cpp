// SPDX-License-Identifier: GPL-3.0-or-later
// The level scene on every screen shape a child may hold: the touch targets, the HUD, the end
// screen and the balloons, looked at through the built scene.
#include <map>

#include <nlohmann/json.hpp>

#include "gameplay/BonusCounter.h"
#include "gameplay/CapasNivel.h"
#include "gameplay/ContornoTexto.h"
#include "gameplay/FeedbackTexto.h"
#include "gameplay/GloboScript.h"
#include "gameplay/GlobosManager.h"
#include "gameplay/ShapeController.h"
#include "gameplay/TextoEnCaja.h"
#include "language/LocalizationManager.h"
#include "language/Localizator.h"
#include "platform/anim/Animator.h"
#include "platform/physics/Physics2D.h"
#include "platform/render/Palette.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/render/TextMesh.h"
#include "platform/ui/TouchAreas.h"
#include "scenes/templates/Piezas.h"
#include "tests/gameplay/GameplayFixture.h"

namespace kelvora::testing {
namespace {

using platform::Object;
using platform::SpriteRenderer;

// Builds the level scene for a given screen and measures what it would show: touch areas in
// pixels, picture bounds in world units, text blocks against their boxes, colour contrast and
// drawing order. Tests that need a special screen throw away the engine made by
// GameplayTest::SetUp and install one whose NullBackend has the wanted size; this has to happen
// before Jugar loads the level. After that, they move the level on with Pasos, Segundos or Hasta
// and read the scene's objects by name. Loops over found objects are often paired with a minimum
// count, so that an empty scene can't pass.
struct Pantalla {
  float w, h;
};

// Gives "1024x768" for {1024, 768}. The casts to int matter because std::to_string on a float
// would write "1024.000000", and gtest allows no dot in a parameterized test's name.
std::string Nombre(const Pantalla& p) {
  return std::to_string(static_cast<int>(p.w)) + "x" + std::to_string(static_cast<int>(p.h));
}

// Runs its test once for each screen size listed in the instantiation below.
class Disposicion : public GameplayTest, public ::testing::WithParamInterface<Pantalla> {
protected:
  // The engine draws to a screen of the size under test (the drawing sets the screen size).
  void SetUp() override {
    GameplayTest::SetUp();
    // Destroys the first engine before the next one is built; assigning straight away would
    // construct the new one while the old one still lived.
    engine_.reset();
    engine_ = std::make_unique<platform::Engine>();
    InstallEngineSystems(*engine_, std::make_unique<platform::NullBackend>(static_cast<int>(GetParam().w), static_cast<int>(GetParam().h)), true);
    // The scenes were registered on the engine just destroyed, so the new one needs them again
    // before a level can load.
    RegisterGameScenes(*engine_);
  }

  /// Every touch area now: none overlaps another or sits closer than a small gap, and each is
  /// at least 4.5 % of the screen's width across. Balloons may drift over one another (a tap
  /// pops the one in front), never over a button.
  void ComprobarToques(const std::string& momento, const std::vector<std::string>& esperados) {
    SCOPED_TRACE(momento + " at " + Nombre(GetParam()));
    std::vector<platform::TouchArea> areas = platform::CollectTouchAreas();
    const float ancho = GetParam().w;
    // A search from the end limited to position 0 can match only at the start of the name, so this
    // tests for the prefix "Globo".
    auto globo = [](const platform::TouchArea& a) { return a.name.rfind("Globo", 0) == 0; };
    for (const std::string& n : esperados)
      EXPECT_TRUE(std::any_of(areas.begin(), areas.end(), [&](auto& a) { return a.name == n; })) << n << " missing";
    for (std::size_t i = 0; i < areas.size(); ++i) {
      const auto& a = areas[i];
      // True when the area comes within half a pixel of a screen edge, which means that part of it
      // may be cut off and its measured size is not its full size.
      const bool cortada = a.x <= 0.5f || a.y <= 0.5f || a.x + a.w >= ancho - 0.5f || a.y + a.h >= GetParam().h - 0.5f;
      if (!cortada || !globo(a)) {  // a balloon rising in from the bottom edge is cut by it
        // Both sides are measured against the screen's width, not its height: on a 1280 x 720
        // screen each must reach 57.6 pixels.
        EXPECT_GE(a.w, 0.045f * ancho) << a.name;
        EXPECT_GE(a.h, 0.045f * ancho) << a.name;
      }
      // Starting at i + 1 compares each pair once and never an area with itself.
      for (std::size_t j = i + 1; j < areas.size(); ++j) {
        if (globo(a) && globo(areas[j])) continue;
        // The least gap also follows the width: 6.4 pixels at 1280, 12 at 2400.
        EXPECT_FALSE(platform::TouchAreasTooClose(a, areas[j], 0.005f * ancho))
            << a.name << " and " << areas[j].name << " touch or overlap";
      }
    }
  }

  /// Every picture shown by the HUD lies wholly on screen.
  void ComprobarHUD(const std::string& momento) {
    SCOPED_TRACE(momento + " at " + Nombre(GetParam()));
    // The view in world units, the same space as worldBounds, so the two can be compared directly.
    const platform::Rect vista = platform::Camera::Main()->viewRect();
    int vistos = 0;
    for (const char* raiz : {"HUD", "Medidores"}) {
      Object* o = Object::Find(raiz);
      ASSERT_NE(o, nullptr) << raiz;
      for (SpriteRenderer* sr : o->GetComponentsInChildren<SpriteRenderer>()) {
        // Renderers that are switched off or have no picture draw nothing, so their bounds don't
        // matter.
        if (!sr->enabled() || !sr->picture()) continue;
        const platform::Rect r = sr->worldBounds();
        ++vistos;
        EXPECT_TRUE(r.min.x >= vista.min.x - 1e-3f && r.max.x <= vista.max.x + 1e-3f && r.min.y >= vista.min.y - 1e-3f &&
                    r.max.y <= vista.max.y + 1e-3f)
            << sr->gameObject().name() << " [" << r.min.x << ", " << r.max.x << "] x [" << r.min.y << ", " << r.max.y
            << "] leaves the view";
        // The HUD's band: nothing of it reaches down into the play area.
        EXPECT_GE(r.min.y, std::string(raiz) == "HUD" ? vista.max.y - plantillas::kBandaHUD - 1e-3f : -3.6f)
            << sr->gameObject().name();
      }
    }
    // Without a minimum, a HUD with nothing showing would pass the loop above unnoticed.
    EXPECT_GT(vistos, 8);
  }
};

TEST_P(Disposicion, TouchTargetsAndHudFitEveryScreenThroughPlayPauseAndTheEnd) {
  Jugar({Entrada("Igual", "Igual", 1, 1)}, 200);
  Segundos(4);  // the opening is over
  ComprobarToques("play", {"BotonAtras", "BotonRepetir", "BotonPausa"});
  ComprobarHUD("play");
  ASSERT_EQ(platform::Camera::Main()->aspect(), GetParam().w / GetParam().h);

  lm().Pausar(true);
  Segundos(0.3f);
  ASSERT_TRUE(lm().JuegoEnPausa());
  ASSERT_FALSE(lm().Pausando());
  ComprobarToques("pause", {"BotonAtras", "BotonContinuar", "BotonRepetir"});
  lm().Pausar(false);
  Pasos(2);
  // The hero's head stays under the HUD, held at the top.
  Dedo({-6, 4.9f, 0}, true);
  for (int i = 0; i < 240; ++i) {
    Dedo({-6, 4.9f, 0}, false);
    Pasos(1);
  }
  Soltar({-6, 4.9f, 0});
  Pasos(1);
  const float techo = platform::Camera::Main()->viewRect().max.y - plantillas::kBandaHUD;
  for (SpriteRenderer* sr : Heroe()->gameObject().GetComponentsInChildren<SpriteRenderer>())
    EXPECT_LE(sr->worldBounds().max.y, techo + 0.05f) << "the hero flies into the HUD";


  ASSERT_TRUE(Hasta([&] { return lm().Reglas().juegoFinalizado(); }, 30));
  Segundos(3);
  ASSERT_NE(Object::Find("PantallaFin"), nullptr);
  for (int i = 0; i < 8; ++i) {  // the balloons rise through the screen
    ComprobarToques("end, balloons rising " + std::to_string(i), {"BotonMenu"});
    Segundos(0.5f);
  }
}

// Covers the shapes 4:3, 16:9 and 20:9; the lambda names each case by its size, so a failure shows
// which screen it came from.
INSTANTIATE_TEST_SUITE_P(Pantallas, Disposicion,
                         ::testing::Values(Pantalla{1024, 768}, Pantalla{1280, 720}, Pantalla{2400, 1080}),
                         [](const auto& caso) { return Nombre(caso.param); });

// ---------------------------------------------------------------- the widest screen

class VistaMasAncha : public GameplayTest {
protected:
  // Swaps the engine as Disposicion does, but for one fixed size, 2520 x 1080.
  void SetUp() override {
    GameplayTest::SetUp();
    engine_.reset();
    engine_ = std::make_unique<platform::Engine>();
    InstallEngineSystems(*engine_, std::make_unique<platform::NullBackend>(2520, 1080), true);  // 21:9
    RegisterGameScenes(*engine_);
    engine_->RegisterScene("Menu", [](platform::Scene&) {});
  }
  // Joins the bounds of a piece's pictures into one box. The box starts inside out, at 1e9 and
  // -1e9, so the first picture sets both corners. It tests for a picture but not for enabled(), so
  // a hidden piece can still have a box.
  static platform::Rect Caja(const ShapeController& s) {
    platform::Rect r{{1e9f, 1e9f}, {-1e9f, -1e9f}};
    for (SpriteRenderer* sr : s.gameObject().GetComponentsInChildren<SpriteRenderer>()) {
      if (!sr->picture()) continue;
      const platform::Rect b = sr->worldBounds();
      r.min.x = std::min(r.min.x, b.min.x), r.min.y = std::min(r.min.y, b.min.y);
      r.max.x = std::max(r.max.x, b.max.x), r.max.y = std::max(r.max.y, b.max.y);
    }
    return r;
  }
};

// On a 21:9 phone, pieces pop in and are put away only beyond the screen's edges: nothing a child
// is watching appears or vanishes of itself.
TEST_F(VistaMasAncha, PiecesWakeAndRetireOutOfSight) {
  Jugar({Entrada("Igual", "Igual", 6, 3), Entrada("Diferente", "Diferente", 6, 5)}, 200);
  // The hero catches nothing here: every piece that goes goes by the zones alone.
  for (int pieza : {kCapaMala, kCapaBuena}) platform::Physics2D::SetLayerCollision(pieza, kCapaJugador, false);
  const platform::Rect vista = platform::Camera::Main()->viewRect();
  // The view is 10 units high, so at 21:9 it should be 10 * 21 / 9, about 23.33 units wide. The
  // edges used below rest on this.
  ASSERT_NEAR(vista.max.x - vista.min.x, 2 * 5.f * 21 / 9, 0.05f);
  struct Antes {
    bool visible;
    platform::Rect caja;
  };
  // What each piece looked like before the latest frame, keyed by its address and overwritten on
  // each pass.
  std::map<const ShapeController*, Antes> antes;
  int despiertas = 0, retiradas = 0;
  // Ends with the level, or after 2400 frames if the level has not finished by then.
  for (int paso = 0; paso < 60 * 40 && !lm().Reglas().juegoFinalizado(); ++paso) {
    // The true asks for inactive pieces as well; pieces not yet awake have to be in the list for
    // their waking to be noticed.
    std::vector<ShapeController*> piezas = Object::Find("Formas")->GetComponentsInChildren<ShapeController>(true);
    // The snapshot must come before Pasos(1): a change of visibility shows only by comparing the
    // two sides of that frame.
    for (ShapeController* s : piezas) antes[s] = {s->visible(), Caja(*s)};
    Pasos(1);
    for (ShapeController* s : piezas) {
      const Antes& a = antes[s];
      if (!a.visible && s->visible()) {
        ++despiertas;
        // A waking piece is judged by its box after the frame, when it is first shown: even its
        // left edge must lie at or beyond the right edge of the view.
        EXPECT_GE(Caja(*s).min.x, vista.max.x) << s->gameObject().name() << " popped in on screen";
      } else if (a.visible && !s->visible()) {
        ++retiradas;
        // One frame of travel at most between the last look and the zone.
        EXPECT_LE(a.caja.max.x, vista.min.x + 0.2f) << s->gameObject().name() << " vanished on screen";
      }
    }
  }
  // The entries ask for 6 * 3 + 6 * 5 = 48 shapes, so more than 30 wakings and retirings show that
  // the checks inside the loop really ran.
  EXPECT_GT(despiertas, 30);
  EXPECT_GT(retiradas, 30);
}

// ---------------------------------------------------------------- the end screen

class PantallaFinal : public GameplayTest {
protected:
  // Reads the Localizator's own starting text, not the mesh, so the comparison does not depend on
  // the language in use.
  std::string Titulo() {
    return Object::Find("PantallaFin")->transform().Find("Titulo")->gameObject().GetComponent<Localizator>()->_textoInicial;
  }
  std::string Estrellas() {
    return Object::Find("NumeroEstrellasFin")->GetComponent<platform::TextMesh>()->text();
  }
  /// A real tap on a balloon where it is on screen now.
  void TocarGlobo(Object& globo) {
    const platform::Vector2 p = platform::Camera::Main()->WorldToScreen(globo.transform().position() + platform::Vector3{0, 0.2f, 0});
    platform::Input::FeedTouch(0, platform::TouchPhase::Began, p);
    Pasos(1);
    platform::Input::FeedTouch(0, platform::TouchPhase::Ended, p);
    Pasos(1);
  }
};

TEST_F(PantallaFinal, SaysSoCloseWhenTheObjectiveWasMissedAndCountsTheStarsWon) {
  Jugar({Entrada("Igual", "Igual", 1, 1)}, 200);
  lm().SumarEstrella(false);  // a star won: the balloons come
  ASSERT_TRUE(Hasta([&] { return lm().Reglas().juegoFinalizado(); }, 30));
  Segundos(2.7f);
  ASSERT_NE(Object::Find("PantallaFin"), nullptr);
  EXPECT_EQ(Titulo(), "¡Casi lo consigues!");
  EXPECT_EQ(Estrellas(), "× " + std::to_string(lm().Reglas().estrellas()));
  const int antes = lm().Reglas().estrellas();
  // A star balloon popped by a tap adds its star to the count on the screen.
  Object* estrella = nullptr;
  ASSERT_TRUE(Hasta(
      [&] {
        for (auto& g : Object::FindIncludingInactive("Globos")->GetComponent<GlobosManager>()->globos()) {
          auto* s = g->GetComponent<GloboScript>();
          const float y = g->transform().position().y;
          if (s->EstrellaActivada && !s->explotado() && y > -3 && y < 3) estrella = g.Get();
        }
        return estrella != nullptr;
      },
      10));
  TocarGlobo(*estrella);
  EXPECT_TRUE(estrella->GetComponent<GloboScript>()->explotado());
  EXPECT_EQ(lm().Reglas().estrellas(), antes + 1);
  EXPECT_EQ(Estrellas(), "× " + std::to_string(antes + 1));
}

TEST_F(PantallaFinal, SaysLevelCompleteWhenTheObjectiveWasReached) {
  DataManager::SetBrujaSeleccionada(1);
  // The witch already holds the whole objective, 50 of 50, so the level counts as reached whether
  // or not the hero catches the one group.
  DataManager::SetPuntosBruja(1, 50, false);
  Jugar({Entrada("Igual", "Igual", 1, 1)}, 50);
  ASSERT_TRUE(Hasta([&] { return lm().Reglas().juegoFinalizado(); }, 30));
  Segundos(2.7f);
  ASSERT_NE(Object::Find("PantallaFin"), nullptr);
  EXPECT_EQ(Titulo(), "¡Nivel superado!");
}

TEST_F(PantallaFinal, EveryStarBalloonShowsItsStarInFrontOfItsOwnBody) {
  Jugar({Entrada("Igual", "Igual", 1, 1)}, 200);
  lm().SumarEstrella(false);  // a star won: the balloons come
  ASSERT_TRUE(Hasta([&] { return lm().Reglas().juegoFinalizado(); }, 30));
  Pasos(2);
  int estrellas = 0;
  for (auto& g : Object::FindIncludingInactive("Globos")->GetComponent<GlobosManager>()->globos()) {
    if (!g->GetComponent<GloboScript>()->EstrellaActivada) continue;
    ++estrellas;
    const int cuerpo = g->GetComponent<SpriteRenderer>()->sortingOrder();
    Object& e = g->transform().Find("Estrella")->gameObject();
    EXPECT_TRUE(e.activeSelf());
    EXPECT_GT(e.GetComponent<SpriteRenderer>()->sortingOrder(), cuerpo) << g->name();
  }
  EXPECT_EQ(estrellas, 6);
}

}  // namespace
}  // namespace kelvora::testing

// ---------------------------------------------------------------- texts in every language

namespace kelvora::testing {
namespace {

class TextosNivel : public GameplayTest {};

TEST_F(TextosNivel, EveryTextOfEveryLanguageFitsItsBox) {
  const std::vector<std::string> idiomas = {"es", "en", "it", "fr", "ru", "de", "sv", "pt",
                                            "no", "fi", "da", "cs", "ct", "ko", "jp", "ca"};
  for (const std::string& idioma : idiomas) {
    SCOPED_TRACE(idioma);
    DataManager::SetIdioma(idioma);
    Jugar({Entrada("Igual", "Igual", 1, 1)}, 200);
    LocalizationManager::SetLanguage(idioma);
    for (const char* pantalla : {"PantallaPausa", "PantallaFin", "PantallaPerdido", "PantallaFinMinijuegos", "Inicio"})
      Object::FindIncludingInactive(pantalla)->SetActive(true);
    Pasos(1);
    // Every text the level may show, with each key it may be given.
    std::vector<std::string> nombres;
    for (const auto& f : gm().DefinicionFormas()) nombres.push_back(f._name);
    for (const auto& f : gm().DefinicionFormasAnimal()) nombres.push_back(f._name);
    for (const auto& f : gm().DefinicionNumeros()) nombres.push_back(f._name);
    for (const auto& c : gm().DefinicionColores()) nombres.push_back(c.nombre);
    int textos = 0;
    for (auto& o : engine_->activeScene().objects()) {
      auto* mesh = o->GetComponent<platform::TextMesh>();
      if (!mesh || !o->activeInHierarchy()) continue;
      auto* loc = o->GetComponent<Localizator>();
      FeedbackTexto* elogio = o->transform().parent() ? o->transform().parent()->gameObject().GetComponent<FeedbackTexto>() : nullptr;
      if (!loc && !elogio) continue;  // numbers and counts, not words
      auto* ajuste = o->GetComponent<TextoEnCaja>();
      ASSERT_NE(ajuste, nullptr) << o->name() << " has no box to fit";
      std::vector<std::string> textosPosibles;
      if (elogio) {
        textosPosibles = elogio->Textos;  // already translated when the scene started
      } else if (o->name() == "TituloModelo") {
        for (const std::string& n : nombres) textosPosibles.push_back(LocalizationManager::Localize(n, ""));
      } else if (o->transform().parent() && o->transform().parent()->gameObject().name() == "PantallaFin") {
        for (const char* k : {"¡Nivel superado!", "¡Casi lo consigues!"}) textosPosibles.push_back(LocalizationManager::Localize(k, ""));
      } else {
        textosPosibles.push_back(mesh->text());
      }
      for (const std::string& t : textosPosibles) {
        ++textos;
        mesh->SetText(t);
        ajuste->Ajustar();
        const platform::Vector2 b = mesh->blockSize();
        EXPECT_FALSE(t.empty() || t == " ") << o->name();
        EXPECT_LE(b.x, ajuste->Caja.x + 1e-3f) << o->name() << ": \"" << t << "\"";
        EXPECT_LE(b.y, ajuste->Caja.y + 1e-3f) << o->name() << ": \"" << t << "\"";
        // Shrunk at most to 70 % of its size, the least its neighbours show.
        EXPECT_GE(mesh->size(), 0.7f * ajuste->Tamanno - 1e-4f) << o->name() << ": \"" << t << "\"";
      }
    }
    EXPECT_GT(textos, 30);
    engine_->LoadSceneNow("company");
  }
  DataManager::SetIdioma("es");
}

}  // namespace
}  // namespace kelvora::testing

// ---------------------------------------------------------------- praise

namespace kelvora::testing {
namespace {

// Relative luminance as WCAG defines it: each sRGB channel, from 0 to 1, is made linear and then
// weighted. Black gives 0 and white gives 1, because the weights add up to 1.
float Luminancia(platform::Color c) {
  auto lin = [](float v) { return v <= 0.03928f ? v / 12.92f : std::pow((v + 0.055f) / 1.055f, 2.4f); };
  return 0.2126f * lin(c.r) + 0.7152f * lin(c.g) + 0.0722f * lin(c.b);
}
// The WCAG contrast ratio. The lighter colour goes on top, so the order of the arguments makes no
// difference; black and white give 1.05 / 0.05 = 21, and two equal colours give 1. The tests ask
// for 4.5, the WCAG AA level for normal text.
float Contraste(platform::Color a, platform::Color b) {
  const float la = Luminancia(a), lb = Luminancia(b);
  return (std::max(la, lb) + 0.05f) / (std::min(la, lb) + 0.05f);
}

class Elogios : public GameplayTest {};

TEST_F(Elogios, PraiseIsOutlinedToReadOnEverySkyAndShowsOneAtATime) {
  Jugar({Entrada("Igual", "Igual", 1, 1)}, 200);
  auto* bonus = Object::Find("TextoBonus")->GetComponent<FeedbackTexto>();
  auto* elogio = Object::Find("FeedbackTextos")->GetComponent<FeedbackTexto>();
  for (FeedbackTexto* f : {bonus, elogio}) {
    Object& texto = f->gameObject().transform().Find("Texto")->gameObject();
    auto* mesh = texto.GetComponent<platform::TextMesh>();
    auto* contorno = texto.GetComponent<ContornoTexto>();
    ASSERT_NE(contorno, nullptr) << f->gameObject().name();
    // The outline is compared only after a launch and two frames, when the text is on screen and
    // its copies have taken over its words and size.
    f->Lanzar();
    Pasos(2);
    ASSERT_TRUE(texto.activeInHierarchy());
    // Fixes the number of copies first; with none, the loop after it would check nothing.
    ASSERT_EQ(contorno->copias().size(), 8u);
    for (auto& c : contorno->copias()) {
      EXPECT_EQ(c->text(), mesh->text()) << "the outline spells the praise";
      EXPECT_FLOAT_EQ(c->size(), mesh->size());
      EXPECT_LT(c->sortingOrder(), mesh->sortingOrder()) << "drawn behind the letters";
    }
    // The outline stands out from every witch's sky, the letters from the outline.
    for (int w = 1; w <= 6; ++w)
      EXPECT_GE(Contraste(contorno->Color, platform::Palette::Sky(w)), 4.5f) << "sky " << w;
    // The letters may run from one colour to another, so both ends are held against the outline.
    EXPECT_GE(Contraste(mesh->topColor(), contorno->Color), 4.5f) << f->gameObject().name();
    EXPECT_GE(Contraste(mesh->bottomColor(), contorno->Color), 4.5f) << f->gameObject().name();
    // The two texts can't show together, so the first must be gone before the loop launches the
    // other.
    Segundos(1.5f);  // gone again
  }
  // Reads the child's own active flag: the FeedbackTexto object stays, and its Texto child is what
  // comes and goes.
  auto visible = [](FeedbackTexto* f) { return f->gameObject().transform().Find("Texto")->gameObject().activeSelf(); };
  // The bonus run's news takes the screen from praise.
  elogio->Lanzar();
  Pasos(2);
  bonus->Lanzar();
  Pasos(2);
  EXPECT_TRUE(visible(bonus));
  EXPECT_FALSE(visible(elogio));
  // The catch that starts the bonus run praises in the same frame: the news stays, alone.
  Segundos(1.5f);
  bonus->Lanzar();
  elogio->Lanzar();
  Pasos(2);
  EXPECT_TRUE(visible(bonus));
  EXPECT_FALSE(visible(elogio)) << "praise over the news";
  // Once the news is gone, praise shows again.
  Segundos(1.5f);
  // An assert, since praise launched while the news was still up would prove nothing about its
  // return.
  ASSERT_FALSE(visible(bonus));
  elogio->Lanzar();
  Pasos(2);
  EXPECT_TRUE(visible(elogio));
  // Two praises in a row: only the last shows; news launched after praise in one frame wins.
  elogio->Lanzar();
  // The reverse of the earlier launch order, within one frame as before; the news must win both
  // ways.
  bonus->Lanzar();
  Pasos(2);
  EXPECT_TRUE(visible(bonus));
  EXPECT_FALSE(visible(elogio));
}

}  // namespace
}  // namespace kelvora::testing

// ---------------------------------------------------------------- minigame pictures, gauges, upright screens

namespace kelvora::testing {
namespace {

class Dibujos : public GameplayTest {
protected:
  // Finds a picture by object name, even on an inactive object, and gives null when there is no
  // such object or it has no SpriteRenderer.
  SpriteRenderer* Dibujo(const char* nombre) {
    Object* o = Object::FindIncludingInactive(nombre);
    return o ? o->GetComponent<SpriteRenderer>() : nullptr;
  }
};

TEST_F(Dibujos, AnyColourShowsTheBlackShapeInsideItsRingOfColours) {
  DataManager::SetBrujaSeleccionada(3);
  Jugar({}, 200, 0, 0, 3, "3-mj");
  Pasos(2);
  SpriteRenderer* forma = Dibujo("ModeloHUD");
  SpriteRenderer* anillo = Dibujo("ColoresMinijuego");
  ASSERT_TRUE(forma && anillo);
  ASSERT_TRUE(anillo->enabled());
  EXPECT_LT(anillo->sortingOrder(), forma->sortingOrder()) << "the ring is drawn behind the shape";
  // The colours show all round the shape (the ring reaches 154 of its 160 half-width), and
  // the ring stays inside the badge.
  const platform::Rect r = anillo->worldBounds(), f = forma->worldBounds(), b = Dibujo("MarcoModelo")->worldBounds();
  // The visible rim of the ring, as half its width scaled by 154 / 160: a ring 1.6 units wide has
  // its rim 0.77 from the centre, and the 0.1 margin then allows a shape of at most 1.34 on its
  // longer side.
  const float borde = r.size().x * 0.5f * 154.f / 160.f;
  EXPECT_GE(borde - std::max(f.size().x, f.size().y) * 0.5f, 0.1f);
  EXPECT_LE(r.size().x, b.size().x);
  // A filled bonus slot shows its shape over the ring too.
  auto& contador = *Object::FindIncludingInactive("ContadorBonus")->GetComponent<BonusCounter>();
  // Filled slots draw the same pair of pictures, so the same order must hold there: the ring below
  // the shape.
  EXPECT_LT(contador.FormasBonus[0].Multicolor->sortingOrder(), contador.FormasBonus[0].Forma->sortingOrder());
}

TEST_F(Dibujos, AnyShapeShowsItsIconUprightInsideTheBadge) {
  DataManager::SetBrujaSeleccionada(2);
  Jugar({}, 200, 0, 0, 2, "2-mj");
  Pasos(2);
  Object* icono = Object::Find("ModeloHUD");
  ASSERT_NE(icono, nullptr);
  // lossyScale takes in the parents' scales, so a flip made higher up in the hierarchy is noticed
  // too.
  EXPECT_GT(icono->transform().lossyScale().y, 0) << "upside down";
  const platform::Rect i = icono->GetComponent<SpriteRenderer>()->worldBounds();
  const platform::Rect b = Dibujo("MarcoModelo")->worldBounds();
  EXPECT_TRUE(i.min.x >= b.min.x && i.max.x <= b.max.x && i.min.y >= b.min.y && i.max.y <= b.max.y) << "sticks out of its badge";
}

TEST_F(Dibujos, TheAnimalMinigamesGroundHazardIsNeverAnAnimalToCatch) {
  DataManager::SetBrujaSeleccionada(1);
  Jugar({}, 200, 0, 0, 1, "1-mj");
  Pasos(2);
  ASSERT_FALSE(lm().gatosMinijuego().empty());
  for (auto& g : lm().gatosMinijuego()) {
    Object& cuerpo = g->transform().Find("Cuerpo")->gameObject();
    EXPECT_NE(cuerpo.GetComponent<platform::Animator>()->GetInteger("NumeroBruja"), 1) << "witch 1's cat is a piece here";
  }
}

TEST_F(Dibujos, TheFatherHasAHeightGaugeThatFollowsHim) {
  Jugar({Entrada("Igual", "Igual", 1, 1)}, 200, 0, 3);
  // With character 3 chosen, the gauges numbered 0 to 2 must be hidden, leaving Medidor3 as the
  // one to read.
  for (int p = 0; p < 3; ++p)
    EXPECT_FALSE(Object::FindIncludingInactive("Medidor" + std::to_string(p))->activeInHierarchy()) << p;
  Object* m = Object::Find("Medidor3");
  ASSERT_NE(m, nullptr);
  Object& fondo = m->transform().Find("Fondo")->gameObject();
  Pasos(1);
  // The height of the fill with the hero still where the level put him, taken after a frame so
  // that the gauge has been updated.
  const float suelo = fondo.transform().localScale().y;
  // Moving the hero directly avoids depending on touch or flight; after one frame the fill must be
  // more than 1 taller than before.
  Heroe()->transform().SetPosition({-6, 1, 0});
  Pasos(1);
  EXPECT_GT(fondo.transform().localScale().y, suelo + 1) << "the fill rises with him";
}

TEST_F(Dibujos, AnUprightScreenAsksForTheDeviceToBeTurned) {
  // The engine is replaced before Jugar, so the level is built from the start for a 720 x 1280
  // screen.
  engine_.reset();
  engine_ = std::make_unique<platform::Engine>();
  InstallEngineSystems(*engine_, std::make_unique<platform::NullBackend>(720, 1280), true);
  RegisterGameScenes(*engine_);
  Jugar({Entrada("Igual", "Igual", 1, 1)}, 200);
  Pasos(1);
  Object* aviso = Object::FindIncludingInactive("Aviso");
  ASSERT_NE(aviso, nullptr);
  EXPECT_TRUE(aviso->activeInHierarchy());
  const platform::Rect vista = platform::Camera::Main()->viewRect();
  const platform::Rect dibujo = aviso->transform().Find("Dibujo")->gameObject().GetComponent<SpriteRenderer>()->worldBounds();
  // Only the left and right edges are compared, as width is what an upright screen is short of.
  EXPECT_TRUE(dibujo.min.x >= vista.min.x && dibujo.max.x <= vista.max.x) << "the picture shows whole";
}

TEST_F(Dibujos, ALandscapeScreenShowsNoTurnPicture) {
  Jugar({Entrada("Igual", "Igual", 1, 1)}, 200);
  Pasos(1);
  // The counterpart of the upright case: on the fixture's usual screen the notice exists but must
  // stay hidden.
  EXPECT_FALSE(Object::FindIncludingInactive("Aviso")->activeInHierarchy());
}

}  // namespace
}  // namespace kelvora::testing
