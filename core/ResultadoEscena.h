// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What the scene just left hands to the forest menu through the game manager: the points won in
// a level (0 or more, to be delivered) or one of the named ways back that carry no points.
namespace kelvora {

class ResultadoEscena {
public:
  /// The ways back without points. The numbers are the ones the result slot has always held,
  /// for logs and run results.
  enum class Regreso {
    Ninguno = -1,          // nothing to report: the menu opens on its title screen
    Bosque = -2,           // back from the zone, or from witch building with the witch not complete
    BrujaCompleta = -3,    // from witch building: the witch has just reached her last state
    BrujaReiniciada = -4,  // a witch was started again from the forest
  };

  /// Nothing to report.
  constexpr ResultadoEscena() = default;
  constexpr ResultadoEscena(Regreso regreso) : _valor(static_cast<int>(regreso)) {}
  /// Points of a level; a negative count (never sent by a level) is logged and delivers 0.
  static ResultadoEscena Puntos(int puntos);
  /// From a number in the slot's old form (0 or more points, -1 to -4 the ways back); any other
  /// number is logged and means nothing to report.
  static ResultadoEscena DeNumero(int numero);

  bool SonPuntos() const { return _valor >= 0; }
  /// The points; 0 for a way back.
  int puntos() const { return _valor >= 0 ? _valor : 0; }
  /// The way back; Ninguno when these are points.
  Regreso regreso() const { return _valor >= 0 ? Regreso::Ninguno : static_cast<Regreso>(_valor); }
  /// The points, or the way back's number.
  int Numero() const { return _valor; }

  bool operator==(const ResultadoEscena&) const = default;

private:
  int _valor = static_cast<int>(Regreso::Ninguno);
};

}  // namespace kelvora
