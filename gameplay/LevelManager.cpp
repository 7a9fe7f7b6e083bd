// SPDX-License-Identifier: GPL-3.0-or-later
#include "gameplay/LevelManager.h"

#include <algorithm>
#include <utility>

#include "core/PatronesColor.h"
#include "core/DataManager.h"
#include "core/DefinicionesJuego.h"
#include "core/KelvoraManager.h"
#include "core/TipoMinijuego.h"
#include "gameplay/AnaliticaNivel.h"
#include "uianim/BarraProgreso.h"
#include "gameplay/BarraProgresoVida.h"
#include "gameplay/BonusCounter.h"
#include "uianim/ContadorEstrellas.h"
#include "gameplay/FXPool.h"
#include "gameplay/FeedbackTexto.h"
#include "gameplay/GroupController.h"
#include "gameplay/HorizonteNivel.h"
#include "gameplay/PlayerController.h"
#include "gameplay/ResultadoNivel.h"
#include "gameplay/ShapeController.h"
#include "language/Localizator.h"
#include "language/MusicManager.h"
#include "language/VoiceManager.h"
#include "platform/anim/Animator.h"
#include "platform/base/Log.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/render/TextMesh.h"
#include "platform/scene/Object.h"
#include "platform/scene/Random.h"
#include "platform/scene/Scene.h"
#include "platform/scene/Time.h"

