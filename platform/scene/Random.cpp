// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/scene/Random.h"

#include <random>
#include <utility>

namespace kelvora::platform {
namespace {
// Draws every number from one shared generator, made on first use and seeded from the random
// device, so reseeding restarts the sequence for all callers.
std::mt19937_64& Generator() {
  static std::mt19937_64 gen{std::random_device{}()};
  return gen;
}
}  // namespace

int Random::RangeInclusive(int a, int b) {
  if (b < a) std::swap(a, b);
  return std::uniform_int_distribution<int>(a, b)(Generator());
}

int Random::RangeExclusive(int a, int b) {
  if (b <= a) return a;
  // The distribution includes both ends: 0 and 3 give 0, 1 or 2.
  return std::uniform_int_distribution<int>(a, b - 1)(Generator());
}

float Random::Range(float a, float b) {
  if (b < a) std::swap(a, b);
  return a + (b - a) * Value();
}

float Random::Value() {
  // A float holds every whole number up to 16777216 exactly, so both 0 and 1 can come up.
  return static_cast<float>(std::uniform_int_distribution<std::uint32_t>(0, 1u << 24)(Generator())) /
         static_cast<float>(1u << 24);
}

void Random::Seed(std::uint64_t seed) { Generator().seed(seed); }

void Random::SeedForTests(std::uint64_t seed) { Seed(seed); }

}  // namespace kelvora::platform
