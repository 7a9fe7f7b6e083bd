// SPDX-License-Identifier: GPL-3.0-or-later
#include "gameplay/rules/ReglasNivel.h"

#include <algorithm>

namespace kelvora {

// Listeners may already be there (the scene subscribes as it wakes): only the level's values are set.
void ReglasNivel::Empezar(const Nivel& nivel) {
  _minijuego = nivel.minijuego;
  _modoNormal = nivel.modoNormal;
  _puntuacionObjetivo = nivel.objetivo;
  _puntuacionAntes = nivel.puntosAntes;
}

void ReglasNivel::SumarPuntos(int cantidad) {
  if (Terminado()) return;
  if (cantidad > 0) Acierto();
  if (_minijuego == 0) {
    _puntuacion += cantidad;
    if (_puntuacionAntes + _puntuacion > _puntuacionObjetivo) {
      if (!_modoBonus) {
        Elogio();
        if (!_repeticionNivel)
          _iniciarBonus();
        else if (!_juegoFinalizado)
          ColocarFinNivel(false);
      }
      // The points never pass the objective; points held above it leave nothing to win.
      _puntuacion = std::max(0, _puntuacionObjetivo - _puntuacionAntes);
    }
    if (_puntuacionObjetivo > 0)
      Progreso(static_cast<float>(_puntuacionAntes + _puntuacion) / static_cast<float>(_puntuacionObjetivo));
  }
  if (cantidad <= 0 || (_minijuego == 0 && !_modoBonus)) return;
  Relleno();
  if (++_rellenos < kFilaBonus) return;
  _rellenos = 0;
  SumarEstrella(false);
  if (_minijuego != 0) {
    AplicarPowerUP(3);
    _estrellasMinijuego += 1;
    FilaMinijuego();
  }
}

void ReglasNivel::_iniciarBonus() {
  _modoBonus = true;
  BonusEmpieza();
  if (_modoNormal) ColocarFinNivel(true);
}

void ReglasNivel::ColocarFinNivel(bool bonus) {
  if (_finNivelColocado) return;
  _finNivelColocado = true;
  FinColocado(bonus);
}

void ReglasNivel::SumarEstrella(bool globos) {
  _estrellas += 1;
  Estrellas(_estrellas);
  // Once the result has been handed over, a star that lands later (a balloon, or one still
  // flying when the level ended) goes with it: the child saw it land.
  if (globos || _resultadoEntregado) EstrellasEntregadas(_estrellas);
}

void ReglasNivel::AplicarPowerUP(int powerUP) {
  const bool minijuego = _minijuego != 0;
  if (powerUP == 0 && minijuego) _vidasMinijuego += 1;
  PowerUp(powerUP, minijuego);
}

void ReglasNivel::Penalizar(bool formaMala, bool protegido) {
  if (protegido || Terminado() || _modoBonus) return;
  ++_penalizaciones;
  Error();
  if (_minijuego != 0) {
    const int v = _vidasMinijuego;
    _vidasMinijuego = v - 1;
    if (v == 2 || v == 3)
      GolpeMinijuego(v);
    else
      _terminarMinijuego();
    return;
  }
  Paralizar();
  _vida -= formaMala ? kGolpeForma : kGolpePeligro;
  Vida(_vida);
  if (_vida <= 0) {
    if (_modoNormal)
      _perder();
    else
      VidaAgotada();
  }
}

void ReglasNivel::ReponeVida() {
  _vida = 1;
  Vida(_vida);
}

// The end screen comes up with its button at once, so the result is handed over now; the end
// marker still comes in and closes the level.
void ReglasNivel::_terminarMinijuego() {
  ColocarFinNivel(false);
  _finMinijuego = true;
  _entregar();
  MinijuegoTerminado();
}

void ReglasNivel::_perder() {
  _juegoFinalizado = true;
  _perdido = true;
  Perdido();
}

void ReglasNivel::_entregar() {
  _resultadoEntregado = true;
  Entrega(puntuacionEntregada(), _estrellas);
}

void ReglasNivel::EndLevel() {
  // A level ends once: a lost level reaching its marker, or a second marker, reports nothing.
  if (_juegoFinalizado) return;
  _juegoFinalizado = true;
  _entregar();
  FinNivel();
}

void ReglasNivel::RepetirLevel() {
  if (_modoBonus)
    EndLevel();
  else
    _repeticionNivel = true;
}

}  // namespace kelvora
