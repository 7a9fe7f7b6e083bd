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
#include <utility>
#include <vector>

#include "core/ColorDefinition.h"
#include "core/ContenedorGrupos.h"
#include "platform/base/Hook.h"
#include "core/FuenteIdioma.h"
#include "core/ResultadoEscena.h"
#include "core/ShapeDefinition.h"
#include "platform/math/Color.h"
#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"

namespace kelvora {

/// The tables the start-up scene gives the game manager: filled once, handed over when it is
/// made, and read-only from then on.
struct KelvoraManagerDef {
  std::vector<ColorDefinition> DefinicionColores;
  std::vector<ShapeDefinition> DefinicionFormas;
  std::vector<ShapeDefinition> DefinicionFormasAnimal;
  std::vector<ShapeDefinition> DefinicionNumeros;
  /// Picture names; piece p of shape f in a puzzle of k pieces is element p + k * f.
  std::vector<std::string> Piezas2;
  std::vector<std::string> Piezas4;
  std::vector<std::string> Piezas6;
  std::vector<FuenteIdioma> FuentesIdioma;
};

class KelvoraManager : public platform::Component {
public:
  explicit KelvoraManager(KelvoraManagerDef def = {});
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

  // ---- The tables, and what one scene hands to the next ----
  const KelvoraManagerDef& def() const { return _def; }
  const std::vector<ColorDefinition>& DefinicionColores() const { return _def.DefinicionColores; }
  const std::vector<ShapeDefinition>& DefinicionFormas() const { return _def.DefinicionFormas; }
  const std::vector<ShapeDefinition>& DefinicionFormasAnimal() const { return _def.DefinicionFormasAnimal; }
  const std::vector<ShapeDefinition>& DefinicionNumeros() const { return _def.DefinicionNumeros; }
  const std::vector<FuenteIdioma>& FuentesIdioma() const { return _def.FuentesIdioma; }
  /// The level id, "1-1" until one is chosen.
  const std::string& Nivel() const { return _nivel; }
  /// The loaded definition of `Nivel`; empty when neither it nor "1-1" could be read.
  const std::optional<ContenedorGrupos>& DefinicionNivel() const { return _definicionNivel; }
  int BrujaSeleccionada() const { return _brujaSeleccionada; }
  int EstadoBruja() const { return _estadoBruja; }
  /// The target of the level: an index into the shape (or number, or animal) table and one
  /// into the colour table.
  int FormaCorrecta() const { return _formaCorrecta; }
  int ColorCorrecto() const { return _colorCorrecto; }
  /// The picture and tint of the shape caught in the last level, for the delivery.
  const std::string& FormaEntregada() const { return _formaEntregada; }
  platform::Color ColorEntregado() const { return _colorEntregado; }
  /// The result slot as it stands (LeerPuntuacion reads and clears it).
  ResultadoEscena puntuacion() const { return _puntuacion; }
  int estrellas() const { return _estrellas; }

  /// The witch to play and her state, as chosen outside the forest (a run of one level or one
  /// witch-building scene); SeleccionarBruja reads both from the saved data instead.
  void SetBruja(int bruja, int estado);
  /// The level id; LeerNivel reads its file.
  void SetNivel(std::string nivel);
  /// The group list of the level definition, for the level engine to lay out and use up: the
  /// definition keeps none, and is read again before every play.
  std::vector<Grupo> TomarGrupos();
  /// A level definition made elsewhere (a run of a level built for it); LeerNivel reads one
  /// from its file instead.
  void SetDefinicionNivel(ContenedorGrupos definicion) { _definicionNivel = std::move(definicion); }
  /// A new target (a minigame changes it as it goes).
  void SetObjetivo(int forma, int color);
  void GuardarEntregada(std::string forma, platform::Color color);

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
  int GetTipoPuzle() const { return _tipoPuzle; }
  void SetTipoPuzle(int valor) { _tipoPuzle = valor; }
  void AvanzarTipoPuzle();
  void SetZonaDidactica(bool _enDidactica, int _puzzle, int _piezas);
  bool GetZonaDidactica() const { return _enZonaDidactica; }
  int GetPuzzleDesdeZonaDidactica() const { return _puzzleDesdeZona; }
  int GetPiezasZonaDidactica() const { return _piezasDesdeZona; }
  void SetPiezasZonaDidactica(int piezas) { _piezasDesdeZona = piezas; }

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
  /// The result slot, cleared by the reading (to nothing to report).
  ResultadoEscena LeerPuntuacion();
  void GuardarPuntuacion(ResultadoEscena puntuacion) { _puntuacion = puntuacion; }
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

  // ---- Fields, in declaration order ----
  KelvoraManagerDef _def;
  std::string _nivel = "1-1";
  int _tipoPuzle = -1;
  int _formaCorrecta = 0;
  int _colorCorrecto = 0;
  int _personaje = 0;
  int _brujaSeleccionada = 1;
  int _estadoBruja = 1;
  ResultadoEscena _puntuacion;
  int _estrellas = 0;
  std::optional<ContenedorGrupos> _definicionNivel;
  int _edad = 0;
  bool _enZonaDidactica = false;
  int _puzzleDesdeZona = 1;
  int _piezasDesdeZona = 0;
  std::string _formaEntregada;
  platform::Color _colorEntregado;
  int _cuentaIntersticial = 1;
};

}  // namespace kelvora
