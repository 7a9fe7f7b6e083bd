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

/// What the level scene's builder gives the level engine: filled once, handed over when the
/// engine is added, and read-only from then on.
struct LevelManagerDef {
  std::vector<std::string> PowerUps;                 // 0 giant, 1 magnet, 2 tiny, 3 bomb
  std::vector<platform::Template> Peligros;          // 0 ground, 1 bird, 2 flying witch
  std::vector<platform::Template> Grupos_1, Grupos_3, Grupos_5, Grupos_10, Grupos_20;
  platform::Template EndLevelTemplate;
  platform::Template RepeatLevelTemplate;
  platform::Ref<platform::Object> PantallaFinJuegoPerdido;
  float LevelSpeed = 6;                               // units per second
  platform::Ref<platform::SpriteRenderer> ModeloInicio;
  platform::Ref<platform::SpriteRenderer> ModeloHUD;
  platform::Ref<Localizator> TituloModelo;
  platform::Ref<platform::Object> PantallaPausa;
  std::vector<platform::Ref<platform::Object>> Avatares;
  std::vector<std::string> AvataresVida;             // pictures
  platform::Ref<platform::SpriteRenderer> FiltroBonus;
  platform::Ref<FeedbackTexto> TextoBonus;
  std::string Estrella;                               // picture
  std::string Multiforma;                             // picture
  platform::Ref<platform::SpriteRenderer> MultiformaInicio;
  platform::Ref<platform::SpriteRenderer> ColoresMinijuego, ColoresMinijuegoInicio;
  platform::Ref<platform::Object> Globos;
  platform::Ref<platform::Object> PantallaFinMinijuegos;
  platform::Ref<platform::TextMesh> NumeroEstrellasMinijuegos;
  std::vector<std::string> Cielos;                    // pictures
  platform::Ref<platform::SpriteRenderer> Cielo;
  std::vector<platform::Ref<platform::Object>> FondosBruja;
  platform::Color ColorCieloBruja4 = platform::Color::White();
  platform::Ref<platform::Object> BrujaBuena;
};

class LevelManager : public platform::Component {
public:
  explicit LevelManager(LevelManagerDef def = {});
  ~LevelManager() override;

  /// The level engine of the current scene, or nullptr.
  static LevelManager* Instance();

  // ---- What the scene gave, and the state others read ----
  const std::vector<std::string>& PowerUps() const { return _def.PowerUps; }
  const std::string& Estrella() const { return _def.Estrella; }
  float LevelSpeed() const { return _def.LevelSpeed; }
  /// Extra speed of the bonus run (0 outside it).
  float BonusSpeed() const { return _bonusSpeed; }
  platform::SpriteRenderer* ModeloHUD() const { return _def.ModeloHUD.Get(); }
  platform::SpriteRenderer* FiltroBonus() const { return _def.FiltroBonus.Get(); }
  platform::Object* Globos() const { return _def.Globos.Get(); }
  platform::Object* PantallaPausa() const { return _def.PantallaPausa.Get(); }
  platform::Object* PantallaFinJuegoPerdido() const { return _def.PantallaFinJuegoPerdido.Get(); }
  platform::Object* PantallaFinMinijuegos() const { return _def.PantallaFinMinijuegos.Get(); }
  platform::TextMesh* NumeroEstrellasMinijuegos() const { return _def.NumeroEstrellasMinijuegos.Get(); }
  /// The marker that ends the laid-out level (the repeat marker in normal mode), once placed.
  platform::Object* goFin() const { return _goFin.Get(); }
  bool JuegoEnPausa() const { return _juegoEnPausa; }
  /// The pause panel is on its way in or out.
  bool Pausando() const { return _pausando; }
  bool MostrandoTutorial() const { return _mostrandoTutorial; }
  /// The level's minigame kind (0: an ordinary level).
  int minijuego() const { return _minijuego; }
  /// A minigame's pooled shape groups and ground hazards.
  const std::vector<platform::Ref<platform::Object>>& formasMinijuego() const { return _formasMinijuego; }
  const std::vector<platform::Ref<platform::Object>>& gatosMinijuego() const { return _gatosMinijuego; }
  /// A minigame's feeding pace: seconds between feeds, and the chance (%) of a hazard.
  float intervaloMJ() const { return _intervaloMJ; }
  int probPeligroMJ() const { return _probPeligroMJ; }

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
  // ---- Fields, in declaration order ----
  LevelManagerDef _def;
  platform::Ref<platform::Object> _goFin;
  float _bonusSpeed = 0;
  int _avatar = 0;
  bool _juegoEnPausa = false;
  bool _pausando = false;
  bool _mostrandoTutorial = false;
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
  float _avanceFinal = 0;
  int _minijuego = 0;
  std::vector<platform::Ref<platform::Object>> _formasMinijuego, _pajarosMinijuego, _gatosMinijuego;
  int _siguienteFormaMJ = 0, _siguientePajaroMJ = 0, _siguienteGatoMJ = 0;
  platform::Ref<FXPool> _fxPool;
  platform::Ref<FeedbackTexto> _ftFeedback;
  float _intervaloMJ = 1;
  int _probPeligroMJ = 0;
  platform::Ref<MusicManager> _mm;
  platform::Ref<VoiceManager> _vm;
  bool tipoNumeros = false;
  platform::Ref<BarraProgresoVida> _barraProgresoVida;
  platform::Ref<platform::Animator> _animBrujaBuena;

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
