// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The rules of one level, kept apart from the scene: points and the objective, the bonus run
// that follows it, stars, power-ups, penalties with life and paralysis, the lives of a minigame,
// and how the level ends, is lost or goes round again. It knows no engine: the level engine
// forwards its named operations here, and what the rules decide comes out as events that the
// scene listens to (the bars, the bonus counter, the hero, the screens, the sounds).
//
// Modes: in easy mode the points held before count towards the objective and an empty life bar
// is refilled by the good witch; in normal mode each play starts from zero, the level goes round
// until the objective is passed, and an empty life bar loses the level.
#include "gameplay/rules/Evento.h"

namespace kelvora {

class ReglasNivel {
public:
  /// What a level starts with.
  struct Nivel {
    int minijuego = 0;        ///< 0 an ordinary level, 1..3 a minigame kind
    bool modoNormal = false;  ///< normal mode (1); easy mode otherwise
    int objetivo = 200;       ///< points objective; 0 or less moves no progress bar
    int puntosAntes = 0;      ///< points the witch held before (0 in normal mode)
  };

  /// Life taken by a wrong shape and by a hazard.
  static constexpr float kGolpeForma = 0.05f;
  static constexpr float kGolpePeligro = 0.125f;
  /// Correct catches per bonus row; each full row gives a star.
  static constexpr int kFilaBonus = 5;

  void Empezar(const Nivel& nivel);

  // ---- Operations (the level engine's named operations forward here) ----
  /// A correct shape caught (1) or a group completed (its size).
  void SumarPuntos(int cantidad);
  /// A star caught, or a star balloon popped after the end (`globos`).
  void SumarEstrella(bool globos);
  /// Power-up 0 giant, 1 magnet, 2 tiny, 3 bomb; a giant in a minigame also gives a life.
  void AplicarPowerUP(int powerUP);
  /// A wrong shape (`formaMala`) or a hazard touched the hero; `protegido` while the hero is giant.
  void Penalizar(bool formaMala, bool protegido);
  /// Places the end marker during play; only the first call counts.
  void ColocarFinNivel(bool bonus);
  /// The level is over with a result; a second call does nothing.
  void EndLevel();
  /// The repeat marker: ends the bonus run, otherwise the level goes round.
  void RepetirLevel();
  /// The good witch has refilled life.
  void ReponeVida();

  // ---- State ----
  int puntuacion() const { return _puntuacion; }
  /// The points handed to the forest: never below 0, whose negative values are menu signals.
  int puntuacionEntregada() const { return _puntuacion < 0 ? 0 : _puntuacion; }
  int estrellas() const { return _estrellas; }
  int puntuacionAntes() const { return _puntuacionAntes; }
  int puntuacionObjetivo() const { return _puntuacionObjetivo; }
  int minijuego() const { return _minijuego; }
  bool modoBonus() const { return _modoBonus; }
  bool repeticionNivel() const { return _repeticionNivel; }
  bool finNivelColocado() const { return _finNivelColocado; }
  bool juegoFinalizado() const { return _juegoFinalizado; }
  bool perdido() const { return _perdido; }
  float vida() const { return _vida; }
  int vidasMinijuego() const { return _vidasMinijuego; }
  int estrellasMinijuego() const { return _estrellasMinijuego; }
  /// Hits that counted (not protected), for results.
  int penalizaciones() const { return _penalizaciones; }
  bool resultadoEntregado() const { return _resultadoEntregado; }
  /// Play is over: ended, lost, or a minigame whose lives ran out (its end screen is up while the
  /// end marker comes in). Nothing counts, hurts or pauses any more.
  bool Terminado() const { return _juegoFinalizado || _finMinijuego; }
  /// The objective was reached: the result is a success.
  bool ObjetivoAlcanzado() const { return _puntuacionAntes + _puntuacion >= _puntuacionObjetivo; }

  // ---- Events, in the order a level meets them ----
  Evento<> Acierto;              ///< a correct catch: its sound
  Evento<float> Progreso;        ///< the running fill of the cauldron, points ÷ objective
  Evento<> Elogio;               ///< the objective is passed: the voice praises
  Evento<> BonusEmpieza;         ///< the bonus run starts (once)
  Evento<bool> FinColocado;      ///< the end marker is placed: far ahead in a bonus run, else near with a burst
  Evento<> Relleno;              ///< the next bonus slot fills (bonus run, minigame)
  Evento<int> Estrellas;         ///< the star count shown, as it changes
  Evento<int> EstrellasEntregadas;  ///< the stars once the result was handed over
  Evento<> FilaMinijuego;        ///< a minigame row of five is complete: a new target follows
  Evento<int, bool> PowerUp;     ///< a power-up for the hero (number, in a minigame)
  Evento<> Error;                ///< a counted hit: its sound
  Evento<int> GolpeMinijuego;    ///< a minigame hit with the lives before it: 2 tiny, 3 normal size
  Evento<> Paralizar;            ///< an ordinary hit: the hero stops for a second from now
  Evento<float> Vida;            ///< the life left, 1 full
  Evento<> VidaAgotada;          ///< easy mode, life empty: the good witch comes to refill it
  Evento<int, int> Entrega;      ///< the result handed over: points (0 or more) and stars
  Evento<> MinijuegoTerminado;   ///< a minigame's lives ran out: its end screen shows now
  Evento<> Perdido;              ///< normal mode, life empty: the level is lost, no result
  Evento<> FinNivel;             ///< the level ended with its result (after `Entrega`)

private:
  void _iniciarBonus();
  void _entregar();
  void _terminarMinijuego();
  void _perder();

  int _minijuego = 0;
  bool _modoNormal = false;
  int _puntuacion = 0;
  int _estrellas = 0;
  int _puntuacionAntes = 0;
  int _puntuacionObjetivo = 200;
  bool _modoBonus = false;
  bool _repeticionNivel = false;
  bool _finNivelColocado = false;
  bool _juegoFinalizado = false;
  bool _finMinijuego = false;
  bool _perdido = false;
  bool _resultadoEntregado = false;
  float _vida = 1;
  int _vidasMinijuego = 2;
  int _estrellasMinijuego = 0;
  int _rellenos = 0;
  int _penalizaciones = 0;
};

}  // namespace kelvora