namespace kelvora {

using platform::Log;
using platform::Object;
using platform::Random;
using platform::Time;
using platform::Vector3;

// Runs a gameplay scene: it lays out the pieces, scrolls them left and carries out what the rules
// decide. Awake publishes the instance and picks the avatar; Start then prepares the display,
// starts the rules and builds either a normal level or a minigame pool. Catches, hits and end
// markers go into _reglas, and its events come back through the listeners of _escucharReglas,
// which drive sound, hero, bars and end screens. Without a KelvoraManager the scene loads
// "company" instead, and _sinGestor keeps the rest from running.
platform::Ref<LevelManager> LevelManager::s_levelManager;

namespace {

// Gives null both when no object has that name and when the object lacks the component, so what it
// returns is tested before use.
template <class T>
T* Buscar(const char* nombre) {
  Object* o = Object::Find(nombre);
  return o ? o->GetComponent<T>() : nullptr;
}

void Mostrar(const platform::Ref<platform::SpriteRenderer>& sr, bool on) {
  if (sr) sr->SetEnabled(on);
}

// An even draw among the values 0..n-1 other than `excluido`.
int OtroQue(int excluido, int n) {
  // Draws from one value fewer and moves results at or above the excluded one up by one. With n =
  // 5 and 2 excluded, draws 0, 1, 2, 3 become 0, 1, 3, 4, each equally likely.
  const int r = Random::RangeInclusive(0, std::max(0, n - 2));
  return r >= excluido ? r + 1 : r;
}

}  // namespace

LevelManager::LevelManager(LevelManagerDef def) : _def(std::move(def)) {
  // Subscribed in the constructor so the listeners are in place before Start calls
  // _reglas.Empezar.
  _escucharReglas();
  // Invoke finds these operations by their text, so a name changed here must change in the Invoke
  // and CancelInvoke calls too.
  DefineOperation("_inicioDiferido", [this] {
    if (_playerController) _playerController->Iniciado = true;
  });
  DefineOperation("_pausarFin", [this] { _pausarFin(); });
  DefineOperation("_finPenalizacion", [this] { _finPenalizacion(); });
  DefineOperation("ReponeVida", [this] { ReponeVida(); });
  DefineOperation("_cambiarFormasMJ", [this] { _cambiarFormasMJ(); });
  DefineOperation("_alimentarMinijuego", [this] { _alimentarMinijuego(); });
  // Called by the scene's animations and buttons.
  DefineOperation("MostrarTutorial", [this] { MostrarTutorial(); });
  DefineOperation("SayAreYouReady", [this] { SayAreYouReady(); });
  DefineOperation("NombrarItemBuscado", [this] { NombrarItemBuscado(); });
  DefineOperation("goToMenu", [this] { goToMenu(); });
  DefineOperation("RepetirGameplay", [this] { RepetirGameplay(); });
  DefineOperation("AbortLevel", [this] { AbortLevel(); });
  DefineOperation("RepetirLevel", [this] { RepetirLevel(); });
  DefineOperation("LiberarJugador", [this] {
    if (_playerController) _playerController->Blocked = false;
  });
  // The tutorial itself raises and lowers this flag; MostrarTutorial only fires the trigger. While
  // it is up, minigame feeding waits and the help hint's idle time stays at zero.
  DefineOperation("InicioTutorial", [this] { _mostrandoTutorial = true; });
  DefineOperation("FinTutorial", [this] { _mostrandoTutorial = false; });
}

LevelManager::~LevelManager() = default;

LevelManager* LevelManager::Instance() { return s_levelManager.Get(); }

void LevelManager::OnDestroy() {
  // Cleared only if it still points here, so a manager that has registered since keeps its place.
  if (s_levelManager.Get() == this) s_levelManager.Reset();
}

// ---------------------------------------------------------------- set-up

void LevelManager::Awake() {
  s_levelManager = this;
  _gm = KelvoraManager::Instance();
  _barraProgreso = Buscar<BarraProgreso>("BarraProgresoPivot");
  _barraProgreso2 = Buscar<BarraProgreso>("BarraProgreso2Pivot");
  _barraProgresoVida = Buscar<BarraProgresoVida>("BarraVidaPivot");
  _contadorEstrellas = Buscar<ContadorEstrellas>("MarcoEstrellas");
  _contadorBonus = Buscar<BonusCounter>("ContadorBonus");
  if (!_gm) {
    // Tells Start that the scene change has already been asked for, so it isn't requested twice.
    _sinGestor = true;
    LoadScene("company");
    return;
  }
  // Keeps the character within the avatar list. An empty list gives 0, which GetAvatar then
  // answers with null.
  _avatar = std::clamp(_gm->GetPersonaje(false), 0, std::max(0, static_cast<int>(_def.Avatares.size()) - 1));
  tipoNumeros = _gm->esNumeros();
  for (std::size_t i = 0; i < _def.Avatares.size(); ++i)
    if (_def.Avatares[i]) _def.Avatares[i]->SetActive(static_cast<int>(i) == _avatar);
  if (auto* retrato = Buscar<platform::SpriteRenderer>("PersonajeVida"))
    if (_avatar < static_cast<int>(_def.AvataresVida.size())) retrato->SetPicture(_def.AvataresVida[static_cast<std::size_t>(_avatar)]);
  if (Object* avatar = GetAvatar()) _playerController = avatar->GetComponentInChildren<PlayerController>();
}

void LevelManager::Start() {
  if (Object* formas = Object::Find("Formas")) {
    _tFormas = formas;
    // _posFormas is the running position that Update moves and writes back, so it must start from
    // where the container stands.
    _posFormas = _posInicialFormas = formas->transform().position();
  }
  _animator = gameObject().GetComponent<platform::Animator>();
  if (!_gm) {
    if (!_sinGestor) LoadScene("company");
    _sinGestor = true;
    return;
  }
  _mm = Buscar<MusicManager>("MusicManager");
  _vm = VoiceManager::Instance();
  if (_animator) _animator->SetInteger("Personaje", _avatar);

  const std::string dificultad = _gm->ModoJuegoTexto();
  _minijuego = _gm->DefinicionNivel() ? _gm->DefinicionNivel()->Minijuego : 0;
  if (_animator) _animator->SetInteger("Minijuego", _minijuego);
  if (_minijuego == kNivelNormal) {
    AnaliticaNivel::EnviarResultadoNivel(_gm->Nivel(), dificultad, "inicio", 0, 0);
  } else {
    AnaliticaNivel::EnviarResultadoMinijuego(std::to_string(_minijuego), dificultad, "inicio", 0);
    if (_barraProgresoVida) _barraProgresoVida->DesaparecerPorBonus();
  }
  // The hero counts as started only after five seconds, the same wait a minigame has before its
  // first piece.
  Invoke("_inicioDiferido", 5.f);

  _cambiarModeloInicio();
  _actualizaModeloHUD(_gm->FormaCorrecta(), _gm->ColorCorrecto(), _minijuego == kMinijuegoAnimales);
  if (_def.TituloModelo) {
    // The caption names what the child must look for: a colour when shapes vary, an animal, a
    // number in normal levels with number characters, or shape and colour when colour decides.
    // Whatever is left uses the shape's name. The number test comes before the colour test, so a
    // number level never gets the shape-and-colour caption.
    const std::string nombre = _minijuego == kMinijuegoFormasVarias ? _gm->ObtenerNombreColor()
                               : _minijuego == kMinijuegoAnimales   ? _gm->ObtenerNombreAnimal()
                               : (_minijuego == kNivelNormal && tipoNumeros) ? _gm->ObtenerNombreNumero()
                               // Wrong pieces of the wanted shape in another colour: the caption says the colour.
                               : (_minijuego == kNivelNormal && _gm->DefinicionNivel() && _gm->DefinicionNivel()->ImportaElColor())
                                   ? DefinicionesJuego::ClaveFormaYColor(_gm->FormaCorrecta(), _gm->ColorCorrecto())
                                   : _gm->ObtenerNombreForma();
    _def.TituloModelo->Localizar(nombre);
  }
  _gm->GuardarEntregada(ObtenerFormaCorrecta(false), ObtenerColorCorrecto());
  if (_contadorBonus) _contadorBonus->InicializarFormas(false, false, false);

  ReglasNivel::Nivel nivel;
  nivel.minijuego = _minijuego;
  nivel.modoNormal = _gm->ModoJuego() == 1;
  if (_gm->DefinicionNivel()) nivel.objetivo = _gm->DefinicionNivel()->Objetivo();
  // Normal mode counts from zero; the other mode carries on from the points already held for the
  // selected witch.
  nivel.puntosAntes = nivel.modoNormal ? 0 : DataManager::GetPuntosBruja(DataManager::GetBrujaSeleccionada());
  _reglas.Empezar(nivel);
  if (nivel.objetivo > 0) {
    // The bars open at the share already earned: 30 earlier points towards 120 give 0.25. The cast
    // avoids integer division, and the test above avoids dividing by zero.
    const float f = static_cast<float>(nivel.puntosAntes) / static_cast<float>(nivel.objetivo);
    if (_barraProgreso) _barraProgreso->ActualizaBarra(f, true);
    if (_barraProgreso2) _barraProgreso2->ActualizaBarra(f, true);
  }
  if (_def.BrujaBuena) _animBrujaBuena = _def.BrujaBuena->GetComponent<platform::Animator>();

  if (!_def.FondosBruja.empty()) {
    // The selected witch counts from 1 and the list from 0: with four backgrounds, witch 4 gives
    // index 3, and a value of 0 is raised to 1 and gives index 0.
    const int i = std::clamp(_gm->BrujaSeleccionada(), 1, static_cast<int>(_def.FondosBruja.size())) - 1;
    Log::Info("Background and sky index: " + std::to_string(i));
    if (_def.FondosBruja[static_cast<std::size_t>(i)]) _def.FondosBruja[static_cast<std::size_t>(i)]->SetActive(true);
    if (_def.Cielo && i < static_cast<int>(_def.Cielos.size())) _def.Cielo->SetPicture(_def.Cielos[static_cast<std::size_t>(i)]);
    // Index 3 is the fourth witch, the only one whose sky is also tinted.
    if (_def.Cielo && i == 3) _def.Cielo->SetColor(_def.ColorCieloBruja4);
  }
  _fxPool = Buscar<FXPool>("FXPoolGrupo");
  _ftFeedback = Buscar<FeedbackTexto>("FeedbackTextos");

  if (_minijuego == kNivelNormal)
    _colocarFormas();
  else
    _colocarMinijuego();

  // The tutorial opens by itself once per avatar; the stored mark stops it in later levels.
  if (!DataManager::GetTutorial(_avatar)) {
    MostrarTutorial();
    DataManager::SetTutorial(_avatar, 1);
  }
}

// Dresses the model shown at the start to match the goal. When colours vary, the shape is black
// beside its colour sprites; when shapes vary, the multi-shape sprite replaces it in the wanted
// colour. Otherwise it shows the wanted shape or animal in its colour.
void LevelManager::_cambiarModeloInicio() {
  if (!_def.ModeloInicio) return;
  if (_minijuego == kMinijuegoColoresVarios) {
    Mostrar(_def.ColoresMinijuegoInicio, true);
    _def.ModeloInicio->SetPicture(ObtenerFormaCorrecta(false));
    _def.ModeloInicio->SetColor(platform::Color::Black());
  } else if (_minijuego == kMinijuegoFormasVarias) {
    Mostrar(_def.ModeloInicio, false);
    if (_def.MultiformaInicio) {
      _def.MultiformaInicio->SetEnabled(true);
      _def.MultiformaInicio->SetColor(ObtenerColorCorrecto());
      PatronesColor::AplicarSegunTinte(*_def.MultiformaInicio);
    }
  } else {
    _def.ModeloInicio->SetPicture(ObtenerFormaCorrecta(_minijuego == kMinijuegoAnimales));
    _def.ModeloInicio->SetColor(ObtenerColorCorrecto());
  }
  PatronesColor::AplicarSegunTinte(*_def.ModeloInicio);
}

// Does for the play screen's badge what _cambiarModeloInicio does for the start model, but takes
// the target as arguments so _cambiarFormasMJ can refresh it after the goal changes.
void LevelManager::_actualizaModeloHUD(int forma, int color, bool animal) {
  if (!_def.ModeloHUD) return;
  if (_minijuego == kMinijuegoFormasVarias) {
    _def.ModeloHUD->SetPicture(_def.Multiforma);
    // Shown upright at the badge's own size (not flipped, not grown out of the badge).
    _def.ModeloHUD->SetColor(ColorSeleccionado(color));
  } else if (_minijuego == kMinijuegoColoresVarios) {
    _def.ModeloHUD->SetPicture(FormaSeleccionada(forma, false, true));
    _def.ModeloHUD->SetColor(platform::Color::Black());
    Mostrar(_def.ColoresMinijuego, true);
  } else {
    _def.ModeloHUD->SetPicture(FormaSeleccionada(forma, animal, _minijuego != kNivelNormal));
    _def.ModeloHUD->SetColor(ColorSeleccionado(color));
  }
  PatronesColor::AplicarSegunTinte(*_def.ModeloHUD);
}

// ---------------------------------------------------------------- queries

Object* LevelManager::GetAvatar() const {
  if (_avatar < 0 || _avatar >= static_cast<int>(_def.Avatares.size())) return nullptr;
  return _def.Avatares[static_cast<std::size_t>(_avatar)].Get();
}

// Tells where a caught piece flies: to the bonus counter in a minigame or bonus run, otherwise to
// the parent of the progress bar. It is null when the scene has neither, so callers must allow for
// that.
platform::Transform* LevelManager::GetContadorDestino() const {
  if ((_minijuego != kNivelNormal || _reglas.modoBonus()) && _contadorBonus) return _contadorBonus->GetDestinoVuelo();
  if (_barraProgreso) return _barraProgreso->transform().parent();
  return nullptr;
}

std::string LevelManager::FormaSeleccionada(int f, bool animal, bool /*minijuego*/) const {
  if (!_gm) return {};
  if (f == -1) {
    const auto& tabla = tipoNumeros ? _gm->DefinicionNumeros() : _gm->DefinicionFormas();
    // A shape of -1 asks for a random one, and the last entry of the table is left out: ten
    // entries give 0 to 8. Colours, drawn in ColorSeleccionado, use their whole table.
    f = Random::RangeInclusive(0, std::max(0, static_cast<int>(tabla.size()) - 2));
  }
  // Number pictures are used only in normal levels; a minigame keeps its shapes or animals even
  // for a number character.
  return _gm->ObtenerFormaN(f, animal, tipoNumeros && _minijuego == kNivelNormal);
}

platform::Color LevelManager::ColorSeleccionado(int c) const {
  if (!_gm) return platform::Color::Black();
  if (c == -1) c = Random::RangeInclusive(0, std::max(0, static_cast<int>(_gm->DefinicionColores().size()) - 1));
  return _gm->ObtenerColorN(c);
}

std::string LevelManager::ObtenerFormaCorrecta(bool animal) const {
  return _gm ? FormaSeleccionada(_gm->FormaCorrecta(), animal, false) : std::string();
}

platform::Color LevelManager::ObtenerColorCorrecto() const {
  return _gm ? _gm->ObtenerColor(true) : platform::Color::Black();
}

// ---------------------------------------------------------------- layout

const std::vector<platform::Template>& LevelManager::_plantillasGrupo(int tamanno) const {
  switch (tamanno) {
    case 3: return _def.Grupos_3;
    case 5: return _def.Grupos_5;
    case 10: return _def.Grupos_10;
    case 20: return _def.Grupos_20;
    // Size 1 and sizes without a list of their own share the single-piece templates.
    default: return _def.Grupos_1;
  }
}

// Places a template's object under the "Formas" container so it scrolls with the level. A missing
// template logs a warning and gives null, which callers must check.
Object* LevelManager::_crear(const platform::Template& t, Vector3 posicion) {
  if (!t) {
    Log::Warning("LevelManager: a template of the level scene is missing; nothing placed");
    return nullptr;
  }
  return &gameObject().scene().Instantiate(t, _tFormas.Get(), posicion);
}

// A power-up is a single-piece group told to act as one, so its touch comes back through
// GroupController::FormaRecogida to AplicarPowerUP.
void LevelManager::_powerUp(int n, float x, float y) {
  if (_def.Grupos_1.empty()) return;
  Object* o = _crear(_def.Grupos_1[0], {x, y, 0});
  if (!o) return;
  if (auto* g = o->GetComponent<GroupController>()) g->SetPowerUP(n);
  o->transform().SetLocalScale({0.5f, 0.5f, 1});
}

void LevelManager::_barrera(float x) {
  // Four bombs stand at 0, 1/4, 3/4 and 4/4 of the height, and the skipped middle step is the gap
  // to fly through. Between -3 and 5 they sit at -3, -1, 3 and 5, leaving 1 open.
  for (int k : {0, 1, 3, 4}) _powerUp(3, x, _minHeight + (_maxHeight - _minHeight) * static_cast<float>(k) / 4.f);
}

// Places the named extra at x and returns where the layout goes on. An empty or unknown name
// places nothing and returns x unchanged. In the combined kinds the returned x also covers the
// second part: the barrier after the potions stands at x + 6 and the layout resumes at x + 8.
float LevelManager::_colocarPowerUPs(const std::string& tipo, float x) {
  auto alto = [this] { return Random::Range(_minHeight, _maxHeight); };
  if (tipo == "Gigante") { _powerUp(0, x, alto()); return x + 3; }
  if (tipo == "Iman") { _powerUp(1, x, alto()); return x + 3; }
  if (tipo == "Diminuto") { _powerUp(2, x, alto()); return x + 3; }
  if (tipo == "Bomba") { _powerUp(3, x, alto()); return x + 3; }
  if (tipo == "Pociones") {
    _powerUp(0, x, _minHeight);
    _powerUp(2, x, _maxHeight);
    return x + 3;
  }
  if (tipo == "Barrera") { _barrera(x); return x + 2; }
  if (tipo == "BarreraIman") {
    _barrera(x);
    _powerUp(1, x + 3, alto());
    return x + 5;
  }
  if (tipo == "PocionesBarrera") {
    _powerUp(0, x, _minHeight);
    _powerUp(2, x, _maxHeight);
    _barrera(x + 6);
    return x + 8;
  }
  return x;
}

// Lays the level out from left to right, with x as the running edge. Each pass draws one entry at
// random, places its leading extra, the hazard or group and the trailing extra, then uses up one
// unit of that entry.
void LevelManager::_colocarFormas() {
  // The level's entries are used up as they are placed.
  std::vector<Grupo> lista = _gm->TomarGrupos();
  const int m = _gm->DefinicionNivel() ? _gm->DefinicionNivel()->MovimientoVertical : 0;
  const int colores = static_cast<int>(_gm->DefinicionColores().size());
  const int objetivoForma = _gm->FormaCorrecta();
  const int objetivoColor = _gm->ColorCorrecto();
  const PatronesColor::UnaLectura patrones;  // one checked read for the whole layout
  // What lies far ahead sleeps until it comes near: a long level costs no more a frame than a
  // short one. Put to sleep as it is laid out, while it is fresh in memory.
  HorizonteNivel* horizonte = _tFormas ? _tFormas->GetComponent<HorizonteNivel>() : nullptr;
  if (!horizonte && _tFormas) horizonte = &_tFormas->AddComponent<HorizonteNivel>();
  int n = 0;
  for (const Grupo& g : lista) n += std::max(0, g.cantidad);
  // Entries that place nothing would never be consumed.
  std::erase_if(lista, [](const Grupo& g) { return g.cantidad <= 0; });
  // The first objects stand well to the right, so they slide into view instead of appearing in it.
  float x = 20;
  while (n > 0 && !lista.empty()) {
    // The draw is weighted by what each entry has left. With quantities 3, 1 and 2, n is 6; b = 4
    // passes the first (leaving 1) and the second (leaving 0) and lands on the third. This holds
    // only while n equals the sum of the quantities.
    int b = Random::RangeInclusive(0, n - 1);
    std::size_t elegido = 0;
    while (elegido + 1 < lista.size() && b >= lista[elegido].cantidad) b -= lista[elegido++].cantidad;
    // A copy, because the entry may be erased below before its trailing extra is read.
    const Grupo entrada = lista[elegido];

    x = _colocarPowerUPs(entrada.objetoantes, x);
    float hueco = 0;
    const bool gato = entrada.forma == "Gato", pajaro = entrada.forma == "Pajaro", bruja = entrada.forma == "Bruja";
    if (gato || pajaro || bruja) {
      const std::size_t k = gato ? 0 : pajaro ? 1 : 2;
      // The cat runs at a fixed height; birds and witches get a random one.
      const float y = gato ? -3.5f : Random::Range(_minHeight, _maxHeight);
      if (k < _def.Peligros.size()) _crear(_def.Peligros[k], {x, y, 0});
      hueco = 3;
    } else if (const auto& plantillas = _plantillasGrupo(entrada.tamanno); !plantillas.empty()) {
      const auto& plantilla = plantillas[static_cast<std::size_t>(Random::RangeExclusive(0, static_cast<int>(plantillas.size())))];
      Object* o = _crear(plantilla, {x, 0, 0});
      GroupController* grupo = o ? o->GetComponent<GroupController>() : nullptr;
      if (grupo) {
        // The colour word decides first whether the piece is right. Any word but "Igual" gives
        // another colour, and the shape words below can still overrule the result.
        bool correcto = entrada.color == "Igual";
        int color = correcto ? objetivoColor : OtroQue(objetivoColor, colores);
        int forma = objetivoForma;
        bool estrella = false;
        // m is a percentage: with 30, the draws 0 to 29 move and 30 to 99 stay still. Zero moves
        // nothing, and 100 moves every piece except stars.
        bool movimiento = Random::RangeInclusive(0, 99) < m;
        if (entrada.forma == "Diferente") {
          const int total = tipoNumeros ? static_cast<int>(_gm->DefinicionNumeros().size())
                                        : static_cast<int>(_gm->DefinicionFormas().size());
          // Shape 4 is the one star entries use below, so a wrong shape that comes out as 4 is
          // drawn again. Numbers keep their 4.
          do forma = OtroQue(objetivoForma, total);
          while (!tipoNumeros && forma == 4 && total > 2);
          correcto = false;
        } else if (entrada.forma == "Estrella") {
          forma = 4;
          color = 0;
          // A star entry overrides shape, colour and movement. In FormaRecogida the star test
          // comes before the correct one, so it counts as a star whatever its colour word said.
          estrella = true;
          movimiento = false;
        }
        grupo->SetForma(forma, color, correcto, movimiento, estrella, false);
        o->transform().SetLocalScale({0.5f, 0.5f, 1});
        // The margins are in template units and the group is drawn at half size, hence the 0.5.
        // With heights -3 to 4, 2 below and 1 above, y falls between -2 and 3.5, which keeps the
        // whole formation in the lane.
        const float y = Random::Range(_minHeight + grupo->EspacioDebajo * 0.5f, _maxHeight - grupo->EspacioEncima * 0.5f);
        // The space before is added ahead of placing the group, while the space after waits in
        // hueco until the trailing extra. The margins can only be read once the group exists, so
        // it is created first and moved here.
        x += grupo->EspacioAntes;
        o->transform().SetPosition({x, y, 0});
        hueco = grupo->EspacioDespues;
      }
    }
    // One unit goes on each pass even if nothing could be placed, so the loop ends, and n stays
    // equal to the sum the weighted draw relies on.
    if (--lista[elegido].cantidad <= 0) lista.erase(lista.begin() + static_cast<std::ptrdiff_t>(elegido));
    n -= 1;
    x = _colocarPowerUPs(entrada.objetodespues, x + hueco);
    if (horizonte) horizonte->DormirLoColocado();
  }
  const bool normal = _gm->ModoJuego() == 1;
  // Normal mode closes with the marker that turns the level round, other modes with the one that
  // ends it. It is kept in _goFin so that a bonus run can switch it off.
  _goFin = _crear(normal ? _def.RepeatLevelTemplate : _def.EndLevelTemplate, {x, 0, 0});
  _avanceFinal = x;
  // The closing marker was added after the loop's last call, so it needs a call of its own to be
  // put to sleep.
  if (horizonte) horizonte->DormirLoColocado();
}

// Swaps the progress bar for the bonus counter, placed at the same height, and builds the pools
// that feed the minigame. Nothing comes in until the first _alimentarMinijuego, five seconds
// later.
void LevelManager::_colocarMinijuego() {
  if (_contadorBonus && _barraProgreso) {
    Vector3 p = _contadorBonus->transform().position();
    p.y = _barraProgreso->transform().position().y;
    _contadorBonus->transform().SetPosition(p);
  }
  if (_barraProgreso && _barraProgreso->transform().parent()) _barraProgreso->transform().parent()->gameObject().SetActive(false);
  _colocarPowerUPs("Gigante", 20);
  if (_contadorBonus) {
    _contadorBonus->InicializarFormas(_minijuego == kMinijuegoAnimales, _minijuego == kMinijuegoFormasVarias, _minijuego == kMinijuegoColoresVarios);
    _contadorBonus->Aparecer();
  }
  // Twenty groups, cats and birds wait below the view at y = -20 and are reused during play, so
  // feeding only has to move them.
  for (int i = 0; i < 20; ++i) {
    if (!_def.Grupos_1.empty())
      if (Object* o = _crear(_def.Grupos_1[0], {0, -20, 0})) {
        if (auto* g = o->GetComponent<GroupController>()) {
          // Without this flag the group's own Update would bring it round as if it belonged to a
          // normal level.
          g->Minijuego = true;
          g->AplicarEscala(_minijuego == kMinijuegoAnimales ? 0.4f : 0.3f);
          _vestirGrupoMinijuego(*g);
        }
        _formasMinijuego.emplace_back(o);
      }
    if (_def.Peligros.size() > 0) _gatosMinijuego.emplace_back(_crear(_def.Peligros[0], {0, -20, 0}));
    if (_def.Peligros.size() > 1) _pajarosMinijuego.emplace_back(_crear(_def.Peligros[1], {0, -20, 0}));
  }
  Invoke("_alimentarMinijuego", 5.f);
}

// Every minigame piece is dressed as a right one, with only the free trait drawn at random: the
// colour when colours vary, the shape when shapes vary. Being wrong is left to the cats and birds.
void LevelManager::_vestirGrupoMinijuego(GroupController& g) {
  const int formas = static_cast<int>(_gm->DefinicionFormas().size());
  const int colores = static_cast<int>(_gm->DefinicionColores().size());
  if (_minijuego == kMinijuegoColoresVarios)
    g.SetForma(_gm->FormaCorrecta(), Random::RangeInclusive(0, std::max(0, colores - 1)), true, false, false, false);
  else if (_minijuego == kMinijuegoFormasVarias)
    g.SetForma(Random::RangeInclusive(0, std::max(0, formas - 1)), _gm->ColorCorrecto(), true, false, false, false);
  else
    g.SetForma(_gm->FormaCorrecta(), _gm->ColorCorrecto(), true, false, false, true);
}

// Sends in the next piece or hazard and then schedules itself again, so one Invoke keeps the whole
// minigame going. The chain stops when the level is over; during the tutorial it only waits, with
// danger and pace unchanged.
void LevelManager::_alimentarMinijuego() {
  if (Terminado()) return;
  if (_mostrandoTutorial) {
    Invoke("_alimentarMinijuego", _intervaloMJ);
    return;
  }
  int p = _probPeligroMJ + 1;
  // The danger grows by one with each feeding, and on reaching 76 it drops to 40, so from then on
  // it cycles between 40 and 75.
  if (p >= 76) p = 40;
  _probPeligroMJ = p;
  const float x = 20 + Random::Range(-0.8f, 0.8f);
  // Takes the pool's objects in turn, with index 19 of 20 followed by 0, so the one reused is the
  // one sent out longest ago. The index goes up even when the object itself has gone.
  auto siguiente = [](std::vector<platform::Ref<Object>>& pool, int& i) -> Object* {
    if (pool.empty()) return nullptr;
    Object* o = pool[static_cast<std::size_t>(i % static_cast<int>(pool.size()))].Get();
    i = (i + 1) % static_cast<int>(pool.size());
    return o;
  };
  // With p at 40, the draws 41 to 99 send a piece, 59 in 100. Of the other 41, half bring a bird
  // and half bring nothing.
  if (Random::RangeInclusive(0, 99) > p) {
    if (Object* o = siguiente(_formasMinijuego, _siguienteFormaMJ)) {
      o->transform().SetPosition({x, Random::Range(_minHeight, _maxHeight), 0});
      // Pieces caught on an earlier trip must be switched on again, and the group's count with
      // them, before it is used once more.
      if (auto* g = o->GetComponent<GroupController>()) g->ActivarTodos();
      o->transform().SetLocalScale({0.5f, 0.5f, 1});
    }
  } else if (Random::RangeInclusive(0, 1) == 1) {
    if (Object* o = siguiente(_pajarosMinijuego, _siguientePajaroMJ))
      o->transform().SetPosition({x, Random::Range(_minHeight, _maxHeight), 0});
  }
  // The cat has its own draw, so it can come along with a piece or a bird. With p at 40 the chance
  // is 40 in 200, or one in five.
  if (Random::RangeInclusive(0, 199) < p)
    if (Object* o = siguiente(_gatosMinijuego, _siguienteGatoMJ)) o->transform().SetPosition({x, -3.5f, 0});
  _intervaloMJ -= 0.01f;
  // The pace quickens by a hundredth of a second with each feeding, and once it falls below 0.5 it
  // eases back to 0.8.
  if (_intervaloMJ < 0.5f) _intervaloMJ = 0.8f;
  Invoke("_alimentarMinijuego", _intervaloMJ);
}

// ---------------------------------------------------------------- scrolling

void LevelManager::Update() {
  if (_sinGestor || !_tFormas) return;
  // The position is kept here and written over the container's own, so anything else that moves
  // "Formas" is undone on the next frame. At a level speed of 4 plus a bonus of 3, the content
  // moves 7 units a second.
  _posFormas.x -= (_def.LevelSpeed + _bonusSpeed) * Time::DeltaTime();
  _tFormas->transform().SetPosition(_posFormas);
}

// ---------------------------------------------------------------- flow

void LevelManager::MostrarTutorial() {
  if (!_mostrandoTutorial && _animator) _animator->SetTrigger("MostrarTutorial");
}

void LevelManager::SayAreYouReady() {
  if (_vm) _vm->PlayReady();
}

// Says aloud what the caption and the badge show. The branches follow the caption's choice in
// Start, so a new kind of minigame needs one in both places.
void LevelManager::NombrarItemBuscado() {
  if (!_vm || !_gm) return;
  if (_minijuego == kMinijuegoColoresVarios)
    _vm->NameShape(_gm->FormaCorrecta());
  else if (_minijuego == kMinijuegoAnimales)
    _vm->NameAnimal(_gm->FormaCorrecta());  // the pieces are animals: a shape word would not fit
  else if (_minijuego == kMinijuegoFormasVarias)
    _vm->NameColor(_gm->ColorCorrecto());
  else if (_minijuego == kNivelNormal && tipoNumeros)
    _vm->NameNumber(_gm->FormaCorrecta());
  else
    _vm->NameShapeAndColor();
}

void LevelManager::Pausar(bool _pausado) {
  if (_pausando) return;
  if (_pausado) {
    if (Terminado() || _juegoEnPausa) return;
    _pausando = true;
    if (_def.PantallaPausa) _def.PantallaPausa->SetActive(true);
    _juegoEnPausa = true;
    if (_mm) _mm->Pausa(true);
    Invoke("_pausarFin", 0.2f);
  } else {
    if (_def.PantallaPausa) _def.PantallaPausa->SetActive(false);
    Time::SetTimeScale(1);
    if (_mm) _mm->Pausa(false);
    _juegoEnPausa = false;
  }
}

// A pause being entered as the level ends gives way: the end sequence must not freeze under it.
void LevelManager::_quitarPausa() {
  if (!_pausando && !_juegoEnPausa) return;
  // A freeze still waiting would stop the clock after the pause was lifted, so it is cancelled
  // first.
  CancelInvoke("_pausarFin");
  // Pausar returns at once while this is set, so it must be cleared before the call.
  _pausando = false;
  Pausar(false);
}

void LevelManager::_pausarFin() {
  Time::SetTimeScale(0);
  if (_mm) _mm->SetPasos(false);
  _pausando = false;
}

void LevelManager::AbortLevel() {
  // Behind an end screen the result is already the child's; only that screen's buttons act.
  if (Terminado()) return;
  if (_gm) {
    const std::string dificultad = _gm->ModoJuegoTexto();
    // Giving up a minigame is reported wherever it happens, a normal level only when it is left
    // from the pause.
    if (_minijuego != kNivelNormal)
      AnaliticaNivel::EnviarResultadoMinijuego(std::to_string(_minijuego), dificultad, "abandona", _reglas.estrellas());
    else if (_juegoEnPausa)
      AnaliticaNivel::EnviarResultadoNivel(_gm->Nivel(), dificultad, "abandona", _reglas.puntuacion(), _reglas.estrellas());
    // Leaving early hands over zero points and zero stars in place of a result.
    _gm->GuardarPuntuacion(ResultadoEscena::Puntos(0));
    _gm->GuardarEstrellas(0);
  }
  _bonusSpeed = 0;
  Time::SetTimeScale(1);
  goToMenu();
}

void LevelManager::goToMenu() {
  PararSonidos();
  // Drops the calls still waiting, such as feeding or the end of a penalty, before the scene
  // changes.
  CancelInvoke();
  // Leaving from the pause screen must not carry a stopped clock into the next scene.
  Time::SetTimeScale(1);
  LoadScene("Menu");
}

void LevelManager::PararSonidos() {
  if (_mm) {
    _mm->SetPasos(false);
    _mm->ActivarSonidoVuelo(false);
  }
  if (_playerController) _playerController->StopFX();
}

void LevelManager::RepetirGameplay() {
  // The layout took the level's groups with TomarGrupos, so the level is read again before the
  // scene is loaded anew.
  if (_gm) _gm->LeerNivel(true);
  if (_mm) {
    _mm->SetPasos(false);
    _mm->ActivarSonidoVuelo(false);
  }
  CancelInvoke();
  Time::SetTimeScale(1);
  LoadScene("Gameplay");
}

void LevelManager::RepetirLevel() { _reglas.RepetirLevel(); }

// ---------------------------------------------------------------- rules

void LevelManager::SumarPuntos(int cantidad) { _reglas.SumarPuntos(cantidad); }
void LevelManager::SumarEstrella(bool globos) { _reglas.SumarEstrella(globos); }
void LevelManager::AplicarPowerUP(int powerUP) { _reglas.AplicarPowerUP(powerUP); }
void LevelManager::Penalizar(bool formaMala) {
  // The rules know nothing of the hero, so his giant state is passed along with the hit. Without a
  // player it counts as not giant.
  _reglas.Penalizar(formaMala, _playerController && _playerController->Gigante);
}
void LevelManager::ColocarFinNivel(bool bonus) { _reglas.ColocarFinNivel(bonus); }
void LevelManager::EndLevel() { _reglas.EndLevel(); }
void LevelManager::ReponeVida() { _reglas.ReponeVida(); }
void LevelManager::_finPenalizacion() {
  if (_playerController) _playerController->SetParalizado(false);
}

// What the rules decide, shown and played by the scene. The bars and the bonus counter listen
// for themselves; everything else the level engine owns is wired here.
void LevelManager::_escucharReglas() {
  // Each listener holds a Ref and looks it up at every event, so an event that finds no manager
  // does nothing.
  platform::Ref<LevelManager> yo(this);
  // Wraps a handler so that it receives the manager first and then whatever the event carries,
  // with the lookup written once for all of them.
  auto en = [yo](auto fn) {
    return [yo, fn](auto... args) {
      if (LevelManager* lm = yo.Get()) fn(*lm, args...);
    };
  };
  _reglas.Acierto.Escuchar(en([](LevelManager& lm) {
    if (lm._mm) lm._mm->DisparaSonido("Acierto");
  }));
  _reglas.Error.Escuchar(en([](LevelManager& lm) {
    if (lm._mm) lm._mm->DisparaSonido("Error");
  }));
  _reglas.Elogio.Escuchar(en([](LevelManager& lm) {
    if (lm._vm) lm._vm->GiveCompliment();
  }));
  _reglas.Progreso.Escuchar(en([](LevelManager& lm, float f) {
    if (lm._barraProgreso2) lm._barraProgreso2->ActualizaBarra(f, false);
  }));
  _reglas.Estrellas.Escuchar(en([](LevelManager& lm, int n) {
    if (lm._contadorEstrellas) lm._contadorEstrellas->SetEstrellasProvisionales(n);
  }));
  _reglas.BonusEmpieza.Escuchar(en([](LevelManager& lm) {
    Mostrar(lm._def.FiltroBonus, true);
    // Added to the level's speed in Update until _alTerminar or AbortLevel sets it back to zero.
    lm._bonusSpeed = 3;
    if (lm._def.TextoBonus) lm._def.TextoBonus->Lanzar();
    // In normal mode the run ends at its own marker, far ahead: the repeat marker goes.
    if (lm._gm && lm._gm->ModoJuego() == 1 && lm._goFin) lm._goFin->SetActive(false);
  }));
  _reglas.FinColocado.Escuchar(en([](LevelManager& lm, bool bonus) {
    if (!bonus && lm._playerController) lm._playerController->Bomba(true);
    // World x of the end marker: 10 brings the end soon, 70 gives the bonus run its length. At 7
    // units a second, 70 units take ten seconds to reach the middle.
    const float x = bonus ? 70.f : 10.f;
    if (Object* fin = lm._crear(lm._def.EndLevelTemplate, {x, 0, 0})) fin->transform().SetPosition({x, 0, 0});
  }));
  _reglas.FilaMinijuego.Escuchar(en([](LevelManager& lm) {
    if (lm._fxPool) lm._fxPool->PlayFX(nullptr);
    if (lm._ftFeedback) lm._ftFeedback->Lanzar();
    // The new goal waits three quarters of a second, so the row's effect and message start with
    // the old pieces still shown.
    lm.Invoke("_cambiarFormasMJ", 0.75f);
  }));
  _reglas.PowerUp.Escuchar(en([](LevelManager& lm, int n, bool minijuego) { lm._aplicarAlHeroe(n, minijuego); }));
  _reglas.GolpeMinijuego.Escuchar(en([](LevelManager& lm, int vidasAntes) {
    if (!lm._playerController) return;
    // The number is the lives held before this hit: with 2 the hero shrinks, otherwise he goes
    // back to normal size.
    if (vidasAntes == 2)
      lm._playerController->SerDiminuto(true);
    else
      lm._playerController->SerNormal();
  }));
  _reglas.Paralizar.Escuchar(en([](LevelManager& lm) {
    if (lm._playerController) lm._playerController->SetParalizado(true);
    // A second hit starts a full second afresh: hits at 0 and 0.6 free the hero at 1.6, where the
    // first call would have freed him at 1.0.
    lm.CancelInvoke("_finPenalizacion");
    lm.Invoke("_finPenalizacion", 1.f);
  }));
  _reglas.VidaAgotada.Escuchar(en([](LevelManager& lm) {
    if (lm._animBrujaBuena) lm._animBrujaBuena->SetTrigger("ReponerVida");
    // The good witch's animation gets 1.5 seconds before ReponeVida tells the rules to refill the
    // life.
    lm.Invoke("ReponeVida", 1.5f);
  }));
  _reglas.Entrega.Escuchar(en([](LevelManager& lm, int puntos, int estrellas) {
    if (!lm._gm) return;
    lm._gm->GuardarPuntuacion(ResultadoEscena::Puntos(puntos));
    lm._gm->GuardarEstrellas(estrellas);
  }));
  _reglas.EstrellasEntregadas.Escuchar(en([](LevelManager& lm, int estrellas) {
    // Only the stars are written here; the points stay as Entrega last stored them.
    if (lm._gm) lm._gm->GuardarEstrellas(estrellas);
  }));
  _reglas.MinijuegoTerminado.Escuchar(en([](LevelManager& lm) { lm._alTerminarMinijuego(); }));
  _reglas.Perdido.Escuchar(en([](LevelManager& lm) { lm._alPerder(); }));
  _reglas.FinNivel.Escuchar(en([](LevelManager& lm) { lm._alTerminar(); }));
}

// The numbers are those _colocarPowerUPs hands out: 0 giant, 1 magnet, 2 tiny, 3 bomb. The
// minigame flag matters only to the giant and the bomb.
void LevelManager::_aplicarAlHeroe(int n, bool minijuego) {
  if (!_playerController) return;
  switch (n) {
    case 0: _playerController->SerGigante(minijuego); break;
    case 1: _playerController->SerIman(); break;
    case 2: _playerController->SerDiminuto(false); break;
    case 3: _playerController->Bomba(minijuego); break;
    default: Log::Warning("LevelManager: unknown power-up " + std::to_string(n)); break;
  }
}

// The lives are out: the end screen shows at once, with the result already handed over;
// feeding stops behind it.
void LevelManager::_alTerminarMinijuego() {
  _quitarPausa();
  CancelInvoke("_alimentarMinijuego");
  if (_def.NumeroEstrellasMinijuegos) _def.NumeroEstrellasMinijuegos->SetText(std::to_string(_reglas.estrellasMinijuego()));
  if (_def.PantallaFinMinijuegos) {
    _def.PantallaFinMinijuegos->SetActive(true);
    if (auto* a = _def.PantallaFinMinijuegos->GetComponent<platform::Animator>()) a->SetTrigger("GameplaySuperado");
  }
}

// Shows the lost screen, sets off the bomb, reports the failure with zero points and plays the
// losing sequence. A pause under way is lifted so the clock runs for it.
void LevelManager::_alPerder() {
  if (_def.PantallaFinJuegoPerdido) {
    _def.PantallaFinJuegoPerdido->SetActive(true);
    if (auto* a = _def.PantallaFinJuegoPerdido->GetComponent<platform::Animator>()) a->SetTrigger("GameplayNoSuperado");
  }
  if (_playerController) _playerController->Bomba(true);
  if (_gm) AnaliticaNivel::EnviarResultadoNivel(_gm->Nivel(), _gm->ModoJuegoTexto(), "fracaso", 0, _reglas.estrellas());
  if (_animator) _animator->SetTrigger("EndLose");
  _quitarPausa();
}

// The level has ended and its result has been handed over (through the game manager's
// GuardarPuntuacion): balloons or the last burst, analytics, fanfare and the end sequence.
void LevelManager::_alTerminar() {
  // The bonus speed goes, but Update keeps sliding the content at the level's own speed behind the
  // end sequence.
  _bonusSpeed = 0;
  _quitarPausa();
  if (!_gm) return;
  const std::string dificultad = _gm->ModoJuegoTexto();
  if (_minijuego == kNivelNormal) {
    _gm->AvanzarTipoPuzle();
    // Balloons only for what the child achieved (see ResultadoNivel).
    if (_def.Globos && ResultadoNivel::HayQueCelebrar()) _def.Globos->SetActive(true);
    // Reaching the end marker is not enough: a normal level that falls short of its goal is
    // reported as a failure, though it still plays the "End" sequence.
    AnaliticaNivel::EnviarResultadoNivel(_gm->Nivel(), dificultad, _reglas.ObjetivoAlcanzado() ? "exito" : "fracaso",
                                         _reglas.puntuacion(), _reglas.estrellas());
  } else {
    if (_playerController) _playerController->Bomba(true);
    AnaliticaNivel::EnviarResultadoMinijuego(std::to_string(_minijuego), dificultad, "exito", _reglas.estrellas());
  }
  if (_mm) _mm->CambiaA(ResultadoNivel::TemaFinal());
  if (_animator) _animator->SetTrigger("End");
}

void LevelManager::_cambiarFormasMJ() {
  if (!_gm) return;
  // Both the shape and the colour change to something other than the current ones. This has to
  // come first, because the voice, pieces, counter and badge below read the new goal from the game
  // manager.
  _gm->SetObjetivo(OtroQue(_gm->FormaCorrecta(), static_cast<int>(_gm->DefinicionFormas().size())),
                   OtroQue(_gm->ColorCorrecto(), static_cast<int>(_gm->DefinicionColores().size())));
  NombrarItemBuscado();
  // The whole pool is dressed again, including groups now crossing the screen, so no piece of the
  // old goal is left in play.
  for (auto& o : _formasMinijuego)
    if (o)
      if (auto* g = o->GetComponent<GroupController>()) _vestirGrupoMinijuego(*g);
  if (_contadorBonus) _contadorBonus->InicializarFormas(_minijuego == kMinijuegoAnimales, _minijuego == kMinijuegoFormasVarias, _minijuego == kMinijuegoColoresVarios);
  _actualizaModeloHUD(_gm->FormaCorrecta(), _gm->ColorCorrecto(), _minijuego == kMinijuegoAnimales);
}

}  // namespace kelvora
