// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Runs one level of the level scene ("Gameplay"). When the scene starts it dresses the scene for
// the character, witch and target and lays the whole level out at once inside the container
// "Formas", which then slides left every frame; a minigame instead feeds pooled shapes and
// hazards in from the right at a rising pace. The level's rules (points, the bonus run after the
// objective, stars, power-ups, penalties and life, and how the level ends) live in ReglasNivel:
// the named operations below forward to them, and the engine shows what they decide.
#include <string>
#include <vector>

#include "gameplay/rules/ReglasNivel.h"
#include "platform/math/Color.h"
#include "platform/math/Vector2.h"
#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"
#include "platform/scene/Template.h"

namespace kelvora::platform {
class Animator;
class SpriteRenderer;
class TextMesh;
class Transform;
}  // namespace kelvora::platform

namespace kelvora {

class BarraProgreso;
class BarraProgresoVida;
class BonusCounter;
class ContadorEstrellas;
class FeedbackTexto;
class FXPool;
class GroupController;
class KelvoraManager;
class Localizator;
class MusicManager;
class PlayerController;
class VoiceManager;

class LevelManager : public platform::Component {
public:
  LevelManager();
  ~LevelManager() override;

  /// The level engine of the current scene, or nullptr.
  static LevelManager* Instance();

  // ---- Fields, in declaration order; "scene" ones are set by the scene builder ----
  std::vector<std::string> PowerUps;                 // scene: 0 giant, 1 magnet, 2 tiny, 3 bomb
  std::vector<platform::Template> Peligros;          // scene: 0 ground, 1 bird, 2 flying witch
  std::vector<platform::Template> Grupos_1, Grupos_3, Grupos_5, Grupos_10, Grupos_20;  // scene
  platform::Template EndLevelTemplate;               // scene
  platform::Template RepeatLevelTemplate;            // scene
  platform::Ref<platform::Object> _goFin;
  platform::Ref<platform::Object> PantallaFinJuegoPerdido;  // scene
  float LevelSpeed = 6;                               // scene; units per second
  float BonusSpeed = 0;
  platform::Ref<platform::SpriteRenderer> ModeloInicio;  // scene
  platform::Ref<platform::SpriteRenderer> ModeloHUD;     // scene
  platform::Ref<Localizator> TituloModelo;               // scene
  platform::Ref<platform::Object> PantallaPausa;         // scene
  int _avatar = 0;
  std::vector<platform::Ref<platform::Object>> Avatares;  // scene
  std::vector<std::string> AvataresVida;                  // scene
  bool JuegoEnPausa = false;
  bool Pausando = false;
  bool MostrandoTutorial = false;
  float _minHeight = -3, _maxHeight = 3;
  platform::Ref<platform::Object> _tFormas;
  platform::Vector3 _posFormas;
  platform::Ref<platform::Animator> _animator;
  platform::Ref<KelvoraManager> _gm;
  platform::Ref<PlayerController> _playerController;
  platform::Ref<BarraProgreso> _barraProgreso, _barraProgreso2;
  platform::Ref<ContadorEstrellas> _contadorEstrellas;
  platform::Ref<BonusCounter> _contadorBonus;
  platform::Vector3 _posInicialFormas;
  platform::Ref<platform::SpriteRenderer> FiltroBonus;  // scene
  platform::Ref<FeedbackTexto> TextoBonus;              // scene
  float _avanceFinal = 0;
  std::string Estrella;                                 // scene: picture
  std::string Multiforma;                               // scene: picture
  platform::Ref<platform::SpriteRenderer> MultiformaInicio;  // scene
  platform::Ref<platform::SpriteRenderer> ColoresMinijuego, ColoresMinijuegoInicio;  // scene
  platform::Ref<platform::Object> Globos;               // scene
  int _minijuego = 0;
  std::vector<platform::Ref<platform::Object>> _formasMinijuego, _pajarosMinijuego, _gatosMinijuego;
  int _siguienteFormaMJ = 0, _siguientePajaroMJ = 0, _siguienteGatoMJ = 0;
  platform::Ref<FXPool> _fxPool;
  platform::Ref<FeedbackTexto> _ftFeedback;
  float _intervaloMJ = 1;
  int _probPeligroMJ = 0;
  platform::Ref<platform::Object> PantallaFinMinijuegos;      // scene
  platform::Ref<platform::TextMesh> NumeroEstrellasMinijuegos;  // scene
  platform::Ref<MusicManager> _mm;
  platform::Ref<VoiceManager> _vm;
  std::vector<std::string> Cielos;                            // scene: pictures
  platform::Ref<platform::SpriteRenderer> Cielo;              // scene
  std::vector<platform::Ref<platform::Object>> FondosBruja;   // scene
  platform::Color ColorCieloBruja4 = platform::Color::White();  // scene
  bool tipoNumeros = false;
  platform::Ref<BarraProgresoVida> _barraProgresoVida;
  platform::Ref<platform::Object> BrujaBuena;                 // scene
  platform::Ref<platform::Animator> _animBrujaBuena;

