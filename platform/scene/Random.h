// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The one random generator that the whole game draws from. The game never seeds it unless a run
// asks for it (kelvora --seed, for repeatable runs); tests may.
#include <cstdint>

namespace kelvora::platform {

class Random {
public:
  /// A whole number from a to b, both included (b < a swaps them).
  static int RangeInclusive(int a, int b);
  /// A whole number from a (included) to b (excluded); a when b <= a.
  static int RangeExclusive(int a, int b);
  /// A float from a to b, both included.
  static float Range(float a, float b);
  /// A float from 0 to 1, both included.
  static float Value();
  /// Makes the sequence repeatable from `seed` (a --seed run).
  static void Seed(std::uint64_t seed);
  /// For tests only: makes the sequence repeatable.
  static void SeedForTests(std::uint64_t seed);
};

}  // namespace kelvora::platform
