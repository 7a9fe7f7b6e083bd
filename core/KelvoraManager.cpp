// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/KelvoraManager.h"

#include <algorithm>
#include <array>
#include <utility>

#include "core/DataManager.h"
#include "core/Formas.h"
#include "core/NivelId.h"
#include "core/Personajes.h"
#include "platform/base/Log.h"
#include "platform/scene/Object.h"
#include "platform/scene/Random.h"

namespace kelvora {
namespace {

using platform::Log;
using platform::Random;

constexpr const char* kNivelPorDefecto = "1-1";

// The three hooks count as one connection: with any of them missing the manager behaves as if
// there were no store, so no caller has to test a single hook before using it.
bool LocalizacionConectada() {
  return KelvoraManager::CargarCadenas && KelvoraManager::IdiomaLocalizacion &&
         KelvoraManager::CambiarIdiomaLocalizacion;
}

// The language the texts are written in, all there is while no localization store is connected.
constexpr const char* kIdiomaSinLocalizacion = "es";

}  // namespace

platform::Ref<KelvoraManager> KelvoraManager::s_gameManager;

// The operation is registered under the same text that Awake and Start pass to Invoke; renaming it
// means changing all of those strings together.
KelvoraManager::KelvoraManager(KelvoraManagerDef def) : _def(std::move(def)) {
  DefineOperation("cargarMenu", [this] { cargarMenu(); });
}

KelvoraManager::~KelvoraManager() = default;

KelvoraManager* KelvoraManager::Instance() { return s_gameManager.Get(); }

platform::Hook<void(const std::string&)> KelvoraManager::CargarCadenas{"KelvoraManager::CargarCadenas"};
platform::Hook<std::string()> KelvoraManager::IdiomaLocalizacion{"KelvoraManager::IdiomaLocalizacion"};
platform::Hook<void(const std::string&)> KelvoraManager::CambiarIdiomaLocalizacion{
    "KelvoraManager::CambiarIdiomaLocalizacion"};

// ---------------------------------------------------------------- lifetime

void KelvoraManager::Awake() {
  if (KelvoraManager* otro = Instance(); otro && otro != this) {
    // Only start-up scenes hold a game manager; should one open while the first lives, the
    // first stays and takes the way to the menu again.
    Log::Warning("KelvoraManager: a second game manager was created; the first one is kept");
    // The delayed call goes to the surviving manager, since this object is destroyed on the next
    // line and could not be relied on to carry it out.
    otro->Invoke("cargarMenu", 1.f);
    platform::Object::Destroy(&gameObject());
    return;
  }
  // Registration has to happen here, before Start, which does nothing for a manager that is not
  // the registered instance.
  s_gameManager = this;
  // Without this the manager would go away with the start-up scene as soon as cargarMenu loads the
  // next one, taking the hand-over state with it.
  platform::Object::DontDestroyOnLoad(&gameObject());
  if (LocalizacionConectada()) {
    CargarCadenas("XML/cadenas");
  } else {
    Log::Info("KelvoraManager: no localization store connected; texts stay in Spanish");
  }
  // False picks the witch's ordinary level for her saved state, not her minigame.
  SeleccionarBruja(DataManager::GetBrujaSeleccionada(), false);
  _personaje = DataManager::GetPersonaje();
  // The saved language is applied only after the strings file was loaded above; with no store
  // connected this call does nothing.
  Idioma(DataManager::GetIdioma());
  LeerNivel(false);
}

void KelvoraManager::Start() {
  // A duplicate manager may still get its Start call after Awake asked for its destruction; it
  // must not schedule a second trip to the menu.
  if (Instance() != this) return;
  Invoke("cargarMenu", 1.f);
  ComprobarBloqueos();
}

void KelvoraManager::OnDestroy() {
  // Only the registered instance clears the reference; the end of a duplicate must leave the first
  // manager reachable.
  if (s_gameManager.Get() == this) s_gameManager.Reset();
}

void KelvoraManager::cargarMenu() { LoadScene("Menu"); }

// ---------------------------------------------------------------- witch, level and target

void KelvoraManager::SeleccionarBruja(int seleccion, bool minijuego) {
  _brujaSeleccionada = seleccion;
  // The choice is saved as well as cached, so the next start-up's Awake selects the same witch.
  DataManager::SetBrujaSeleccionada(seleccion);
  _estadoBruja = DataManager::GetEstadoBruja(seleccion);
  // The id must be in place before LeerNivel, which loads whatever `_nivel` names. A minigame id
  // depends on the witch alone, an ordinary one also on her state, so the state is read first.
  _nivel = (minijuego ? NivelId::Minijuego(seleccion) : NivelId::Nivel(seleccion, _estadoBruja)).Texto();
  LeerNivel(false);
}

void KelvoraManager::LeerNivel(bool repetirForma) {
  std::string error;
  // The load replaces the previous definition even when it fails, so a stale level is not played
  // by mistake.
  _definicionNivel = ContenedorGrupos::Load(_nivel, &error);
  if (!_definicionNivel) {
    // An empty error text is logged as a warning only; a text from the loader is logged as an
    // error with its reason.
    if (error.empty()) {
      Log::Warning("Fallo al leer el nivel (" + _nivel + "), se carga 1-1");
    } else {
      // A broken file must not stop the game: it is reported and the first level stands in.
      Log::Error("Fallo al leer el nivel (" + _nivel + "): " + error + "; se carga 1-1");
    }
    // When "1-1" itself was the level that failed, a second attempt would read the same file
    // again. `_nivel` keeps the requested id even when the fallback is loaded.
    if (_nivel != kNivelPorDefecto) {
      _definicionNivel = ContenedorGrupos::Load(kNivelPorDefecto, &error);
      if (!_definicionNivel)
        Log::Error(std::string("KelvoraManager: level 1-1 cannot be read either") +
                   (error.empty() ? "" : " (" + error + ")"));
    }
  }
  // The puzzle kind is refreshed before the draw because sortearForma asks esNumeros, which
  // depends on it. This also replaces a kind set by SetZonaDidactica or SetTipoPuzle.
  _tipoPuzle = DataManager::GetTipoPuzle();
  if (!repetirForma) sortearForma();
}

void KelvoraManager::sortearForma() {
  // Both ends of the range are included, hence the - 1: eight colours give 0 to 7.
  _colorCorrecto = Random::RangeInclusive(0, kNumeroColores - 1);
  if (esNumeros()) {
    _formaCorrecta = Random::RangeInclusive(0, kNumeroNumeros - 1);
  } else {
    // Every shape but the one never asked for, each as likely.
    const int r = Random::RangeInclusive(0, kNumeroFormas - 2);
    // Drawing from one value fewer and stepping over the excluded index avoids a retry loop. With
    // the rectangle at 4, r runs from 0 to 6: 0 to 3 stay, 4 becomes 5 and 6 becomes 7.
    _formaCorrecta = r < Indice(kFormaNuncaObjetivo) ? r : r + 1;
  }
}

bool KelvoraManager::esNumeros() const {
  // Kind 4 means numbers in either mode; kind 3 means numbers only in mode 1. The answer can
  // therefore change with the saved mode while `_tipoPuzle` stays the same.
  return _tipoPuzle == 4 || (_tipoPuzle == 3 && ModoJuego() == 1);
}

int KelvoraManager::ModoJuego() const { return DataManager::GetModo(); }

std::string KelvoraManager::ModoJuegoTexto() const { return ModoJuego() != 0 ? "N" : "F"; }

void KelvoraManager::AvanzarTipoPuzle() {
  DataManager::AvanzarTipoPuzle();
  // The advance happens in the saved data, so the cached kind is read back to keep the two equal.
  _tipoPuzle = DataManager::GetTipoPuzle();
}

void KelvoraManager::SetZonaDidactica(bool _enDidactica, int _puzzle, int _piezas) {
  _enZonaDidactica = _enDidactica;
  _puzzleDesdeZona = _puzzle;
  _piezasDesdeZona = _piezas;
  // Leaving the zone stores the three values but keeps the current kind and target; the saved kind
  // returns with the next LeerNivel or AvanzarTipoPuzle.
  if (_enDidactica) {
    _tipoPuzle = _puzzle;
    sortearForma();
  }
}

// ---------------------------------------------------------------- pictures, colours and names

std::string KelvoraManager::ObtenerFormaN(int n, bool animales, bool numeros) const {
  // `animales` wins when both flags are set.
  const auto& tabla = animales ? _def.DefinicionFormasAnimal : numeros ? _def.DefinicionNumeros : _def.DefinicionFormas;
  if (tabla.empty()) return {};
  // An index outside the table is pulled to the nearest end: with five numbers, 9 gives entry 4
  // and -1 gives entry 0. The empty table was ruled out above, as clamp needs a valid range.
  return tabla[static_cast<std::size_t>(std::clamp(n, 0, static_cast<int>(tabla.size()) - 1))]._sprite;
}

platform::Color KelvoraManager::ObtenerColorN(int n) const {
  if (_def.DefinicionColores.empty()) return platform::Color::White();
  const int i = std::clamp(n, 0, static_cast<int>(_def.DefinicionColores.size()) - 1);
  return _def.DefinicionColores[static_cast<std::size_t>(i)]._color;
}

platform::Color KelvoraManager::ObtenerColor(bool correcto) const {
  const int total = static_cast<int>(_def.DefinicionColores.size());
  // With fewer than two colours there is no other one to offer, so the target colour is returned
  // even for a wrong piece.
  if (correcto || total < 2) return ObtenerColorN(_colorCorrecto);
  int r = Random::RangeInclusive(0, total - 2);
  if (r == _colorCorrecto) r += 1;
  return ObtenerColorN(r);
}

std::string KelvoraManager::ObtenerForma(bool correcta, int puzzle, int pieza) {
  const bool numeros = esNumeros();
  const int numNumeros = static_cast<int>(_def.DefinicionNumeros.size());
  const int numFormas = static_cast<int>(_def.DefinicionFormas.size());
  int f = _formaCorrecta;
  if (!correcta) {
    if (numeros) {
      f = Random::RangeInclusive(0, std::max(0, numNumeros - 2));
    } else {
      const int r = Random::RangeInclusive(0, std::max(0, numFormas - 2));
      f = r == _formaCorrecta ? r + 1 : r;
    }
  }
  // Numbers are whole pictures, so `puzzle` and `pieza` play no part in this branch.
  if (numeros) {
    // A target drawn for shapes can exceed the number table: index 7 with five numbers is logged
    // and becomes 0. The emptiness test must still come before the access, since 0 is no valid
    // index in an empty table.
    if (f >= numNumeros || f < 0) {
      Log::Warning("Forma numero equivocada");
      f = 0;
    }
    if (numNumeros == 0) return {};
    return _def.DefinicionNumeros[static_cast<std::size_t>(f)]._sprite;
  }
  const std::vector<std::string>* piezas = nullptr;
  switch (puzzle) {
    case 1:
      // Unlike the numbers, a shape index outside the table is not replaced: the caller gets ""
      // and has to cope with no picture.
      if (f < 0 || f >= numFormas) {
        Log::Warning("KelvoraManager: shape " + std::to_string(f) + " outside the shapes table");
        return {};
      }
      return _def.DefinicionFormas[static_cast<std::size_t>(f)]._sprite;
    case 2: piezas = &_def.Piezas2; break;
    case 4: piezas = &_def.Piezas4; break;
    case 6: piezas = &_def.Piezas6; break;
    default: return {};
  }
  // The table holds all pieces of shape 0, then all of shape 1, and so on: piece 3 of shape 2 in a
  // 4-piece puzzle is 3 + 4 * 2 = 11. The wide type keeps an odd shape index from overflowing the
  // product.
  const long long i = static_cast<long long>(pieza) + static_cast<long long>(puzzle) * f;
  // Checking the final index alone is not enough: piece 5 of shape 2 in a 4-piece puzzle gives 13,
  // a valid element that belongs to shape 3.
  if (pieza < 0 || pieza >= puzzle || i < 0 || i >= static_cast<long long>(piezas->size())) {
    Log::Warning("KelvoraManager: no piece " + std::to_string(pieza) + " of shape " +
                 std::to_string(f) + " in a puzzle of " + std::to_string(puzzle));
    return {};
  }
  return (*piezas)[static_cast<std::size_t>(i)];
}

std::string KelvoraManager::ObtenerNombreForma() const {
  // The name getters do not clamp as ObtenerFormaN does: a wrong index gives "" instead of naming
  // another entry.
  if (_formaCorrecta < 0 || _formaCorrecta >= static_cast<int>(_def.DefinicionFormas.size())) return {};
  return _def.DefinicionFormas[static_cast<std::size_t>(_formaCorrecta)]._name;
}

std::string KelvoraManager::ObtenerNombreAnimal() const {
  if (_formaCorrecta < 0 || _formaCorrecta >= static_cast<int>(_def.DefinicionFormasAnimal.size())) return {};
  return _def.DefinicionFormasAnimal[static_cast<std::size_t>(_formaCorrecta)]._name;
}

std::string KelvoraManager::ObtenerNombreNumero() const {
  // `_formaCorrecta` is shared by shapes, animals and numbers, so the caller must ask for the name
  // that fits the current kind; a shape target of 6 has no name among five numbers.
  if (_formaCorrecta < 0 || _formaCorrecta >= static_cast<int>(_def.DefinicionNumeros.size())) return {};
  return _def.DefinicionNumeros[static_cast<std::size_t>(_formaCorrecta)]._name;
}

std::string KelvoraManager::ObtenerNombreColor() const {
  if (_colorCorrecto < 0 || _colorCorrecto >= static_cast<int>(_def.DefinicionColores.size())) return {};
  return _def.DefinicionColores[static_cast<std::size_t>(_colorCorrecto)].nombre;
}

std::string KelvoraManager::ObtenerFuente() const {
  const std::string actual = Idioma();
  for (const FuenteIdioma& f : _def.FuentesIdioma)
    if (f.Idioma == actual) return f.Fuente;
  return {};
}

// ---------------------------------------------------------------- language

std::string KelvoraManager::Idioma() const {
  // The hooks are tested on each call, so the answer follows the store as soon as it is connected.
  return LocalizacionConectada() ? IdiomaLocalizacion() : kIdiomaSinLocalizacion;
}

void KelvoraManager::Idioma(const std::string& codigo) {
  // Which codes exist is the store's to say; without it there is nothing to switch.
  if (LocalizacionConectada()) CambiarIdiomaLocalizacion(codigo);
}

void KelvoraManager::SeleccionarIdioma(const std::string& idioma) {
  if (!LocalizacionConectada()) {
    Log::Warning("KelvoraManager: no localization store connected; the language stays as saved");
    return;
  }
  Idioma(idioma);
  // The language is read back from the store, not taken from `idioma`: a code the store ignored
  // leaves the old language active, and that is the one saved.
  DataManager::SetIdioma(Idioma());
}

// This touches neither the saved data nor `_nivel`; the level to play still has to be set and read
// separately.
void KelvoraManager::SetBruja(int bruja, int estado) {
  _brujaSeleccionada = bruja;
  _estadoBruja = estado;
}

void KelvoraManager::SetNivel(std::string nivel) { _nivel = std::move(nivel); }

std::vector<Grupo> KelvoraManager::TomarGrupos() {
  if (!_definicionNivel) return {};
  std::vector<Grupo> grupos = std::move(_definicionNivel->Grupos);
  // A moved-from vector has unspecified contents, so it is cleared to make a second call return an
  // empty list.
  _definicionNivel->Grupos.clear();
  return grupos;
}

// The indexes are stored unchecked; the getters that use them handle values outside their tables.
void KelvoraManager::SetObjetivo(int forma, int color) {
  _formaCorrecta = forma;
  _colorCorrecto = color;
}

void KelvoraManager::GuardarEntregada(std::string forma, platform::Color color) {
  _formaEntregada = std::move(forma);
  _colorEntregado = color;
}

// ---------------------------------------------------------------- results, character and age

ResultadoEscena KelvoraManager::LeerPuntuacion() {
  // The copy is taken before the reset, so a result is handed out once and a later scene cannot
  // report it again.
  const ResultadoEscena p = _puntuacion;
  _puntuacion = {};
  return p;
}

int KelvoraManager::LeerEstrellas() {
  const int e = _estrellas;
  _estrellas = 0;
  return e;
}

void KelvoraManager::SetPersonaje(int valor) {
  // Both copies change here, while SetPersonajeMinijuego changes only the cached one;
  // GetPersonaje(true) then brings the saved character back.
  DataManager::SetPersonaje(valor);
  _personaje = valor;
}

int KelvoraManager::GetPersonaje(bool LeerPref) {
  if (LeerPref) _personaje = DataManager::GetPersonaje();
  // Only the returned value is clamped; the cached one stays as it was read or set.
  return std::clamp(_personaje, 0, kNumeroPersonajes - 1);
}

int KelvoraManager::Edad() {
  _edad = DataManager::Edad();
  return _edad;
}

void KelvoraManager::Edad(int valor) {
  _edad = valor;
  DataManager::Edad(valor);
}

int KelvoraManager::GetNivelSuma() const { return DataManager::GetNivelSuma(); }
int KelvoraManager::GetNivelResta() const { return DataManager::GetNivelResta(); }

int KelvoraManager::GetEstrellasNecesarias(int numJugador) const {
  // The array length follows kNumeroPersonajes, so a new character without a figure here would
  // silently need 0 stars. The clamp makes 9 return 600 and -1 return 0.
  static constexpr std::array<int, kNumeroPersonajes> kEstrellas = {0, 15, 100, 600};
  return kEstrellas[static_cast<std::size_t>(std::clamp(numJugador, 0, kNumeroPersonajes - 1))];
}

// ---------------------------------------------------------------- locks and ads

void KelvoraManager::ComprobarBloqueos() {
  for (int n = 1; n <= 6; ++n) DataManager::SetBloqueoBruja(n, false);
  // The hero is opened outright; the other characters' locks are worked out afresh from the
  // minigames on each start, replacing what was stored.
  DataManager::SetBloqueoPersonaje(kPersonajeHeroe, false);
  // Character n opens with the minigame of witch n.
  for (int n = kPersonajePequenno; n < kNumeroPersonajes; ++n)
    DataManager::SetBloqueoPersonaje(n, !DataManager::GetMinijuego(n));
  for (int i = 0; i <= 6; ++i) DataManager::SetBloqueoZonaDidactica(i, 0);
}

bool KelvoraManager::MostrarIntersticial() {
  // The count starts at 1, so successive calls give 2, 0, 1, 2, 0 and the second and fifth return
  // true. Asking changes the state, so call this once per occasion.
  _cuentaIntersticial = (_cuentaIntersticial + 1) % 3;
  return _cuentaIntersticial == 0;
}

}  // namespace kelvora
