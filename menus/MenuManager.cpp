// SPDX-License-Identifier: GPL-3.0-or-later
#include "menus/MenuManager.h"
#include "core/PatronesColor.h"
#include "menus/SeleccionjugadorManager.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <span>
#include <utility>

#include "core/DataManager.h"
#include "core/EnlaceExterno.h"
#include "core/KelvoraGameStatic.h"
#include "core/KelvoraManager.h"
#include "language/Localizator.h"
#include "language/LogoPebblo.h"
#include "language/MusicManager.h"
#include "language/VoiceManager.h"
#include "menus/BotonIdioma.h"
#include "menus/EstrellaEntregada.h"
#include "menus/FormaEntregada.h"
#include "menus/MenuEnlaces.h"
#include "platform/anim/Animator.h"
#include "platform/base/Log.h"
#include "platform/input/Input.h"
#include "platform/math/Color.h"
#include "platform/physics/CircleCollider.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Physics2D.h"
#include "platform/render/Camera.h"
#include "platform/render/ParticleEffect.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/scene/Engine.h"
#include "platform/scene/Object.h"
#include "platform/scene/Time.h"
#include "uianim/BarraProgreso.h"
#include "uianim/ContadorEstrellas.h"

namespace kelvora {

using platform::Animator;
using platform::Color;
using platform::Input;
using platform::Log;
using platform::Object;
using platform::TouchPhase;
using platform::Vector3;
using E = MenuManager::EstadosMenu;

// Runs the menu as a state machine. Buttons, title taps, the back key, timers and animation events
// become inputs; Transitar looks them up in two tables, runs the row's action, moves _estado and
// passes it to the animator, whose clips call back through the named operations. Start chooses the
// first state from the result the last scene left with the game manager, and a delivery is saved
// before it is animated. The witch in focus, _brujaFoco, links the forest's scrolling, the
// counters and the level to load, and witches are numbered from 1.
platform::Ref<MenuManager> MenuManager::s_instance;

namespace {

const Color kIconoActivo = Color::White();
const Color kIconoApagado = Color(0.55f, 0.55f, 0.6f, 1);

// A routine that gives a pressed title object its scale back a tenth of a second later.
platform::Routine RestaurarEscala(platform::Ref<Object> objeto, Vector3 escala) {
  co_await platform::WaitSeconds{0.1f};
  // The object may be destroyed during the wait, so the reference is tested again before use.
  if (objeto) objeto->transform().SetLocalScale(escala);
}

// Definitions may leave out optional objects; testing here spares each caller the check.
void Activar(const platform::Ref<Object>& o, bool activo) {
  if (o) o->SetActive(activo);
}

}  // namespace

const char* MenuManager::Nombre(EstadosMenu e) {
  switch (e) {
    case E::Cero: return "Cero";
    case E::Titulo: return "Titulo";
    case E::Cinematica: return "Cinematica";
    case E::Configuracion: return "Configuracion";
    case E::Bosque: return "Bosque";
    case E::PedirForma: return "PedirForma";
    case E::CargaGameplay: return "CargaGameplay";
    case E::EntregaFormas: return "EntregaFormas";
    case E::CargaEdicion: return "CargaEdicion";
    case E::ConfirmarReinicio: return "ConfirmarReinicio";
    case E::SeleccionPersonaje: return "SeleccionPersonaje";
    case E::CargaCreditos: return "CargaCreditos";
    case E::SeleccionIdioma: return "SeleccionIdioma";
    case E::CambiandoPersonaje: return "CambiandoPersonaje";
    case E::MensajeBloqueoPeronaje: return "MensajeBloqueoPeronaje";
    case E::Varlorar: return "Varlorar";
  }
  return "?";
}

MenuManager::MenuManager(MenuManagerDef def) : _def(std::move(def)) { DefinirOperaciones(); }

MenuManager::~MenuManager() {
  // Clears the shared pointer only if it still points here: when the menu scene is loaded again,
  // the new menu may have registered already and must stay registered.
  if (s_instance.Get() == this) s_instance.Reset();
}

MenuManager* MenuManager::Instance() { return s_instance.Get(); }

void MenuManager::DefinirOperaciones() {
  // Operations taking a text read it from the animation event that calls them.
  auto texto = [] {
    // There is a current event only while an animation event is being handled; called in another
    // way, the operation gets an empty text.
    const platform::AnimationEvent* e = Animator::CurrentEvent();
    return e ? e->stringParameter : std::string();
  };
  DefineOperation("entregarFormas", [this] { entregarFormas(); });
  DefineOperation("finEntregarFormas", [this] { finEntregarFormas(); });
  DefineOperation("finEntregarEstrellas", [this] { finEntregarEstrellas(); });
  DefineOperation("esconderBotonesBrujas", [this] { esconderBotonesBrujas(); });
  DefineOperation("AnimacionDino", [this, texto] { AnimacionDino(texto()); });
  DefineOperation("AnimacionDinoPrincipal", [this, texto] { AnimacionDinoPrincipal(texto()); });
  DefineOperation("AnimacionDinoState", [this] { AnimacionDinoState(); });
  DefineOperation("animarBrujaBuena", [this, texto] { animarBrujaBuena(texto()); });
  DefineOperation("_disparaSonido", [this, texto] { _disparaSonido(texto()); });
  DefineOperation("_decirTitulo", [this] { _decirTitulo(); });
  DefineOperation("_reestablecerPersonajes", [this] { _reestablecerPersonajes(); });
  DefineOperation("Recolocar", [this] { Recolocar(); });
  DefineOperation("CargarEscena", [this, texto] { CargarEscena(texto()); });
  DefineOperation("EntradaMenuNoFeedback", [this, texto] { EntradaMenuNoFeedback(texto()); });
  // Start queues this to end the pause in which the forest takes no taps.
  DefineOperation("_desbloqueo", [this] { _bloqueado = false; });
  DefineOperation("_autoOcultarMensaje", [this] { MaquinaEstados(Entrada::OcultarMensaje); });
  DefineOperation("_finSalidaPersonaje", [this] { _finSalidaPersonaje(); });
  DefineOperation("_finEntradaPersonaje", [this] { MaquinaEstados(Entrada::PersonajeDentro); });
}

// ---------------------------------------------------------------- lifecycle

void MenuManager::Awake() {
  s_instance = this;
  _animator = gameObject().GetComponent<Animator>();
  _gm = KelvoraManager::Instance();
}

void MenuManager::OnDisable() {
  // A disabled menu must not be handed out by Instance.
  if (s_instance.Get() == this) s_instance.Reset();
}

void MenuManager::Start() {
  // Registers again if the pointer was cleared since Awake, but leaves another menu's registration
  // alone.
  if (!s_instance) s_instance = this;
  Input::SetTouchesAsMouse(true);
  // The first witch is opened whatever the save says, before visualizacionBrujas reads the locks;
  // otherwise the forest could show no witch to play.
  UnlockFirstEnemy();
  // Reads the pivot's place from the scene before EntradaFoco is used: that method changes x
  // alone, and y and z have to come from here.
  InitializeSelectionPivot();
  _estado = E::Titulo;
  _gm = KelvoraManager::Instance();
  if (!_gm) {
    Log::Warning("MenuManager: no game manager; loading quickLoadScene");
    CargarEscena("quickLoadScene");
    return;
  }
  // Update does nothing until this is set, so a menu without a game manager takes no input while
  // it waits for the other scene.
  _tieneGestor = true;
  if (!DataManager::GetCinematica()) {
    // With no film to show the menu goes on as if it had been seen this once.
    if (platform::Engine::Current().HasScene("Cinematica")) {
      // _mm is assigned further down, so this input makes no button sound.
      EntradaMenu("cinematica");
      return;
    }
    Log::Info("MenuManager: the cinematic scene is not built; the menu starts without it");
  }
  _mm = MusicManager::Instance();
  MenuEnlaces::HideBanner();
  _gm->ComprobarBloqueos();
  _gm->SetZonaDidactica(false, 1, 0);

  if (Object* modo = Object::FindIncludingInactive("Texto_dificultad"))
    if (auto* loc = modo->GetComponent<Localizator>()) loc->Localizar(DataManager::GetModo() == 1 ? "Modo\nNormal" : "Modo\nFácil");
  if (Object* o = Object::FindIncludingInactive("AudioIcono")) _iconoSonido = o->GetComponent<platform::SpriteRenderer>();
  if (Object* o = Object::FindIncludingInactive("VozIcono")) _iconoVoz = o->GetComponent<platform::SpriteRenderer>();
  RefrescarIconos();

  mostrarFormas();
  cambiarBandera(DataManager::GetIdioma());

  _puntuacion = _gm->LeerPuntuacion();
  _estrellas = _gm->LeerEstrellas();
  // A negative count would lower the saved total when it is added at the delivery, so it is
  // replaced by 0 here.
  if (_estrellas < 0) {
    Log::Warning("MenuManager: negative star count handed over (" + std::to_string(_estrellas) + "); none delivered");
    _estrellas = 0;
  }
  // A minigame's character was for that run only: the house shows the saved one.
  if (_def.houseDinoAnimator) _def.houseDinoAnimator->SetInteger("Personaje", _gm->GetPersonaje(true));
  // With 6 witches a selection of 9 becomes 6 and 0 becomes 1. The inner max keeps the upper bound
  // at 1 for an empty forest, because std::clamp needs its bounds in order.
  _brujaFoco = std::clamp(_gm->BrujaSeleccionada(), 1, std::max(1, static_cast<int>(_def.PresentacionBrujas.size())));
  if (_brujaFoco != _gm->BrujaSeleccionada())
    Log::Warning("MenuManager: selected witch " + std::to_string(_gm->BrujaSeleccionada()) + " is not in the forest; witch " +
                 std::to_string(_brujaFoco) + " is focused");
  // This sets BarraDeProgreso2 to 0, so it has to run before the delivery branch below fills that
  // bar.
  _actualizarHUD();
  if (!_def.PresentacionBrujas.empty()) {
    // Scrolling to later witches moves the pivot towards lower x, so the first witch gives the
    // upper limit and the last the lower. The definitions must keep that order, since Arrastrar
    // clamps between the two.
    _maxPivote = _def.PresentacionBrujas.front().PosicionPivote;
    _minPivote = _def.PresentacionBrujas.back().PosicionPivote;
  }

  using R = ResultadoEscena::Regreso;
  // Points to deliver open the house. Any other return opens the forest, and a start with no
  // result stays on the title. With 50 points saved, 30 won and a goal of 200, the second bar
  // shows 80 / 200 = 0.4.
  if (_puntuacion.SonPuntos()) {
    _estado = E::EntregaFormas;
    const int objetivo = ObjetivoNivel();
    if (objetivo > 0 && _def.BarraDeProgreso2)
      _def.BarraDeProgreso2->ActualizaBarra(
          static_cast<float>(_puntuacion.puntos() + std::max(0, DataManager::GetPuntosBruja(_brujaFoco))) / static_cast<float>(objetivo),
          true);
  } else if (_puntuacion.regreso() != R::Ninguno) {
    EntradaFoco(_brujaFoco, true);
    _estado = E::Bosque;
    // Called after the state is set to the forest, because an offer that is due replaces it with
    // the rating state.
    OfertaValorar();
    if (_puntuacion.regreso() != R::Bosque) {
      // Witches take no taps for 4 s while the effect plays. EntradaFoco still works below because
      // its inicio argument bypasses the lock.
      _bloqueado = true;
      Invoke("_desbloqueo", 4);
      const PresentacionBruja* p = Presentacion(_brujaFoco);
      if (_puntuacion.regreso() == R::BrujaReiniciada) {
        if (p && p->Bruja) LanzarFXMinijuego(p->Bruja->transform().position());
      } else if (_brujaFoco > 5) {
        CargarEscena("creditos");
      } else if (p && p->Minijuego) {
        LanzarFXMinijuego(p->Minijuego->transform().position());
      }
    }
  }
  EntradaFoco(_brujaFoco, true);
  visualizacionBrujas(1);
  // Last, so that the animator receives the state the branches above have settled on.
  ActualizarEstadoAnimador();
}

void MenuManager::InitializeSelectionPivot() {
  if (_def.selectionScreenPivot) _posicionPivote = _objetivoPivote = _def.selectionScreenPivot->transform().position();
  _moviendoPivote = false;
}

void MenuManager::ColocarPivote(Vector3 p) {
  if (_def.selectionScreenPivot) _def.selectionScreenPivot->transform().SetPosition(p);
}

// ---------------------------------------------------------------- per-frame input

void MenuManager::Update() {
  // The parental gate and the sign-in screens stop all of this, the back key included. Of
  // scrolling, dragging and title taps at most one runs per frame, and a glide comes first, so a
  // finger cannot pull the pivot while it travels to a witch.
  if (!_tieneGestor) return;
  if (MenuEnlaces::EntradaBloqueada()) return;
  if (_moviendoPivote) {
    TocaPivote();
  } else if (_estado == E::Bosque) {
    Arrastrar();
  } else if (_estado == E::Titulo) {
    PulsacionesTitulo();
  }
  TeclaAtras();
}

bool MenuManager::TocaPivote() {
  // Covers a share of the remaining distance each frame: at speed 5 and 0.02 s that is a tenth.
  // The clamp stops a long frame from overshooting.
  const float t = std::clamp(_velocidadPivote * platform::Time::DeltaTime(), 0.f, 1.f);
  _posicionPivote = _posicionPivote + (_objetivoPivote - _posicionPivote) * t;
  // Steps that shrink with the distance come close without arriving, so the last hundredth is
  // jumped and the glide can end.
  if (Vector3::Distance(_objetivoPivote, _posicionPivote) < 0.01f) {
    _posicionPivote = _objetivoPivote;
    _moviendoPivote = false;
  }
  ColocarPivote(_posicionPivote);
  return _moviendoPivote;
}

// Works in two phases: while a drag is on it follows the finger that began it, and otherwise it
// looks for a new press. The mouse uses -1 as its finger number. Only x changes, within the limits
// set in Start.
void MenuManager::Arrastrar() {
  platform::Camera* cam = platform::Camera::Main();
  if (!cam || !_def.selectionScreenPivot) return;
  if (_arrastrando) {
    bool hay = false;
    platform::Vector2 pos;
    for (const platform::Touch& t : Input::Touches())
      if (t.fingerId == _dedoActual) {
        hay = true;
        pos = t.position;
        break;
      }
    if (!hay && _dedoActual == -1 && Input::GetMouseButton(0)) {
      hay = true;
      pos = Input::MousePosition();
    }
    if (hay) {
      // Keeping the offset stops the forest from jumping under the finger: grabbed at world x 5
      // with the pivot at 2, the offset is 3, and moving to 4 puts the pivot at 1.
      const float x = std::clamp(cam->ScreenToWorld(pos).x - _offsetToque, _minPivote, _maxPivote);
      _posicionPivote.x = x;
      ColocarPivote(_posicionPivote);
      return;
    }
    // The finger is gone. The code goes on to the search below, so a new touch in the same frame
    // can take over.
    _arrastrando = false;
  }
  for (const platform::Touch& t : Input::Touches()) {
    // A finger already down before the forest opened is not in this phase and does not start a
    // drag.
    if (t.phase != TouchPhase::Began) continue;
    _arrastrando = true;
    _dedoActual = t.fingerId;
    _posicionPivote = _def.selectionScreenPivot->transform().position();
    _offsetToque = cam->ScreenToWorld(t.position).x - _posicionPivote.x;
    return;
  }
  if (Input::GetMouseButtonDown(0)) {
    _arrastrando = true;
    _dedoActual = -1;
    _posicionPivote = _def.selectionScreenPivot->transform().position();
    _offsetToque = cam->ScreenToWorld(Input::MousePosition()).x - _posicionPivote.x;
  }
}

// Keeps the state as it stands after the frame's updates. A touch that closes the settings in one
// frame turns _estado into the title at once, but this copy still holds the settings, so
// PulsacionesTitulo does not take the same touch for a tap on the title.
void MenuManager::LateUpdate() { _estadoAlEmpezar = _estado; }

void MenuManager::PulsacionesTitulo() {
  platform::Camera* cam = platform::Camera::Main();
  if (!cam) return;
  // Only a touch that began on the open title screen taps it (see _estadoAlEmpezar).
  const bool tituloAbierto = _estadoAlEmpezar == E::Titulo;
  // Fingers are noted as they go down and acted on as they lift. Touches made by the mouse are
  // left out because the mouse acts on the press.
  for (const platform::Touch& t : Input::Touches())
    if (t.phase == TouchPhase::Began && tituloAbierto && !t.mouse) _dedosTitulo.push_back(t.fingerId);
  // The ray from the camera is 20 units long; the title's objects lie well within it.
  auto rayo = [&](platform::Vector2 pantalla) {
    const Vector3 w = cam->ScreenToWorld(pantalla);
    // The mask limits hits to the button layers, so scenery in front does not swallow the tap.
    platform::RaycastHit hit = platform::Physics2D::GetRayIntersection({w.x, w.y}, _def._mascaraBotones);
    if (hit.collider) ProcesarPulsacion(hit.collider->gameObject());
  };
  // The mouse as it goes down, fingers as they lift: one tap per physical press.
  for (const platform::Tap& t : Input::Taps()) {
    if (t.fingerId < 0) {
      if (tituloAbierto) rayo(t.position);
      continue;
    }
    auto it = std::find(_dedosTitulo.begin(), _dedosTitulo.end(), t.fingerId);
    // A finger that is not noted went down outside the open title, for instance on a panel that
    // has closed since, and is ignored.
    if (it == _dedosTitulo.end()) continue;
    _dedosTitulo.erase(it);
    // The state is tested again because an earlier tap in this loop may already have left the
    // title.
    if (_estado == E::Titulo) rayo(t.position);
  }
  for (const platform::Touch& t : Input::Touches())
    if (t.phase == TouchPhase::Canceled) std::erase(_dedosTitulo, t.fingerId);
}

void MenuManager::ProcesarPulsacion(Object& objeto) {
  const Vector3 escala = objeto.transform().localScale();
  // Whatever was hit shrinks to 0.7 as feedback, but only the play container sends an input.
  objeto.transform().SetLocalScale(escala * 0.7f);
  StartRoutine(RestaurarEscala(&objeto, escala));
  if (objeto.name() == "ContenedorBotonPlay") EntradaMenu("play-titulo");
}

void MenuManager::TeclaAtras() {
  // Sends the input that each screen's own way back uses, straight to the state machine and so
  // without the button sound. States with no case here, such as loads and deliveries, ignore the
  // key.
  if (!Input::BackPressed()) return;
  switch (_estado) {
    case E::Titulo:
      Log::Info("MenuManager: back key on the title screen; quitting");
      MenuEnlaces::Quit();
      break;
    case E::Configuracion: MaquinaEstados(Entrada::AtrasConfig); break;
    case E::Bosque: MaquinaEstados(Entrada::AtrasSeleccion); break;
    case E::PedirForma: MaquinaEstados(Entrada::SeleccionCasa); break;
    case E::ConfirmarReinicio: MaquinaEstados(Entrada::CancelaReinicio); break;
    case E::SeleccionPersonaje: MaquinaEstados(Entrada::AtrasAvatar); break;
    case E::SeleccionIdioma: MaquinaEstados(Entrada::Idioma); break;
    default: break;
  }
}

// ---------------------------------------------------------------- state machine

bool MenuManager::EntradaMenu(std::string_view entrada) {
  // The click is played after the fact, so a press the current state ignores stays silent.
  const bool efecto = MaquinaEstados(entrada);
  if (efecto && _mm) _mm->DisparaSonido("Boton");
  return efecto;
}

// For inputs that come from animation events, where a click would sound without a press.
void MenuManager::EntradaMenuNoFeedback(std::string_view entrada) { MaquinaEstados(entrada); }

namespace {

struct NombreEntrada {
  MenuManager::Entrada entrada;
  const char* texto;
};

using I = MenuManager::Entrada;

// The one list for both directions: EntradaDe turns text into an input and Nombre turns it back
// for the log. An input added without a row here is logged as "?" and its text is refused as
// unknown, so both have to be added together.
constexpr NombreEntrada kNombresEntrada[] = {
    {I::Ninguna, ""},
    {I::PlayTitulo, "play-titulo"},
    {I::Cinematica, "cinematica"},
    {I::Config, "config"},
    {I::Idioma, "idioma"},
    {I::Valorar, "valorar"},
    {I::CambiarModo, "CambiarModo"},
    {I::AtrasSeleccion, "atras-seleccion"},
    {I::AtrasCasa, "atras-casa"},
    {I::SeleccionBruja, "seleccion-bruja"},
    {I::ReinicioBruja, "reinicio-bruja"},
    {I::SeleccionarAvatar, "seleccionar-avatar"},
    {I::ZonaDidactica, "zonadidactica"},
    {I::SeleccionCasa, "seleccion-casa"},
    {I::OkCasa, "ok-casa"},
    {I::SelecDino, "selec-dino"},
    {I::SelecPeque, "selec-peque"},
    {I::SelecMama, "selec-mama"},
    {I::SelecPapa, "selec-papa"},
    {I::RecogeContinua, "recoge-continua"},
    {I::RecogeFin, "recoge-fin"},
    {I::RecogeFinMinijuego, "recoge-fin-minijuego"},
    {I::CancelaReinicio, "cancela-reinicio"},
    {I::ConfirmaReinicio, "confirma-reinicio"},
    {I::ConfirmarAvatar, "confirmar-avatar"},
    {I::AtrasAvatar, "atras-avatar"},
    {I::PersonajeDentro, "personaje-dentro"},
    {I::ValorarOk, "valorar-ok"},
    {I::ValorarNo, "valorar-no"},
    {I::ValorarNunca, "valorar-nunca"},
    {I::Musica, "musica"},
    {I::Voz, "voz"},
    {I::Creditos, "creditos"},
    {I::OcultarMensaje, "ocultar-mensaje"},
    {I::AtrasConfig, "atras-config"},
};

}  // namespace

const char* MenuManager::Nombre(Entrada entrada) {
  for (const NombreEntrada& n : kNombresEntrada)
    if (n.entrada == entrada) return n.texto;
  return "?";
}

MenuManager::Entrada MenuManager::EntradaDe(std::string_view texto) {
  for (const NombreEntrada& n : kNombresEntrada)
    if (texto == n.texto) return n.entrada;
  // Desconocida has no name in the table but still goes through the state machine, where a panel's
  // row without an input can take it.
  return Entrada::Desconocida;
}

// One row of the transition tables: in estado, on entrada, run accion and then go to destino.
struct MenuManager::Fila {
  EstadosMenu estado;
  /// Empty in a panel's row for every input without a row of its own.
  std::optional<Entrada> entrada;
  // A plain function pointer, so the lambdas cannot capture and receive the menu as an argument.
  void (*accion)(MenuManager&) = nullptr;
  // Without a target the state stays as the action left it; character changes and scene loads set
  // it themselves.
  std::optional<EstadosMenu> destino = std::nullopt;
  /// The input had an effect although the state may not change.
  bool efecto = false;
  /// A panel's row: the same input is then looked up in the rows of the state it left.
  bool sigue = false;
};

// Finds the row for an input, first choice being the exact one, then the state's row without an
// input, then null. With previa it searches the panels' table, otherwise the ordinary one. Both
// tables are static, so the returned pointer stays valid after the call.
const MenuManager::Fila* MenuManager::Buscar(bool previa, EstadosMenu estado, Entrada entrada) {
  using M = MenuManager;
  // Three panels first take every input: the settings, the language panel and the message that
  // a character is locked. Most inputs close them and go on to the state they leave.
  static const Fila kPrevias[] = {
      {E::Configuracion, I::Musica,
       [](M& m) {
         if (m._mm) m._mm->SetSilencio(!m._mm->GetSilencio());
         m.RefrescarIconos();
       },
       std::nullopt, true},
      {E::Configuracion, I::Voz,
       [](M& m) {
         VoiceManager::VoiceEnabled(!VoiceManager::VoiceEnabled());
         m.RefrescarIconos();
         // The language panel's buttons show the voice setting too, so those marked Voz are
         // brought up to date, hidden ones included.
         for (BotonIdioma* b : m.gameObject().GetComponentsInChildren<BotonIdioma>(true))
           if (b->Voz) b->ComprobarActivacion();
       },
       std::nullopt, true},
      {E::Configuracion, I::Creditos, nullptr, E::CargaCreditos},
      {E::Configuracion, I::Config, [](M& m) { m.AlternarAjustes(); }, E::Titulo},
      {E::Configuracion, std::nullopt, [](M& m) { m.AlternarAjustes(); }, E::Titulo, false, true},
      {E::SeleccionIdioma, I::Idioma, [](M& m) { m.MostrarIdiomas(false); }, E::Titulo},
      {E::SeleccionIdioma, std::nullopt, [](M& m) { m.MostrarIdiomas(false); }, E::Titulo, false, true},
      {E::MensajeBloqueoPeronaje, I::SelecDino,
       [](M& m) {
         // Stops the old message's timer first: _cambiarPersonaje may show a new message with 5 s
         // of its own, and the old timer would close it early.
         m.CancelInvoke("_autoOcultarMensaje");
         // The action sets the state itself. The input is then looked up again; if the character
         // was already the current one, the state is PedirForma, whose row calls this once more
         // and returns early.
         m._cambiarPersonaje(0);
       },
       std::nullopt, true, true},
      {E::MensajeBloqueoPeronaje, I::SelecPeque,
       [](M& m) {
         m.CancelInvoke("_autoOcultarMensaje");
         m._cambiarPersonaje(1);
       },
       std::nullopt, true, true},
      {E::MensajeBloqueoPeronaje, I::SelecMama,
       [](M& m) {
         m.CancelInvoke("_autoOcultarMensaje");
         m._cambiarPersonaje(2);
       },
       std::nullopt, true, true},
      {E::MensajeBloqueoPeronaje, I::SelecPapa,
       [](M& m) {
         m.CancelInvoke("_autoOcultarMensaje");
         m._cambiarPersonaje(3);
       },
       std::nullopt, true, true},
      {E::MensajeBloqueoPeronaje, I::Valorar,
       [](M& m) {
         m.CancelInvoke("_autoOcultarMensaje");
         // Rating comes first because it has the locks checked again; character 1 is then tried
         // against the new result.
         m._valorar();
         m._cambiarPersonaje(1);
       },
       std::nullopt, true, true},
      {E::MensajeBloqueoPeronaje, std::nullopt,
       [](M& m) {
         // Closes the message and lets the input act on the house behind it: ok-casa starts the
         // level with the same tap, while the timer's own input has no row there and just closes.
         m.CancelInvoke("_autoOcultarMensaje");
         if (m._def.MensajesBloqueoPersonajes) m._def.MensajesBloqueoPersonajes->SetTrigger("Ocultar");
       },
       E::PedirForma, false, true},
  };
  // Then the state's own rows. An input without a row changes nothing.
  static const Fila kFilas[] = {
      {E::Titulo, I::PlayTitulo, [](M& m) { m.MostrarIdiomas(false); }, E::Bosque},
      {E::Titulo, I::Cinematica, [](M& m) { m.CargarEscena("Cinematica"); }, std::nullopt, true},
      {E::Titulo, I::Config, [](M& m) { m.AlternarAjustes(); }, E::Configuracion},
      {E::Titulo, I::Idioma, [](M& m) { m.MostrarIdiomas(true); }, E::SeleccionIdioma},
      {E::Titulo, I::Valorar, [](M& m) { m._valorar(); }, std::nullopt, true},
      {E::Titulo, I::CambiarModo, [](M& m) { m.CargarEscena("EleccionNivel"); }, std::nullopt, true},
      {E::Bosque, I::AtrasSeleccion, nullptr, E::Titulo},
      {E::Bosque, I::AtrasCasa, nullptr, E::Titulo},
      {E::Bosque, I::SeleccionBruja, nullptr, E::PedirForma},
      {E::Bosque, I::ReinicioBruja,
       [](M& m) {
         Animator* confirmacion = m._def.ConfirmacionReinicioBruja.Get();
         if (!confirmacion) return;
         if (platform::Camera* cam = platform::Camera::Main()) {
           const Vector3 c = cam->transform().position();
           // The dialog belongs to the world and not to the screen, so it is moved to where the
           // camera stands.
           confirmacion->transform().SetPosition({c.x, c.y, -2});
         }
         confirmacion->SetBool("Visible", true);
       },
       E::ConfirmarReinicio},
      {E::Bosque, I::SeleccionarAvatar,
       [](M& m) {
         if (m._def.SeleccionAvatar) m._def.SeleccionAvatar->SetTrigger("ActivarPantalla");
       },
       E::SeleccionPersonaje},
      {E::Bosque, I::ZonaDidactica,
       [](M& m) {
         // Sent before the load, while the menu is still there to send it; without a game manager
         // the difficulty is given as "F".
         MenuEnlaces::EnviarEvento("ZonaDidactica", {{"dificultad", m._gm ? m._gm->ModoJuegoTexto() : "F"}});
         m.CargarEscena("ZonaDidactica");
       }},
      {E::PedirForma, I::AtrasCasa, nullptr, E::Titulo},
      {E::PedirForma, I::SeleccionCasa, nullptr, E::Bosque},
      {E::PedirForma, I::OkCasa,
       [](M&) {
         if (VoiceManager* vm = VoiceManager::Instance()) vm->PlayLetsGo();
       },
       E::CargaGameplay},
      {E::PedirForma, I::SelecDino, [](M& m) { m._cambiarPersonaje(0); }},
      {E::PedirForma, I::SelecPeque, [](M& m) { m._cambiarPersonaje(1); }},
      {E::PedirForma, I::SelecMama, [](M& m) { m._cambiarPersonaje(2); }},
      {E::PedirForma, I::SelecPapa, [](M& m) { m._cambiarPersonaje(3); }},
      {E::EntregaFormas, I::RecogeContinua, nullptr, E::PedirForma},
      {E::EntregaFormas, I::RecogeFin, nullptr, E::CargaEdicion},
      {E::EntregaFormas, I::RecogeFinMinijuego, nullptr, E::Bosque},
      {E::ConfirmarReinicio, I::CancelaReinicio,
       [](M& m) {
         if (m._def.ConfirmacionReinicioBruja) m._def.ConfirmacionReinicioBruja->SetBool("Visible", false);
         MenuEnlaces::ShowBanner();
       },
       E::Bosque},
      {E::ConfirmarReinicio, I::ConfirmaReinicio,
       [](M& m) {
         // The restart is saved and the menu loaded again. The stored BrujaReiniciada is what
         // makes the new Start focus the witch and play the effect over her.
         DataManager::SetEstadoBruja(m._brujaFoco, 1, false);
         if (m._gm) m._gm->GuardarPuntuacion(ResultadoEscena::Regreso::BrujaReiniciada);
         m.CargarEscena("Menu");
       },
       std::nullopt, true},
      {E::SeleccionPersonaje, I::ConfirmarAvatar,
       [](M& m) {
         // True asks for the witch's minigame, where EntradaSeleccion passes false for her
         // ordinary level.
         if (m._gm) m._gm->SeleccionarBruja(m._brujaFoco, true);
         m.CargarEscena("Gameplay");
       },
       std::nullopt, true},
      {E::SeleccionPersonaje, I::Valorar,
       [](M& m) {
         m._valorar();
         if (Object* o = Object::Find("SeleccionJugador"))
           if (auto* seleccion = o->GetComponent<SeleccionjugadorManager>()) seleccion->DesactivarValorar();
         if (m._def.SeleccionAvatar) m._def.SeleccionAvatar->SetTrigger("ActivarPantalla");
       }},
      {E::SeleccionPersonaje, I::AtrasAvatar,
       [](M& m) {
         if (m._def.SeleccionAvatar) m._def.SeleccionAvatar->SetTrigger("DesactivarPantalla");
         MenuEnlaces::ShowBanner();
       },
       E::Bosque},
      {E::CambiandoPersonaje, I::PersonajeDentro, [](M&) { MenuEnlaces::ShowBanner(); }, E::PedirForma},
      {E::Varlorar, I::ValorarOk, [](M& m) { m.RespuestaValorar("ok"); }, E::Bosque},
      {E::Varlorar, I::ValorarNo, [](M& m) { m.RespuestaValorar("no"); }, E::Bosque},
      {E::Varlorar, I::ValorarNunca, [](M& m) { m.RespuestaValorar("nunca"); }, E::Bosque},
  };
  const Fila* otra = nullptr;
  for (const Fila& f : previa ? std::span<const Fila>(kPrevias) : std::span<const Fila>(kFilas)) {
    if (f.estado != estado) continue;
    if (f.entrada == entrada) return &f;
    // Remembers the row without an input but keeps looking, so an exact row wins wherever it
    // stands in the table.
    if (!f.entrada && !otra) otra = &f;
  }
  return otra;
}

bool MenuManager::Aplicar(const Fila& fila) {
  // The action runs first and sees the old state; a target then overrides any state it set. Rows
  // that load a scene have no target for that reason: CargarEscena may put the state back in the
  // forest, and that has to last.
  if (fila.accion) fila.accion(*this);
  if (fila.destino) _estado = *fila.destino;
  return fila.efecto;
}

bool MenuManager::MaquinaEstados(std::string_view texto) {
  const Entrada entrada = EntradaDe(texto);
  // An unknown text is logged and still passed on, so it closes an open panel like any other
  // input.
  if (entrada == Entrada::Desconocida)
    Log::Warning("MenuManager: unknown input \"" + std::string(texto) + "\"");
  return Transitar(entrada, texto);
}

bool MenuManager::MaquinaEstados(Entrada entrada) { return Transitar(entrada, Nombre(entrada)); }

// Runs an input through both tables. In the settings, play-titulo has no panel row of its own, so
// the general one closes them and moves to the title; sigue then has the title's row take the same
// input, and the menu ends in the forest after one tap.
bool MenuManager::Transitar(Entrada entrada, std::string_view texto) {
  Log::Info(std::string("MenuManager.MaquinaEstados: estado ") + Nombre(_estado) + ", entrada " + std::string(texto));
  const E alEntrar = _estado;
  bool efecto = false;
  // Stays true when the state has no panel row, so ordinary states go straight to the second
  // table.
  bool sigue = true;
  if (const Fila* f = Buscar(true, _estado, entrada)) {
    sigue = f->sigue;
    efecto = Aplicar(*f) || efecto;
  }
  if (sigue)
    if (const Fila* f = Buscar(false, _estado, entrada)) efecto = Aplicar(*f) || efecto;

  // Some inputs act without a change of state, such as the sound switch, and report it through
  // efecto so that EntradaMenu clicks for them too.
  const bool resultado = _estado != alEntrar || efecto;
  // The banner is allowed in the forest and the house alone; rows that return there show it again
  // themselves.
  if (_estado != E::Bosque && _estado != E::PedirForma) MenuEnlaces::HideBanner();
  ActualizarEstadoAnimador();
  return resultado;
}

void MenuManager::ActualizarEstadoAnimador() {
  // The animator gets the number behind the enum, so reordering EstadosMenu changes what its
  // transitions see.
  if (_animator) _animator->SetInteger("Estado", static_cast<int>(_estado));
}

// ---------------------------------------------------------------- characters

void MenuManager::_cambiarPersonaje(int n) {
  // Ends in one of three states: the locked message, the house unchanged when this character is
  // already in use, or CambiandoPersonaje while one walks out and the other in.
  Log::Info("numeroPersonaje = " + std::to_string(n));
  if (DataManager::GetBloqueoPersonaje(n)) {
    if (_def.MensajesBloqueoPersonajes) {
      // The message type is 2 when GetMinijuego holds for this number and 1 otherwise.
      _def.MensajesBloqueoPersonajes->SetInteger("TipoMensaje", DataManager::GetMinijuego(n) ? 2 : 1);
      _def.MensajesBloqueoPersonajes->SetInteger("Personaje", n);
      _def.MensajesBloqueoPersonajes->SetTrigger("Mostrar");
    }
    // The timer sends OcultarMensaje; any input that closes the message sooner cancels it.
    Invoke("_autoOcultarMensaje", 5);
    _estado = E::MensajeBloqueoPeronaje;
    return;
  }
  // Coming from the message, hide it before going on: the character asked for now is free.
  if (_estado == E::MensajeBloqueoPeronaje && _def.MensajesBloqueoPersonajes) _def.MensajesBloqueoPersonajes->SetTrigger("Ocultar");
  _estado = E::PedirForma;
  if (!_gm || n == _gm->GetPersonaje(false)) return;
  _gm->SetPersonaje(n);
  if (_def.houseDinoAnimator) {
    _def.houseDinoAnimator->SetInteger("Personaje", n);
    _def.houseDinoAnimator->SetTrigger("Salir");
  }
  // The walk out takes 1.25 s and the walk in 1.125 s, so the house is back after 2.375 s. Until
  // then the state has a row for PersonajeDentro alone, and taps do nothing.
  Invoke("_finSalidaPersonaje", 1.25f);
  _estado = E::CambiandoPersonaje;
  _actualizarHUD();
}

void MenuManager::_finSalidaPersonaje() {
  if (_def.houseDinoAnimator) _def.houseDinoAnimator->SetTrigger("Entrar");
  Invoke("_finEntradaPersonaje", 1.125f);
}

// A button's place in the list is its character's number, so the list has to follow the order of
// selec-dino, selec-peque, selec-mama and selec-papa, 0 to 3.
void MenuManager::_actualizarBotonesPersonajes() {
  const int actual = _gm ? _gm->GetPersonaje(false) : 0;
  for (int n = 0; n < static_cast<int>(_def.BotonesPersonaje.size()); ++n) {
    BotonPersonaje& b = _def.BotonesPersonaje[static_cast<std::size_t>(n)];
    if (b.Candado) b.Candado->SetEnabled(DataManager::GetBloqueoPersonaje(n));
    if (b.Fondo) b.Fondo->SetPicture(n == actual ? _def.MarcoPersonajeActivo : _def.MarcoPersonajeInatcivo);
    if (b.Halo) b.Halo->SetEnabled(n == actual);
  }
}

void MenuManager::_reestablecerPersonajes() {
  if (!_gm) return;
  // Goes back to the saved character, leaving aside one chosen for a single run.
  const int p = _gm->GetPersonaje(true);
  if (_def.houseDinoAnimator) _def.houseDinoAnimator->SetInteger("Personaje", p);
  _actualizarBotonesPersonajes();
}

// ---------------------------------------------------------------- rating

void MenuManager::_valorar() {
  // Further offers are switched off first, then the locks are checked again and the buttons
  // redrawn to match.
  DataManager::OfrecerValorar(false);
  EnlaceExterno::Abrir(MotivoEnlace::Valorar, KelvoraGameStatic::GetAppReviewPage());
  if (_gm) _gm->ComprobarBloqueos();
  _actualizarBotonesPersonajes();
}

void MenuManager::OfertaValorar() {
  // Each call counts as one chance, stored even when nothing is shown. With the moment at 3, the
  // third chance shows the screen and moves the moment to 5, so the next offer comes at the fifth.
  if (!DataManager::OfrecerValorar()) return;
  const int veces = DataManager::NumeroOportunidadValorar() + 1;
  DataManager::NumeroOportunidadValorar(veces);
  const int momento = DataManager::MomentoDeOfrecerValorar();
  if (veces < momento) return;
  DataManager::MomentoDeOfrecerValorar(momento + 2);
  Activar(_def.PantallaValorar, true);
  // Set directly and not through an input; Start passes it on to the animator at its end.
  _estado = E::Varlorar;
}

void MenuManager::RespuestaValorar(const std::string& resultado) {
  // OfertaValorar has already moved the moment on, so an offer shown at 3 is reported as
  // PantallaValorar5.
  MenuEnlaces::EnviarEvento("PantallaValorar" + std::to_string(DataManager::MomentoDeOfrecerValorar()),
                            {{"resultado", resultado}});
  // "no" leaves later offers open; "ok" and "nunca" end them.
  if (resultado != "no") DataManager::OfrecerValorar(false);
  if (resultado == "ok") _valorar();
  Activar(_def.PantallaValorar, false);
}

void MenuManager::AlternarAjustes() {
  // The same trigger opens and closes the settings, so it must be sent once per change. The tables
  // do so on entering and on leaving the state.
  if (_def.settingsScreenAnimator) _def.settingsScreenAnimator->SetTrigger("Cambiar");
}

void MenuManager::MostrarIdiomas(bool mostrar) {
  // A boolean and not a trigger: asking to hide a panel that is already hidden changes nothing,
  // which the play row relies on.
  if (_def.languageSelectionAnimator) _def.languageSelectionAnimator->SetBool("Mostrando", mostrar);
}

// ---------------------------------------------------------------- settings and language

void MenuManager::RefrescarIconos() {
  // Without a music manager the sound icon shows as on.
  if (_iconoSonido) _iconoSonido->SetColor(_mm && _mm->GetSilencio() ? kIconoApagado : kIconoActivo);
  if (_iconoVoz) _iconoVoz->SetColor(VoiceManager::VoiceEnabled() ? kIconoActivo : kIconoApagado);
}

void MenuManager::CambiarIdioma(std::string_view idioma) {
  // The language is stored first because the logo and the texts refreshed below depend on it.
  if (_gm) _gm->SeleccionarIdioma(std::string(idioma));
  cambiarBandera(idioma);
  if (Object* logo = Object::FindIncludingInactive("Pebblo_texto"))
    if (auto* l = logo->GetComponent<LogoPebblo>()) l->CambiarLogo();
  Localizar();
}

void MenuManager::Localizar() {
  for (Localizator* l : gameObject().GetComponentsInChildren<Localizator>(true)) l->Localizar("");
}

void MenuManager::CambiarIdiomaVoz(std::string_view idioma) {
  // An empty language stands for no voice: it switches the voice off and keeps the language chosen
  // before.
  if (idioma.empty()) {
    VoiceManager::VoiceEnabled(false);
  } else {
    VoiceManager::VoiceLanguage(idioma);
    VoiceManager::VoiceEnabled(true);
  }
  RefrescarIconos();
}

void MenuManager::cambiarBandera(std::string_view idioma) {
  for (const Bandera& b : _def.Banderas)
    if (b.Idioma == idioma) {
      if (_def.languageButton) _def.languageButton->SetPicture(b.Boton);
      return;
    }
  Log::Warning("MenuManager: no flag for language \"" + std::string(idioma) + "\"; the flag stays as it is");
}

// ---------------------------------------------------------------- scenes

void MenuManager::CargarEscena(std::string_view nombre) {
  std::string escena(nombre);
  // The didactic scene depends on mode and puzzle type: type 3 gives Didactico3 in mode 1 and
  // Didactico2 in the other, which has two scenes.
  if (escena == "Didactico") {
    const int tipo = _gm ? _gm->GetTipoPuzle() : 1;
    if (DataManager::GetModo() == 1)
      escena = tipo > 2 ? "Didactico3" : tipo == 2 ? "Didactico2" : "Didactico";
    else
      escena = tipo > 1 ? "Didactico2" : "Didactico";
  }
  // Drops all pending timers, so a delayed step of the menu does not fire while the scene is
  // changing.
  CancelInvoke();
  if (!platform::Engine::Exists() || !platform::Engine::Current().HasScene(escena)) {
    // A scene not in this build: the child stays in the menu, back in the forest when the menu
    // was on its way out, so nothing is left waiting for a load that will never come.
    Log::Warning("MenuManager: scene \"" + escena + "\" is not available; staying in the menu");
    if (_estado == E::CargaEdicion || _estado == E::CargaCreditos || _estado == E::CargaGameplay ||
        _estado == E::ConfirmarReinicio || _estado == E::SeleccionPersonaje) {
      // The open screens are closed before _estado is replaced, since these tests still need to
      // know which one it was.
      if (_def.SeleccionAvatar && _estado == E::SeleccionPersonaje) _def.SeleccionAvatar->SetTrigger("DesactivarPantalla");
      if (_def.ConfirmacionReinicioBruja && _estado == E::ConfirmarReinicio) _def.ConfirmacionReinicioBruja->SetBool("Visible", false);
      _estado = _estado == E::CargaCreditos ? E::Titulo : E::Bosque;
      _bloqueado = false;
      visualizacionBrujas(1);
      _actualizarHUD();
      // Needed here because an animation event can call this method directly, without Transitar to
      // update the animator afterwards.
      ActualizarEstadoAnimador();
    }
    return;
  }
  LoadScene(escena);
}

// ---------------------------------------------------------------- focus and scrolling

void MenuManager::EntradaFoco(int numero, bool inicio) {
  // With inicio the pivot jumps to the witch in whatever state the menu is; otherwise it glides
  // there, and only in an unlocked forest.
  if (!inicio && (_estado != E::Bosque || _bloqueado)) return;
  if (!Presentacion(numero)) return;
  _brujaFoco = numero;
  _objetivoPivote.x = Presentacion(numero)->PosicionPivote;
  if (inicio) {
    _posicionPivote = _objetivoPivote;
    ColocarPivote(_posicionPivote);
  } else {
    _moviendoPivote = true;
  }
  // 0 refreshes buttons and selection but leaves the witches' animations running; restarting them
  // at each change of focus would be visible.
  visualizacionBrujas(0);
}

// Glides back to the witch in focus after the forest has been dragged away from her.
void MenuManager::Recolocar() { EntradaFoco(_brujaFoco, false); }

void MenuManager::EntradaSeleccion(int numero) {
  // Tested here as well as in EntradaFoco, which returns without telling its caller whether it did
  // anything.
  if (_estado != E::Bosque || _bloqueado || !Presentacion(numero)) return;
  EntradaFoco(numero, false);
  if (_mm) _mm->DisparaSonido("Boton");
  // EntradaFoco keeps the kind of level chosen before, which may be a minigame; false selects the
  // ordinary level. It has to come before the samples and counters, which read the selected level.
  if (_gm) _gm->SeleccionarBruja(numero, false);
  mostrarFormas();
  if (_def.selectedEnemyButton) _def.selectedEnemyButton->SetPicture(Presentacion(numero)->FotoBruja);
  _actualizarHUD();
  MaquinaEstados(Entrada::SeleccionBruja);
}

void MenuManager::EntradaReinicio(int numero) {
  if (_estado != E::Bosque || _bloqueado || !Presentacion(numero)) return;
  // The focus is set first because the confirmed restart acts on _brujaFoco.
  EntradaFoco(numero, false);
  EntradaMenu("reinicio-bruja");
}

void MenuManager::EntradaMinijuego(int numero) {
  if (_estado != E::Bosque || _bloqueado || !Presentacion(numero)) return;
  // The character screen later starts the minigame of _brujaFoco, so the focus has to be on this
  // witch first.
  EntradaFoco(numero, false);
  EntradaMenu("seleccionar-avatar");
}

void MenuManager::ActualizarVisualizacionEstado() {
  _actualizarHUD();
  visualizacionBrujas(1);
}

void MenuManager::LanzarFXMinijuego(Vector3 pos) {
  if (!_def.FXMinijuego) return;
  // The effect may be inactive in the scene, so it is switched on before it is placed and played.
  _def.FXMinijuego->gameObject().SetActive(true);
  _def.FXMinijuego->transform().SetPosition(pos);
  _def.FXMinijuego->Play();
  if (_mm) _mm->DisparaSonido("Fanfarria");
}

void MenuManager::UnlockFirstEnemy() { DataManager::SetBloqueoBruja(1, false); }

// ---------------------------------------------------------------- witches and samples

const PresentacionBruja* MenuManager::Presentacion(int bruja) const {
  // Numbers start at 1 and the list at 0. Anything outside gives null, which callers also use as
  // the test that a witch exists.
  if (bruja < 1 || bruja > static_cast<int>(_def.PresentacionBrujas.size())) return nullptr;
  return &_def.PresentacionBrujas[static_cast<std::size_t>(bruja - 1)];
}

int MenuManager::EstadoGuardado(int bruja) const {
  const int e = DataManager::GetEstadoBruja(bruja);
  if (e < 1) {
    Log::Warning("MenuManager: saved state " + std::to_string(e) + " of witch " + std::to_string(bruja) + " is below 1; 1 is used");
    // The repair is written back, so the warning is not repeated at each read.
    DataManager::SetEstadoBruja(bruja, 1, false);
    return 1;
  }
  return e;
}

int MenuManager::ObjetivoNivel() const {
  // 0 means no goal is known; callers test for it before dividing.
  return _gm && _gm->DefinicionNivel() ? _gm->DefinicionNivel()->Objetivo() : 0;
}

bool MenuManager::NivelMinijuego() const {
  return _gm && _gm->DefinicionNivel() && _gm->DefinicionNivel()->Minijuego > 0;
}

void MenuManager::visualizacionBrujas(int actualizarAnimaciones) {
  // The selected witch follows the focus and the kind of level stays what it was, so a plain
  // refresh does not turn a minigame into a level.
  if (_gm) _gm->SeleccionarBruja(_brujaFoco, NivelMinijuego());
  for (int i = 0; i < static_cast<int>(_def.PresentacionBrujas.size()); ++i) {
    const PresentacionBruja& p = _def.PresentacionBrujas[static_cast<std::size_t>(i)];
    const int n = i + 1;
    // A locked witch shows jail and padlock with state 1, whatever is saved for her, and the rest
    // is skipped.
    if (DataManager::GetBloqueoBruja(n)) {
      Activar(p.BotonRepetir, false);
      Activar(p.BotonPlay, false);
      Activar(p.Minijuego, false);
      Activar(p.Carcel, true);
      Activar(p.Candado, true);
      if (actualizarAnimaciones && p.Animacion) {
        p.Animacion->SetInteger("Estado", 1);
        p.Animacion->SetTrigger("EstablecerEstado");
      }
      continue;
    }
    Activar(p.Candado, false);
    int e = EstadoGuardado(n);
    // With a last state of 4, a saved 3 shows the play button and 4 the repeat button; a saved 6
    // is written back as 4 and treated the same.
    if (e < p.UltimoEstado) {
      Activar(p.BotonPlay, true);
      Activar(p.BotonRepetir, false);
    } else {
      if (e > p.UltimoEstado) {
        Log::Warning("MenuManager: saved state " + std::to_string(e) + " of witch " + std::to_string(n) + " is past her last (" +
                     std::to_string(p.UltimoEstado) + "); brought down");
        DataManager::SetEstadoBruja(n, p.UltimoEstado, false);
      }
      Activar(p.BotonPlay, false);
      Activar(p.BotonRepetir, true);
      e = p.UltimoEstado;
    }
    Activar(p.Bruja, true);
    if (actualizarAnimaciones && p.Animacion) {
      p.Animacion->SetInteger("Estado", e);
      p.Animacion->SetTrigger("EstablecerEstado");
    }
    const bool completa = DataManager::GetMinijuego(n);
    // The jail goes once her minigame has been won, and the minigame takes its place.
    Activar(p.Carcel, !completa);
    Activar(p.Minijuego, completa);
    // esconderBotonesBrujas hides this button by itself, so showing its parent is not enough to
    // bring it back.
    if (completa) Activar(p.BotonPlayMinijuego, true);
  }
}

void MenuManager::mostrarFormas() {
  if (!_gm) return;
  const std::string forma = _gm->ObtenerForma(true, 1, 0);
  const Color color = _gm->ObtenerColor(true);
  for (auto& m : _def.Muestras) {
    if (!m) continue;
    m->SetPicture(forma);
    m->SetColor(color);
    PatronesColor::AplicarSegunTinte(*m);
  }
}

void MenuManager::_actualizarHUD() {
  // The character screen shows the same locks, so it is refreshed along with the counters.
  if (SeleccionjugadorManager* seleccion = SeleccionjugadorManager::Instance()) seleccion->ActualizarBloqueos();
  const int objetivo = ObjetivoNivel();
  const int bruja = _gm ? _gm->BrujaSeleccionada() : _brujaFoco;
  // Reads the points of the manager's selected witch, but the photo below follows _brujaFoco; the
  // two agree once visualizacionBrujas has run.
  int puntos = DataManager::GetPuntosBruja(bruja);
  if (puntos < 0) {
    Log::Warning("MenuManager: saved points " + std::to_string(puntos) + " of witch " + std::to_string(bruja) + " are negative; 0 is used");
    DataManager::SetPuntosBruja(bruja, 0, false);
    puntos = 0;
  }
  if (objetivo > 0 && _def.BarraDeProgreso)
    _def.BarraDeProgreso->ActualizaBarra(static_cast<float>(puntos) / static_cast<float>(objetivo), true);
  // The second bar previews a delivery, so it is empty outside one.
  if (_def.BarraDeProgreso2) _def.BarraDeProgreso2->ActualizaBarra(0, true);
  const int estrellas = DataManager::GetEstrellas();
  if (_def._contadorEstrellas) _def._contadorEstrellas->SetEstrellasDefinitivas(estrellas);
  if (_def._contadorEstrellasBosque) _def._contadorEstrellasBosque->SetEstrellasDefinitivas(estrellas);
  if (_def.selectedEnemyButton)
    if (const PresentacionBruja* p = Presentacion(_brujaFoco)) _def.selectedEnemyButton->SetPicture(p->FotoBruja);
  _actualizarBotonesPersonajes();
}

// ---------------------------------------------------------------- delivery

void MenuManager::entregarFormas() {
  if (!_gm) return;
  const int bruja = _gm->BrujaSeleccionada();
  const int objetivo = ObjetivoNivel();
  const int guardados = std::max(0, DataManager::GetPuntosBruja(bruja));
  // Points beyond the goal are dropped: with a goal of 200, 150 saved and 80 won, 50 are
  // delivered.
  const int p = std::max(0, std::min(_puntuacion.puntos(), objetivo - guardados));
  const float velocidad = _def.BarraDeProgreso ? _def.BarraDeProgreso->VelocidadCrecimiento : 0.1f;
  // The time the bar needs at its own speed: 50 points of 200 are 0.25 of the bar, which at 0.1
  // per second takes 2.5 s. Without a goal or a speed it is 0, and no points are delivered.
  const float t = objetivo > 0 && velocidad > 0 ? (static_cast<float>(p) / velocidad) / static_cast<float>(objetivo) : 0.f;
  const int puntos = t > 0 ? p + guardados : guardados;
  const bool minijuego = NivelMinijuego();
  // Kept in a member because finEntregarFormas cannot work it out later: by then the saved points
  // have been set back to 0.
  _objetivoEntregado = !minijuego && puntos >= objetivo;
  _estrellasTotales = DataManager::GetEstrellas() + std::max(0, _estrellas);
  platform::Log::Info("MenuManager: delivering " + std::to_string(p) + " points and " + std::to_string(_estrellas) +
                      " stars to witch " + std::to_string(bruja));

  // Everything the delivery changes is saved now, in one go: a run cut short anywhere in it
  // keeps all of it or none. The animation that follows only shows it.
  DataManager::EnUnaVez([&] {
    if (t > 0) DataManager::SetPuntosBruja(bruja, puntos, false);
    if (_estrellas > 0) DataManager::SetEstrellas(_estrellasTotales, false);
    if (_objetivoEntregado) {
      const int estado = _gm->EstadoBruja() + 1;
      DataManager::SetEstadoBruja(bruja, estado, false);
      // A goal reached starts the next state from 0, replacing the points written just above. If
      // that state is her last, the minigame is won in the same save.
      DataManager::SetPuntosBruja(bruja, 0, false);
      if (const PresentacionBruja* pb = Presentacion(bruja); pb && estado >= pb->UltimoEstado)
        DataManager::SetMinijuego(bruja, true, false);
    }
  });

  if (_estrellas > 0) {
    // The stars fly for about 0.9 s, so at 1.5 s they have landed when the counters change.
    Invoke("finEntregarEstrellas", 1.5f);
    int quedan = _estrellas;
    for (EstrellaEntregada* e : gameObject().GetComponentsInChildren<EstrellaEntregada>(true)) {
      // One flight per star won, up to the star objects there are: 8 won with 5 objects gives 5
      // flights, while the counter still gains 8.
      if (quedan-- <= 0) break;
      e->Entregar();
    }
  }

  if (t > 0) {
    for (FormaEntregada* f : gameObject().GetComponentsInChildren<FormaEntregada>(true)) f->Comenzar(t);
    if (objetivo > 0 && _def.BarraDeProgreso)
      _def.BarraDeProgreso->ActualizaBarra(static_cast<float>(puntos) / static_cast<float>(objetivo), false);
    // Two seconds more than the bar needs, so the last bounces can finish: 2.5 s of growth ends
    // the delivery at 4.5 s.
    Invoke("finEntregarFormas", t + 2);
  } else if (minijuego) {
    Invoke("finEntregarFormas", 2);
  } else {
    // Nothing to animate, so the delivery closes within this call.
    finEntregarFormas();
  }
}

void MenuManager::finEntregarFormas() {
  if (!_gm) return;
  // The level is read again first, because the samples and the tests below have to see what the
  // delivery saved.
  _gm->LeerNivel(false);
  mostrarFormas();
  const int bruja = _gm->BrujaSeleccionada();
  if (NivelMinijuego()) {
    if (_mm) _mm->CambiaA("AmbienteBosque");
    MaquinaEstados(Entrada::RecogeFinMinijuego);
    return;
  }
  // Each of the three ways out sets its music and sends an input that the delivery state has a row
  // for: back to the forest after a minigame, to the house while the goal is open, or on to
  // CargaEdicion once it is reached.
  if (!_objetivoEntregado) {
    if (_mm) _mm->CambiaA("SoloPercusion");
    MaquinaEstados(Entrada::RecogeContinua);
    return;
  }
  // The witch's new state was saved when the delivery began.
  if (_mm) _mm->CambiaA("VictoriaCoro");
  if (const PresentacionBruja* p = Presentacion(bruja)) {
    // The state counts from 1 and the pictures from 0; a state without a picture leaves the
    // present one in place.
    const int i = _gm->EstadoBruja() - 1;
    if (_def.Hechizo && i >= 0 && i < static_cast<int>(p->Hechizos.size())) _def.Hechizo->SetPicture(p->Hechizos[static_cast<std::size_t>(i)]);
  }
  _gm->SetBruja(_gm->BrujaSeleccionada(), _gm->EstadoBruja() + 1);
  MaquinaEstados(Entrada::RecogeFin);
}

void MenuManager::finEntregarEstrellas() {
  // Saved when the delivery began; now the counters show them.
  const int total = _estrellasTotales;
  if (_gm) _gm->ComprobarBloqueos();
  _actualizarBotonesPersonajes();
  if (_def._contadorEstrellas) _def._contadorEstrellas->SetEstrellasDefinitivas(total);
  if (_def._contadorEstrellasBosque) _def._contadorEstrellasBosque->SetEstrellasDefinitivas(total);
  // Cleared so that another delivery in this menu does not count the same stars again.
  _estrellas = 0;
}

// ---------------------------------------------------------------- animation events

void MenuManager::esconderBotonesBrujas() {
  // Clears the forest of buttons for an animation; visualizacionBrujas brings back those that the
  // saved states call for.
  for (const PresentacionBruja& p : _def.PresentacionBrujas) {
    Activar(p.Candado, false);
    Activar(p.BotonPlay, false);
    Activar(p.BotonRepetir, false);
    Activar(p.BotonPlayMinijuego, false);
  }
  MenuEnlaces::HideBanner();
}

void MenuManager::AnimacionDino(std::string_view cadena) {
  // The text is a trigger name carried by the animation event, so it has to match one in the
  // character's animator.
  if (_def.houseDinoAnimator) _def.houseDinoAnimator->SetTrigger(cadena);
}

void MenuManager::AnimacionDinoPrincipal(std::string_view cadena) {
  if (_def.mainMenuDinoAnimator) _def.mainMenuDinoAnimator->SetTrigger(cadena);
}

void MenuManager::AnimacionDinoState() {
  // Plays the clip directly, whatever state the animator is in, where AnimacionDinoPrincipal asks
  // for a transition.
  if (_def.mainMenuDinoAnimator) _def.mainMenuDinoAnimator->Play("Derrapando_principal");
}

void MenuManager::animarBrujaBuena(std::string_view accion) {
  if (_def.AnimacionBrujaBuena) _def.AnimacionBrujaBuena->SetTrigger(accion);
}

void MenuManager::_disparaSonido(std::string_view sonido) {
  if (_mm) _mm->DisparaSonido(sonido);
}

void MenuManager::_decirTitulo() {
  if (VoiceManager* vm = VoiceManager::Instance()) vm->PlayTitle();
}

}  // namespace kelvora
