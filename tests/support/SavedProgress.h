// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Every saved value that progress sync carries (stars, age, mode, six witches' states and points,
// four minigame flags), read from the open saved store and compared key by key.
#include <array>
#include <ostream>

#include <gtest/gtest.h>

#include "core/DataManager.h"

namespace kelvora::test_support {

struct SavedProgress {
  int stars = 0, age = 0, mode = 0;
  std::array<int, 6> status{1, 1, 1, 1, 1, 1}, score{};
  std::array<bool, 4> minigame{};

  /// From the saved store open now.
  static SavedProgress Read() {
    SavedProgress s;
    s.stars = DataManager::GetEstrellas();
    s.age = DataManager::Edad();
    s.mode = DataManager::GetModo();
    for (int n = 1; n <= 6; ++n) s.status[n - 1] = DataManager::GetEstadoBruja(n), s.score[n - 1] = DataManager::GetPuntosBruja(n);
    for (int n = 1; n <= 4; ++n) s.minigame[n - 1] = DataManager::GetMinijuego(n);
    return s;
  }
  bool operator==(const SavedProgress&) const = default;
};

inline std::ostream& operator<<(std::ostream& o, const SavedProgress& s) {
  o << "stars " << s.stars << ", age " << s.age << ", mode " << s.mode << ", witches";
  for (int i = 0; i < 6; ++i) o << ' ' << s.status[i] << '/' << s.score[i];
  o << ", minigames";
  for (bool m : s.minigame) o << ' ' << m;
  return o;
}

/// Key by key, each failing key named by its saved value; age and mode can be left out.
inline void ExpectSameProgress(const SavedProgress& device, const SavedProgress& expected, bool ageAndMode = true) {
  EXPECT_EQ(device.stars, expected.stars) << "Estrellas";
  if (ageAndMode) {
    EXPECT_EQ(device.age, expected.age) << "Edad";
    EXPECT_EQ(device.mode, expected.mode) << "Modo";
  }
  for (int i = 0; i < 6; ++i) {
    EXPECT_EQ(device.status[i], expected.status[i]) << "EstadoBruja" << i + 1;
    EXPECT_EQ(device.score[i], expected.score[i]) << "PuntosBruja" << i + 1;
  }
  for (int i = 0; i < 4; ++i) EXPECT_EQ(device.minigame[i], expected.minigame[i]) << "Minijuego" << i + 1;
}

}  // namespace kelvora::test_support
