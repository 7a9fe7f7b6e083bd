// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The game manager: the one object that lives for the whole run (object "GameManager", made by
// the start-up scene). It carries what one scene hands to the next — the selected witch and her
// state, the level id and its loaded definition, the target shape and colour, the character, the
// result of the last level — and holds the definition tables of shapes, numbers, animals and
// colours with the puzzle pieces and the fonts per language.
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/ColorDefinition.h"
#include "core/ContenedorGrupos.h"
#include "platform/base/Hook.h"
#include "core/FuenteIdioma.h"
#include "core/ShapeDefinition.h"
#include "platform/math/Color.h"
#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"

namespace kelvora {

class KelvoraManager : public platform::Component {
public:
  KelvoraManager();
  ~KelvoraManager() override;

  /// The single instance, or nullptr (not yet created, or gone with its engine).
  static KelvoraManager* Instance();
  // Hooks to the localization store, which sits in the layer above; all three or none.
  /// Hook: (re)loads the strings file at a resource path ("XML/cadenas").
  static platform::Hook<void(const std::string& path)> CargarCadenas;
  /// Hook: the store's current interface language code.
  static platform::Hook<std::string()> IdiomaLocalizacion;
  /// Hook: asks the store to switch; it ignores codes outside its language list.
  static platform::Hook<void(const std::string& codigo)> CambiarIdiomaLocalizacion;

  // ---- Fields, in declaration order; the tables are set by the start-up scene ----
  std::string Nivel = "1-1";
  int tipoPuzle = -1;
  std::vector<ColorDefinition> DefinicionColores;
  std::vector<ShapeDefinition> DefinicionFormas;
  std::vector<ShapeDefinition> DefinicionFormasAnimal;
  std::vector<ShapeDefinition> DefinicionNumeros;
  /// Picture names; piece p of shape f in a puzzle of k pieces is element p + k * f.
  std::vector<std::string> Piezas2;
  std::vector<std::string> Piezas4;
  std::vector<std::string> Piezas6;
  std::vector<FuenteIdioma> FuentesIdioma;
  int FormaCorrecta = 0;
  int ColorCorrecto = 0;
  int _personaje = 0;
  int BrujaSeleccionada = 1;
  int EstadoBruja = 1;
  /// Result slot: points of the last level (0 or more), -1 nothing, -2/-3/-4 returns.
  int _puntuacion = -1;
  int _estrellas = 0;
  /// Empty when neither the level nor "1-1" could be read.
  std::optional<ContenedorGrupos> DefinicionNivel;
  int _edad = 0;
  bool _enZonaDidactica = false;
  int _puzzleDesdeZona = 1;
  int _piezasDesdeZona = 0;
  std::string FormaEntregada;
  platform::Color ColorEntregado;
  int _cuentaIntersticial = 1;

  // ---- Lifetime ----
  void cargarMenu();

  // ---- Witch, level and target ----
  void SeleccionarBruja(int seleccion, bool minijuego);
  /// Reads the level file of `Nivel` (falling back to "1-1"); draws a new target unless
  /// `repetirForma` (a replay keeps the target).
  void LeerNivel(bool repetirForma);
  void sortearForma();
  bool esNumeros() const;
  int ModoJuego() const;
  std::string ModoJuegoTexto() const;
  int GetTipoPuzle() const { return tipoPuzle; }
  void SetTipoPuzle(int valor) { tipoPuzle = valor; }
  void AvanzarTipoPuzle();
  void SetZonaDidactica(bool _enDidactica, int _puzzle, int _piezas);
  bool GetZonaDidactica() const { return _enZonaDidactica; }
  int GetPuzzleDesdeZonaDidactica() const { return _puzzleDesdeZona; }
  int GetPiezasZonaDidactica() const { return _piezasDesdeZona; }

  // ---- Pictures, colours and names; pictures are resource names, "" for none ----
  std::string ObtenerFormaN(int n, bool animales, bool numeros) const;
  platform::Color ObtenerColorN(int n) const;
  /// The target colour, or a random other one.
  platform::Color ObtenerColor(bool correcto) const;
  /// The target's (or a random other shape's) picture: whole (`puzzle` 1) or piece `pieza` of a
  /// 2, 4 or 6 piece puzzle; numbers in the numbers kind.
  std::string ObtenerForma(bool correcta, int puzzle, int pieza);
  std::string ObtenerNombreForma() const;
  /// The name of the animal drawn for the wanted shape (the animal minigame).
  std::string ObtenerNombreAnimal() const;
  std::string ObtenerNombreNumero() const;
  std::string ObtenerNombreColor() const;
  /// Font pattern for the current interface language; "" when no entry matches.
  std::string ObtenerFuente() const;

  // ---- Language ----
  std::string Idioma() const;
  void Idioma(const std::string& codigo);
  /// Switches the interface language and saves the one the localization took.
  void SeleccionarIdioma(const std::string& idioma);

  // ---- Results, character and age ----
  int LeerPuntuacion();
  void GuardarPuntuacion(int puntuacion) { _puntuacion = puntuacion; }
  int LeerEstrellas();
  void GuardarEstrellas(int estrellas) { _estrellas = estrellas; }
  void SetPersonaje(int valor);
  void SetPersonajeMinijuego(int valor) { _personaje = valor; }
  /// The character, 0..3; re-read from the saved data when `LeerPref`.
  int GetPersonaje(bool LeerPref);
  int Edad();
  void Edad(int valor);
  int GetNivelSuma() const;
  int GetNivelResta() const;
  /// Stars shown under a character on the selection screen: 0, 15, 100, 600.
  int GetEstrellasNecesarias(int numJugador) const;

  // ---- Locks and ads ----
  void ComprobarBloqueos();
  /// Each read advances the interstitial counter; true on every third read (2nd, 5th, ...).
  bool MostrarIntersticial();

protected:
  void Awake() override;
  void Start() override;
  void OnDestroy() override;

private:
  static platform::Ref<KelvoraManager> s_gameManager;
};

}  // namespace kelvora
