// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The didactic zone's hub (scene "ZonaDidactica"): seven exercise buttons and the size choice of
// the tile jigsaw. Choosing tells the game manager that play comes from the zone, which
// exercise and which size, and leaves for the exercise's scene. Lives on the scene object
// "ZonaDidacticaManager".
#include <string>
#include <string_view>
#include <vector>

#include "core/Manager.h"
#include "zone/EjercicioZonaEducativa.h"

namespace kelvora::platform {
class Animator;
}

namespace kelvora {

class KelvoraManager;
class MusicManager;

class ZonaDidacticaManager : public Manager {
public:
  ZonaDidacticaManager();

  /// Passes the entry to the state machine; an accepted one clicks. Returns whether accepted.
  bool EntradaMenu(const std::string& entrada);
  /// The hub's state machine: acts in state 1 (choosing) only.
  bool MaquinaEstados(const std::string& entrada);
  /// Shows each exercise open or locked from the saved lock flags.
  void VisualizacionEjercicios();
  /// Leaves for `_escena` (called at the end of the closing animation) and marks the return.
  void CargarEscena();
  /// The back animation's end: leaves for the forest menu.
  void _volverAlMenu();

  /// The scene an exercise entry leads to ("" for entries that are not exercises).
  static std::string_view EscenaDe(std::string_view entrada);

  // ---- Fields, in declaration order (set by the scene) ----
  std::vector<EjercicioZonaEducativa> EjerciciosZonaEducativa;
  int _estado = 0;
  KelvoraManager* _gm = nullptr;
  MusicManager* _mm = nullptr;
  platform::Animator* sceneAnimator = nullptr;
  std::string _escena = "menu";

protected:
  void Awake() override;
  void Start() override;

private:
  void Elegir(const std::string& escena, int puzzle, int piezas, bool cargarYa);
};

}  // namespace kelvora
