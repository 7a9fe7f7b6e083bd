// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The 2D contact layers of the level scene, in one place: the scene builder sets the collision
// matrix with them, the templates put their colliders on them, the components tell by them what
// they have met. Drawing layers are named separately (SortingLayers).
namespace kelvora {

/// HUD buttons: touched, never in contact with anything.
inline constexpr int kCapaBotones = 5;
/// The wake zone at the right edge: what enters it starts moving and shows.
inline constexpr int kCapaDespertar = 8;
/// The retire zone at the left edge: what enters it is parked again.
inline constexpr int kCapaRetirar = 9;
/// The hero's body.
inline constexpr int kCapaJugador = 10;
/// Wrong pieces, stars and power-ups.
inline constexpr int kCapaMala = 11;
/// The end marker.
inline constexpr int kCapaFin = 12;
/// Ground animals, birds and flying witches.
inline constexpr int kCapaPeligro = 13;
/// The end sign the hero flies through.
inline constexpr int kCapaCartel = 14;
/// The hero's end detector, which alone meets the end and repeat markers.
inline constexpr int kCapaDetector = 15;
/// Correct pieces.
inline constexpr int kCapaBuena = 16;
/// The end screen's balloons: touched only, meeting nothing (and not the buttons layer, so a
/// finger on a balloon still steers the hero).
inline constexpr int kCapaGlobos = 17;
/// The repeat marker.
inline constexpr int kCapaRepetir = 19;

constexpr int Mascara(int capa) { return 1 << capa; }

}  // namespace kelvora