  // ---- Queries ----
  platform::Object* GetAvatar() const;
  /// Where a caught correct shape flies: the bonus slot (minigame, bonus run) or the cauldron.
  platform::Transform* GetContadorDestino() const;
  /// Picture of shape `f` (-1: a random one); "" without a game manager.
  std::string FormaSeleccionada(int f, bool animal, bool minijuego) const;
  /// Colour `c` (-1: a random one); black without a game manager.
  platform::Color ColorSeleccionado(int c) const;
  std::string ObtenerFormaCorrecta(bool animal) const;
  platform::Color ObtenerColorCorrecto() const;
  float _GetAvance() const { return _avanceFinal; }
  /// The level's rules: points, stars, bonus run, life, and how the level ends (read-only here;
  /// they change only through the operations below).
  const ReglasNivel& Reglas() const { return _reglas; }
  /// The rules' events, for the scene's pieces that show what the rules decide.
  ReglasNivel& Reglas() { return _reglas; }
  /// Penalties that counted (hits while not protected), for results and tests.
  int Penalizaciones() const { return _reglas.penalizaciones(); }
  bool Perdido() const { return _reglas.perdido(); }
  /// Play is over: the level has ended or been lost, or a minigame's end screen is up. From
  /// then on nothing counts, hurts, pauses or leaves through the HUD.
  bool Terminado() const { return _reglas.Terminado(); }

  // ---- Flow ----
  void MostrarTutorial();
  void SayAreYouReady();
  void NombrarItemBuscado();
  void Pausar(bool _pausado);
  void _pausarFin();
  void AbortLevel();
  void goToMenu();
  void PararSonidos();
  void RepetirGameplay();
  void RepetirLevel();

  // ---- Rules ----
  void SumarPuntos(int cantidad);
  void SumarEstrella(bool globos);
  void AplicarPowerUP(int powerUP);
  void Penalizar(bool formaMala);
  void ColocarFinNivel(bool bonus);
  void EndLevel();
  void _finPenalizacion();
  void ReponeVida();
  void _cambiarFormasMJ();
  void _alimentarMinijuego();

protected:
  void Awake() override;
  void Start() override;
  void Update() override;
  void OnDestroy() override;

private:
  void _colocarFormas();
  void _colocarMinijuego();
  float _colocarPowerUPs(const std::string& tipo, float x);
  void _powerUp(int n, float x, float y);
  void _barrera(float x);
  void _vestirGrupoMinijuego(GroupController& g);
  void _cambiarModeloInicio();
  void _actualizaModeloHUD(int forma, int color, bool animal);
  void _escucharReglas();
  void _aplicarAlHeroe(int powerUP, bool minijuego);
  void _alTerminarMinijuego();
  void _alPerder();
  void _alTerminar();
  void _quitarPausa();
  const std::vector<platform::Template>& _plantillasGrupo(int tamanno) const;
  platform::Object* _crear(const platform::Template& t, platform::Vector3 posicion);

  static platform::Ref<LevelManager> s_levelManager;
  ReglasNivel _reglas;
  bool _sinGestor = false;
};

}  // namespace kelvora
