// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The sums scene ("Didactico3"): a run of four exercises, each a sum (kind 3), a subtraction
// (kind 4) or a counting series (kind 5) with three numbered answers to drag onto the answer
// box. After a run the saved sums or subtractions level rises (no mistake) or falls (two or
// more). Lives on the scene object "Didactico3Manager".
#include <array>
#include <vector>

#include "core/Manager.h"
#include "platform/math/Color.h"
#include "platform/math/Vector2.h"
#include "platform/scene/EngineClasses.h"
#include "zone/EjercicioAritmetico.h"
#include "zone/Operando.h"
#include "zone/Resultado.h"

namespace kelvora {

class KelvoraManager;
class MusicManager;
class VoiceManager;
class ArrastreFormaDidactico3;

/// What the exercise scene's builder gives the manager: filled once, handed over when it is
/// added.
struct Didactico3ManagerDef {
  platform::Object* ContenedorSumas = nullptr;
  platform::Object* ContenedorSeries = nullptr;
  std::array<float, 3> AyudaPrecisionNivel{0.9f, 0.6f, 0.4f};
  std::array<Resultado, 3> Resultados;
  std::array<Operando, 2> Operandos;
  std::array<Resultado, 3> ResultadosSeries;
  std::array<Operando, 4> OperandosSeries;
  platform::Color ColorAciertoConseguido = platform::Color::White();
  platform::Color ColorAciertoNoConseguido = platform::Color::White();
  platform::Color ColorAciertoConFallo = platform::Color::White();
};

class Didactico3Manager : public Manager {
public:
  explicit Didactico3Manager(Didactico3ManagerDef def = {});

  /// Sets up the next exercise (also the timed call "NuevoEjercicio").
  void NuevoEjercicio();
  /// Brings a pressed answer piece to the front.
  void TraerAlFrente(platform::Object& _pieza);
  /// The voice gives a compliment (called by the scene's animations).
  void Felicitar();

  /// The answer pieces of the set in use (the series set for kind 5).
  std::array<Resultado, 3>& ResultadosEnUso();
  ArrastreFormaDidactico3* Pieza(int a);
  const EjercicioAritmetico& ejercicio() const { return _ejercicio; }

  static constexpr int kEjercicios = 4;
  static constexpr float kEsperaNuevo = 3;

  const Didactico3ManagerDef& def() const { return _def; }
  /// Right answers placed so far in this round.
  int PiezasColocadas() const { return _piezasColocadas; }
  int Fallos() const { return _fallos; }
  /// The present exercise has had a wrong answer.
  bool fallo() const { return _fallo; }
  /// The round is over.
  bool resuelto() const { return _resuelto; }

protected:
  void Start() override;
  void Update() override;

private:
  // ---- Fields, in declaration order ----
  Didactico3ManagerDef _def;
  KelvoraManager* _gm = nullptr;
  MusicManager* _mm = nullptr;
  VoiceManager* _vm = nullptr;
  int _piezasColocadas = 0;
  float PrecisionSeleccionada = 0.9f;
  int _resultadoCorrecto = 0;
  std::array<platform::Vector3, 3> PuzzleResultados{};
  platform::Animator* _anim = nullptr;
  int _tipoPuzzle = 3;
  int _dificultadPuzzle = 0;
  bool _fallo = false;
  int _fallos = 0;
  bool _resuelto = false;
  int _nivelSuma = 1;
  int _nivelResta = 1;
  /// The present exercise has had its right answer; it waits for the next one.
  bool _respondido = false;

  int LeerNivel(bool resta);
  void ColorearMarcador(int numero, platform::Color color);
  void Acierto(Resultado& r, ArrastreFormaDidactico3& pieza);
  void Error(Resultado& r, ArrastreFormaDidactico3& pieza);
  void Terminar();

  EjercicioAritmetico _ejercicio;
};

}  // namespace kelvora
