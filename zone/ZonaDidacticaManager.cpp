// SPDX-License-Identifier: GPL-3.0-or-later
#include "zone/ZonaDidacticaManager.h"

#include "core/DataManager.h"
#include "core/KelvoraManager.h"
#include "language/MusicManager.h"
#include "platform/anim/Animator.h"
#include "platform/base/Log.h"
#include "platform/input/Input.h"
#include "platform/scene/Object.h"
#include "zone/BannerZona.h"

namespace kelvora {
namespace {

// Runs the hub's menu: it turns the name of a pressed entry into a scene, a puzzle number and a
// piece count. EntradaMenu hands the name to MaquinaEstados, which looks it up in kEntradas and
// calls Elegir. Elegir either loads the scene at once or starts the closing animation, and
// CargarEscena then goes to whatever _escena holds. Start must have set state 1 before any entry
// is accepted.
struct Entrada {
  std::string_view nombre, escena;
  int puzzle, piezas;
  bool cargarYa;
};

// The puzzle number has meaning only together with its scene: 3 is PuzzleAnimales in Didactico2
// but PuzzleSumar in Didactico3. The jigsaw sizes load at once because the closing trigger was
// already fired by "Rompecabezas".
constexpr Entrada kEntradas[] = {
    {"RompecabezasFacil", "Didactico", 1, 2, true}, {"RompecabezasMedio", "Didactico", 1, 4, true},
    {"RompecabezasDificil", "Didactico", 1, 6, true}, {"PuzzleFormas", "Didactico2", 2, 0, false},
    {"PuzzleAnimales", "Didactico2", 3, 0, false},  {"PuzzleNumeros", "Didactico2", 4, 0, false},
    {"PuzzleSumar", "Didactico3", 3, 0, false},     {"PuzzleRestar", "Didactico3", 4, 0, false},
    {"PuzzleContar", "Didactico3", 5, 0, false},
};

}  // namespace

ZonaDidacticaManager::ZonaDidacticaManager() {
  // These strings are the names the operations are called by; renaming a method does not change
  // them.
  DefineOperation("CargarEscena", [this] { CargarEscena(); });
  DefineOperation("_volverAlMenu", [this] { _volverAlMenu(); });
}

std::string_view ZonaDidacticaManager::EscenaDe(std::string_view entrada) {
  // This entry has no row in the table, since it only opens the size choice, so it is answered
  // here.
  if (entrada == "Rompecabezas") return "Didactico";
  for (const Entrada& e : kEntradas)
    if (e.nombre == entrada) return e.escena;
  return {};
}

void ZonaDidacticaManager::Awake() {
  _gm = KelvoraManager::Instance();
  _mm = MusicManager::Instance();
}

void ZonaDidacticaManager::Start() {
  platform::Input::SetTouchesAsMouse(true);
  _estado = 1;
  // Without the game manager the hub cannot work, so it goes to the "company" scene and skips the
  // rest of the setup.
  if (!_gm) {
    LoadScene("company");
    return;
  }
  BannerZona::ShowBanner();
  _gm->ComprobarBloqueos();
  VisualizacionEjercicios();
}

void ZonaDidacticaManager::VisualizacionEjercicios() {
  for (size_t i = 0; i < EjerciciosZonaEducativa.size(); ++i) {
    const EjercicioZonaEducativa& e = EjerciciosZonaEducativa[i];
    // The position in the list is the key of the saved lock, so reordering EjerciciosZonaEducativa
    // would attach locks to other exercises.
    const bool bloqueado = DataManager::GetBloqueoZonaDidactica(static_cast<int>(i));
    if (e.Boton) e.Boton->SetActive(!bloqueado);
    if (e.BotonCandado) e.BotonCandado->SetActive(bloqueado);
  }
}

bool ZonaDidacticaManager::EntradaMenu(const std::string& entrada) {
  const bool aceptada = MaquinaEstados(entrada);
  if (aceptada && _mm) _mm->DisparaSonido("Boton");
  return aceptada;
}

bool ZonaDidacticaManager::MaquinaEstados(const std::string& entrada) {
  platform::Log::Info("ZonaDidacticaManager.MaquinaEstados: estado " + std::to_string(_estado) + ", entrada " + entrada);
  // An accepted entry leaves the state at 1, which lets a size be chosen after "Rompecabezas".
  if (_estado != 1) return false;
  if (entrada == "Rompecabezas") {
    _escena = "Didactico";
    if (sceneAnimator) {
      sceneAnimator->SetTrigger("FinalZonaDidactica");
      sceneAnimator->SetBool("Rompecabezas", true);
    }
    return true;
  }
  for (const Entrada& e : kEntradas)
    if (e.nombre == entrada) {
      Elegir(std::string(e.escena), e.puzzle, e.piezas, e.cargarYa);
      return true;
    }
  return false;
}

void ZonaDidacticaManager::Elegir(const std::string& escena, int puzzle, int piezas, bool cargarYa) {
  _escena = escena;
  if (cargarYa) {
    CargarEscena();
  } else if (sceneAnimator) {
    // Only the animation is started here; the scene changes when CargarEscena is called.
    sceneAnimator->SetTrigger("FinalZonaDidactica");
  }
  if (_gm) _gm->SetZonaDidactica(true, puzzle, piezas);
}

void ZonaDidacticaManager::CargarEscena() {
  // Drops pending delayed calls, so none of them fires once the scene is being left.
  CancelInvoke();
  // The forest menu's scene is "Menu"; "menu" is the hub's name for it before a choice.
  LoadScene(_escena == "menu" ? "Menu" : _escena);
  if (_gm) _gm->GuardarPuntuacion(ResultadoEscena::Regreso::Bosque);
}

void ZonaDidacticaManager::_volverAlMenu() {
  // Overwrites any exercise chosen before, so that CargarEscena goes to the menu.
  _escena = "menu";
  CargarEscena();
}

}  // namespace kelvora
