// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The forest menu ("Menu" scene): title, settings, languages, the forest of witches, the house,
// the delivery after a level, the reset confirmation, the character screen and the rate offer,
// all driven by one state machine fed with short named inputs ("play-titulo", "ok-casa", ...)
// from buttons, the back key, timed calls and the menu's own animation clips. Each state is
// also the integer "Estado" of the menu's animator, whose clips move the camera and panels and
// call back into the menu by operation name.
#include <string>
#include <string_view>
#include <vector>

#include "core/ResultadoEscena.h"
#include "menus/Bandera.h"
#include "menus/BotonPersonaje.h"
#include "menus/PresentacionBruja.h"
#include "platform/math/Vector2.h"
#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"

namespace kelvora::platform {
class Animator;
class Object;
class ParticleEffect;
class SpriteRenderer;
class Transform;
}  // namespace kelvora::platform

namespace kelvora {

class BarraProgreso;
class ContadorEstrellas;
class KelvoraManager;
class MusicManager;

/// What the menu scene's builder gives the menu: filled once, handed over when the menu is
/// added, and read-only from then on.
struct MenuManagerDef {
  /// Layers hit by the title screen's tap ray.
  int _mascaraBotones = ~0;
  platform::Ref<platform::Object> PantallaValorar;
  /// The focused witch's points before and after a delivery.
  platform::Ref<BarraProgreso> BarraDeProgreso;
  platform::Ref<BarraProgreso> BarraDeProgreso2;
  /// The house's star counter and the forest's.
  platform::Ref<ContadorEstrellas> _contadorEstrellas;
  platform::Ref<ContadorEstrellas> _contadorEstrellasBosque;
  std::vector<platform::Ref<platform::SpriteRenderer>> Muestras;
  platform::Ref<platform::Animator> houseDinoAnimator;
  platform::Ref<platform::Animator> mainMenuDinoAnimator;
  platform::Ref<platform::Animator> SeleccionAvatar;
  std::vector<BotonPersonaje> BotonesPersonaje;
  /// Picture resources of the current character's frame and of the others.
  std::string MarcoPersonajeActivo;
  std::string MarcoPersonajeInatcivo;
  platform::Ref<platform::Animator> MensajesBloqueoPersonajes;
  platform::Ref<platform::ParticleEffect> FXMinijuego;
  platform::Ref<platform::Animator> AnimacionBrujaBuena;
  platform::Ref<platform::SpriteRenderer> Hechizo;
  platform::Ref<platform::SpriteRenderer> languageButton;
  platform::Ref<platform::Animator> languageSelectionAnimator;
  std::vector<Bandera> Banderas;
  platform::Ref<platform::Animator> settingsScreenAnimator;
  platform::Ref<platform::Object> selectionScreenPivot;
  platform::Ref<platform::SpriteRenderer> selectedEnemyButton;
  platform::Ref<platform::Animator> ConfirmacionReinicioBruja;
  /// One per witch, index = witch number - 1.
  std::vector<PresentacionBruja> PresentacionBrujas;
};

class MenuManager : public platform::Component {
public:
  enum class EstadosMenu {
    Cero = 0,
    Titulo = 1,
    Cinematica = 2,
    Configuracion = 3,
    Bosque = 4,
    PedirForma = 5,
    CargaGameplay = 6,
    EntregaFormas = 7,
    CargaEdicion = 8,
    ConfirmarReinicio = 9,
    SeleccionPersonaje = 10,
    CargaCreditos = 13,
    SeleccionIdioma = 14,
    CambiandoPersonaje = 15,
    MensajeBloqueoPeronaje = 16,
    Varlorar = 18,
  };
  static const char* Nombre(EstadosMenu estado);

  /// The menu's inputs. Buttons, the back key, timed calls and the menu's clips send them by
  /// their text ("play-titulo", "ok-casa", ...), which is also what the log shows.
  enum class Entrada {
    Ninguna,      // "": a button that sends nothing, or an input a panel took
    Desconocida,  // a text that is none of the inputs below
    PlayTitulo,
    Cinematica,
    Config,
    Idioma,
    Valorar,
    CambiarModo,
    AtrasSeleccion,
    AtrasCasa,
    SeleccionBruja,
    ReinicioBruja,
    SeleccionarAvatar,
    ZonaDidactica,
    SeleccionCasa,
    OkCasa,
    SelecDino,
    SelecPeque,
    SelecMama,
    SelecPapa,
    RecogeContinua,
    RecogeFin,
    RecogeFinMinijuego,
    CancelaReinicio,
    ConfirmaReinicio,
    ConfirmarAvatar,
    AtrasAvatar,
    PersonajeDentro,
    ValorarOk,
    ValorarNo,
    ValorarNunca,
    Musica,
    Voz,
    Creditos,
    OcultarMensaje,
    AtrasConfig,
  };
  /// The text of `entrada` ("" for Ninguna, "?" for Desconocida).
  static const char* Nombre(Entrada entrada);
  /// The input whose text is `texto`: Ninguna for "", Desconocida for a text no input has.
  static Entrada EntradaDe(std::string_view texto);

  explicit MenuManager(MenuManagerDef def = {});
  ~MenuManager() override;

  /// The live menu, or nullptr.
  static MenuManager* Instance();

