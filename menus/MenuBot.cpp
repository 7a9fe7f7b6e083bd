// SPDX-License-Identifier: GPL-3.0-or-later
#include "menus/MenuBot.h"

#include <algorithm>
#include <cmath>

#include "core/DataManager.h"
#include "menus/Boton.h"
#include "menus/BotonSeleccion.h"
#include "menus/BotonSeleccionJugador.h"
#include "menus/MenuEnlaces.h"
#include "menus/MenuManager.h"
#include "platform/base/Log.h"
#include "platform/input/Input.h"
#include "platform/physics/Collider.h"
#include "platform/render/Camera.h"
#include "platform/scene/Engine.h"
#include "platform/scene/Object.h"
#include "platform/scene/Random.h"
#include "platform/scene/Scene.h"
#include "platform/scene/Time.h"

namespace kelvora {

using platform::Input;
using platform::Object;
using platform::TouchPhase;
using E = MenuManager::EstadosMenu;

// Plays the menu by feeding synthetic touches. Update first sends the queued steps of a tap or
// stroke, then waits for the view to rest for Pausa seconds, and Decidir queues the next gesture
// according to the menu's state, with JugarBosque choosing the witch. What has been played or
// visited is kept in these statics, so it survives the bot and the menu being rebuilt when scenes
// change; Reiniciar clears them for a new run.
std::set<int> MenuBot::s_minijuegos;
std::set<std::string> MenuBot::s_visitadas;
bool MenuBot::s_terminado = false;

namespace {

constexpr int kDedo = 0;

// Searches the menu's own scene for an active button sending this input; null when none shows,
// which the callers take as nothing to tap.
const Object* BotonCon(const std::string& entrada) {
  MenuManager* menu = MenuManager::Instance();
  if (!menu) return nullptr;
  for (const auto& o : menu->gameObject().scene().objects())
    if (o->activeInHierarchy())
      if (auto* b = o->GetComponent<Boton>(); b && b->Entrada == entrada) return o.get();
  return nullptr;
}

// A witch can have several buttons: the restart one is ruled out, and the minigame flag has to
// match, so a level is not mistaken for her minigame.
const Object* BotonBruja(int bruja, bool minijuego) {
  MenuManager* menu = MenuManager::Instance();
  if (!menu) return nullptr;
  for (const auto& o : menu->gameObject().scene().objects())
    if (o->activeInHierarchy())
      if (auto* b = o->GetComponent<BotonSeleccion>();
          b && b->NumeroBruja == bruja && !b->BotonReinicio && b->BotonMinijuego == minijuego)
        return o.get();
  return nullptr;
}

}  // namespace

bool MenuBot::terminado() { return s_terminado; }

void MenuBot::Reiniciar() {
  s_minijuegos.clear();
  s_visitadas.clear();
  s_terminado = false;
}

// Forgetting the mark makes Decidir press the parents' button again in the settings.
void MenuBot::OtraVezAcceso() { s_visitadas.erase("acceso"); }

// Tells whether a scene is still worth visiting but does not record the visit; the caller inserts
// the name when it taps. That lets the title ask about the credits and leave the mark to the
// settings screen, where their button is.
bool MenuBot::Visitar(const std::string& escena) {
  if (s_visitadas.count(escena) || !platform::Engine::Exists() || !platform::Engine::Current().HasScene(escena)) return false;
  return true;
}

// The outer 8% at each side counts as hidden, so a button at the very edge is dragged inwards
// before it is tapped.
bool MenuBot::Visible(const Object& objeto) const {
  platform::Camera* cam = platform::Camera::Main();
  if (!cam) return false;
  const platform::Vector2 p = cam->WorldToScreen(objeto.transform().position());
  return p.x > Input::ScreenWidth() * 0.08f && p.x < Input::ScreenWidth() * 0.92f && p.y > 0 && p.y < Input::ScreenHeight();
}

void MenuBot::Tocar(const Object& objeto) {
  platform::Camera* cam = platform::Camera::Main();
  if (!cam) return;
  const platform::Vector2 p = cam->WorldToScreen(objeto.transform().position());
  _pasos = {{_frame, 0, p}, {_frame + 1, 2, p}};
}

void MenuBot::ArrastrarHacia(float dx) {
  platform::Camera* cam = platform::Camera::Main();
  if (!cam) return;
  // The finger crosses at most most of the screen per stroke, in 20 frames.
  const float porUnidad = Input::ScreenWidth() / (2 * cam->halfExtents().x);
  const float maximo = Input::ScreenWidth() * 0.6f;
  // With a screen 1000 pixels and 20 units wide, a unit is 50 pixels: dx 20 asks for 1000, is cut
  // to 600, and the stroke runs from x 200 to 800. Centring it keeps both ends on the screen.
  const float px = std::clamp(dx * porUnidad, -maximo, maximo);
  const platform::Vector2 inicio{Input::ScreenWidth() * 0.5f - px / 2, Input::ScreenHeight() * 0.35f};
  _pasos.clear();
  _pasos.push_back({_frame, 0, inicio});
  for (int i = 1; i <= 20; ++i) _pasos.push_back({_frame + i, 1, {inicio.x + px * static_cast<float>(i) / 20.f, inicio.y}});
  _pasos.push_back({_frame + 21, 2, {inicio.x + px, inicio.y}});
}

void MenuBot::Update() {
  ++_frame;
  if (!_pasos.empty()) {
    // Sends each step that is due, in order. A gesture queued at frame 100 starts with steps for
    // 100 and 101; the next Update already counts 101, so those two go out together and the rest
    // of a stroke follows one per frame.
    while (!_pasos.empty() && _pasos.front().frame <= _frame) {
      const Paso p = _pasos.front();
      _pasos.erase(_pasos.begin());
      Input::FeedTouch(kDedo, p.fase == 0 ? TouchPhase::Began : p.fase == 1 ? TouchPhase::Moved : TouchPhase::Ended, p.pos);
    }
    // Stillness is counted afresh after a gesture, so its effects have time to show before the
    // next decision.
    _quieto = 0;
    return;
  }
  // The parental gate or the sign-in screens are up: their bots play them, the menu waits.
  if (MenuEnlaces::EntradaBloqueada()) {
    _quieto = 0;
    return;
  }
  platform::Camera* cam = platform::Camera::Main();
  MenuManager* menu = MenuManager::Instance();
  if (!cam || !menu) return;
  // Wait until the camera and the forest have come to rest.
  const platform::Vector3 c = cam->transform().position();
  const bool quieta = platform::Vector3::Distance(c, _ultimaCamara) < 0.001f && !menu->moviendoPivote();
  _ultimaCamara = c;
  // One moving frame sets the count back to 0: the pause has to be unbroken.
  _quieto = quieta ? _quieto + platform::Time::DeltaTime() : 0;
  if (_quieto < Pausa) return;
  _quieto = 0;
  Decidir();
}

void MenuBot::Decidir() {
  MenuManager* menu = MenuManager::Instance();
  auto tocar = [this](const Object* o) {
    if (o) Tocar(*o);
  };
  // Leaving the character screen clears the mark, so the next minigame picks a character again.
  if (menu->estado() != E::SeleccionPersonaje) _personajeElegido = false;
  switch (menu->estado()) {
    case E::Titulo:
      if (s_terminado) return;
      // The credits are reached through the settings, so their button is tapped first; the visit
      // is recorded there.
      if (Visitar("creditos")) {
        tocar(BotonCon("config"));
      } else if (Visitar("EleccionNivel")) {
        s_visitadas.insert("EleccionNivel");
        tocar(BotonCon("CambiarModo"));
      } else {
        tocar(Object::Find("ContenedorBotonPlay"));
      }
      break;
    case E::Configuracion:
      if (!s_visitadas.count("acceso") && MenuEnlaces::AbrirAcceso) {
        // The parents' button once a run; the bot of the parental gate takes it from there.
        s_visitadas.insert("acceso");
        tocar(Object::Find("BotonUsuario"));
      } else if (Visitar("creditos")) {
        s_visitadas.insert("creditos");
        tocar(BotonCon("creditos"));
      } else {
        // With nothing left to open here, the same button closes the settings and leads back to
        // the title.
        tocar(BotonCon("config"));
      }
      break;
    case E::SeleccionIdioma: tocar(BotonCon("idioma")); break;
    case E::Bosque: JugarBosque(); break;
    case E::PedirForma: tocar(BotonCon("ok-casa")); break;
    case E::Varlorar: tocar(BotonCon("valorar-no")); break;
    case E::ConfirmarReinicio: tocar(BotonCon("cancela-reinicio")); break;
    case E::SeleccionPersonaje:
      // Two decisions are needed here: the first taps a character, the next finds the mark set and
      // confirms. With no free character it confirms at once.
      if (!_personajeElegido) {
        // A free character at random first, then play.
        _personajeElegido = true;
        std::vector<const Object*> libres;
        for (const auto& o : menu->gameObject().scene().objects())
          if (o->activeInHierarchy() && o->GetComponent<BotonSeleccionJugador>())
            if (auto* c = o->GetComponent<platform::Collider>(); c && c->enabled()) libres.push_back(o.get());
        if (!libres.empty()) {
          tocar(libres[static_cast<std::size_t>(platform::Random::RangeExclusive(0, static_cast<int>(libres.size())))]);
          break;
        }
      }
      tocar(BotonCon("confirmar-avatar"));
      break;
    default: break;  // deliveries, character walks, messages and loads end by themselves
  }
}

// Takes the lowest-numbered unlocked witch with something left: her levels while her state is
// below the last, then her minigame once. Witch 1's unplayed minigame thus comes before witch 2's
// levels. The didactic zone goes ahead of both when it is due.
void MenuBot::JugarBosque() {
  MenuManager* menu = MenuManager::Instance();
  int bruja = 0;
  bool minijuego = false;
  for (int n = 1; n <= static_cast<int>(menu->def().PresentacionBrujas.size()); ++n) {
    if (DataManager::GetBloqueoBruja(n)) continue;
    const int ultimo = menu->def().PresentacionBrujas[static_cast<std::size_t>(n - 1)].UltimoEstado;
    if (DataManager::GetEstadoBruja(n) < ultimo) {
      bruja = n;
      break;
    }
    if (DataManager::GetMinijuego(n) && !s_minijuegos.count(n)) {
      bruja = n;
      minijuego = true;
      break;
    }
  }
  if (DataManager::GetMinijuego(1) && Visitar("ZonaDidactica")) {
    // Marked before the button is looked for, so a missing button does not bring the bot back here
    // at each decision.
    s_visitadas.insert("ZonaDidactica");
    if (const Object* zona = BotonCon("zonadidactica")) {
      Tocar(*zona);
      return;
    }
  }
  if (bruja == 0) {
    if (!s_terminado) platform::Log::Info("MenuBot: every witch is free and every minigame played; nothing left");
    s_terminado = true;
    return;
  }
  const Object* boton = BotonBruja(bruja, minijuego);
  if (!boton) {
    platform::Log::Warning("MenuBot: witch " + std::to_string(bruja) + " shows no button to tap");
    // Ends the run instead of trying again without end for a button that does not show.
    s_terminado = true;
    return;
  }
  if (!Visible(*boton)) {
    platform::Camera* cam = platform::Camera::Main();
    // The forest follows the finger: a button 10 units right of the camera gives -10, a stroke to
    // the left. If one stroke is not enough, the next decision makes another.
    ArrastrarHacia(cam->transform().position().x - boton->transform().position().x);
    return;
  }
  // Recorded at the tap and not while dragging, or a stroke would count as having played it.
  if (minijuego) s_minijuegos.insert(bruja);
  Tocar(*boton);
}

}  // namespace kelvora