  // ---- What the scene gave, and the state others read ----
  const MenuManagerDef& def() const { return _def; }
  /// An automatic scroll towards a witch is running.
  bool moviendoPivote() const { return _moviendoPivote; }
  /// Scroll limits: the last and the first witch's pivot position.
  float minPivote() const { return _minPivote; }
  float maxPivote() const { return _maxPivote; }
  int brujaFoco() const { return _brujaFoco; }
  /// The witch buttons and scrolls to a witch are ignored for now (after a celebration).
  bool bloqueado() const { return _bloqueado; }

  // ---- Inputs ----
  /// Feeds `entrada`; plays "Boton" when it had an effect. Buttons show feedback on true.
  bool EntradaMenu(std::string_view entrada);
  void EntradaMenuNoFeedback(std::string_view entrada);
  /// One step of the state machine; true when the state changed or the input had an effect.
  /// A text that is no input is logged; it closes an open panel as any other input does, and
  /// changes nothing else.
  bool MaquinaEstados(std::string_view entrada);
  bool MaquinaEstados(Entrada entrada);
  void EntradaSeleccion(int numero);
  void EntradaReinicio(int numero);
  void EntradaMinijuego(int numero);
  void EntradaFoco(int numero, bool inicio);
  void Recolocar();
  /// Loads a scene ("Didactico" picks the exercise scene), cancelling the menu's timed calls.
  /// A scene that is not built is logged and the menu goes on in the forest.
  void CargarEscena(std::string_view escena);
  void CambiarIdioma(std::string_view idioma);
  void CambiarIdiomaVoz(std::string_view idioma);
  void ActualizarVisualizacionEstado();
  void LanzarFXMinijuego(platform::Vector3 pos);
  static void UnlockFirstEnemy();

  // ---- Witches, samples and delivery ----
  void visualizacionBrujas(int actualizarAnimaciones);
  void mostrarFormas();
  void _actualizarHUD();
  void entregarFormas();
  void finEntregarFormas();
  void finEntregarEstrellas();

  // ---- Animation events ----
  void esconderBotonesBrujas();
  void AnimacionDino(std::string_view cadena);
  void AnimacionDinoPrincipal(std::string_view cadena);
  void AnimacionDinoState();
  void animarBrujaBuena(std::string_view accion);
  void _disparaSonido(std::string_view sonido);
  void _decirTitulo();
  void _reestablecerPersonajes();

  EstadosMenu estado() const { return _estado; }
  /// The witch's saved state brought into 1..her last state (a bad saved value is logged).
  int EstadoGuardado(int bruja) const;

protected:
  void Awake() override;
  void OnDisable() override;
  void Start() override;
  void Update() override;
  void LateUpdate() override;

private:
  /// A row of the state machine: in `estado`, `entrada` runs `accion`, then the state becomes
  /// `destino` (when given; otherwise it stays, or is what the action left).
  struct Fila;
  static const Fila* Buscar(bool previa, EstadosMenu estado, Entrada entrada);
  bool Transitar(Entrada entrada, std::string_view texto);
  bool Aplicar(const Fila& fila);

  // ---- Fields, in declaration order ----
  MenuManagerDef _def;
  bool _arrastrando = false;
  int _dedoActual = -1;
  float _offsetToque = 0;
  bool _moviendoPivote = false;
  platform::Vector3 _posicionPivote;
  platform::Vector3 _objetivoPivote;
  float _velocidadPivote = 3;
  platform::Ref<platform::Animator> _animator;
  EstadosMenu _estado = EstadosMenu::Titulo;
  platform::Ref<KelvoraManager> _gm;
  platform::Ref<MusicManager> _mm;
  int _brujaFoco = 1;
  /// What the scene just left handed over: points to deliver, or a way back.
  ResultadoEscena _puntuacion;
  int _estrellas = 0;
  /// The delivery under way reached its witch's objective (saved with the rest at its start).
  bool _objetivoEntregado = false;
  /// The saved star total once the delivery's stars are counted.
  int _estrellasTotales = 0;
  bool _bloqueado = false;
  platform::Ref<platform::SpriteRenderer> _iconoSonido;
  platform::Ref<platform::SpriteRenderer> _iconoVoz;
  float _minPivote = 0;
  float _maxPivote = 0;

  void DefinirOperaciones();
  void InitializeSelectionPivot();
  void ColocarPivote(platform::Vector3 p);
  bool TocaPivote();
  void Arrastrar();
  void PulsacionesTitulo();
  void ProcesarPulsacion(platform::Object& objeto);
  void TeclaAtras();
  void _cambiarPersonaje(int numeroPersonaje);
  void _finSalidaPersonaje();
  void _valorar();
  void OfertaValorar();
  /// The answer to the rate offer ("ok", "no" or "nunca"): reported, remembered, and the panel hidden.
  void RespuestaValorar(const std::string& resultado);
  /// The settings panel opens when shut and shuts when open.
  void AlternarAjustes();
  void MostrarIdiomas(bool mostrar);
  void _actualizarBotonesPersonajes();
  void cambiarBandera(std::string_view idioma);
  void RefrescarIconos();
  void Localizar();
  void ActualizarEstadoAnimador();
  int ObjetivoNivel() const;
  bool NivelMinijuego() const;
  const PresentacionBruja* Presentacion(int bruja) const;

  static platform::Ref<MenuManager> s_instance;
  bool _tieneGestor = false;
  /// The state when the frame began: a button that closes a panel over the title does so before
  /// the menu's update, and its touch must not go on to the title's play button.
  EstadosMenu _estadoAlEmpezar = EstadosMenu::Titulo;
  /// Fingers that went down on the title screen; only their lifting counts there.
  std::vector<int> _dedosTitulo;
};

}  // namespace kelvora
