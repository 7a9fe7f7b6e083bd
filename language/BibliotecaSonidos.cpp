// SPDX-License-Identifier: GPL-3.0-or-later
#include "language/BibliotecaSonidos.h"

#include <map>
#include <string>
#include <vector>

#include "platform/base/Log.h"
#include "platform/services/Resources.h"

namespace kelvora {
namespace {

// Clips are looked up by name in one shared map and loaded on a miss. The transparent comparator
// lets find take a string_view without building a string.
std::map<std::string, std::shared_ptr<const platform::AudioClip>, std::less<>>& Cache() {
  static std::map<std::string, std::shared_ptr<const platform::AudioClip>, std::less<>> cache;
  return cache;
}

std::shared_ptr<const platform::AudioClip> Cargar(std::string_view nombre) {
  auto path = platform::Resources::ResolveClip(nombre);  // warns when missing
  if (!path) return nullptr;
  // Long clips (the themes) are read when first played.
  return platform::AudioClip::Load(*path, std::string(nombre));  // warns when unreadable
}

}  // namespace

std::shared_ptr<const platform::AudioClip> BibliotecaSonidos::Clip(std::string_view nombre) {
  if (nombre.empty()) return nullptr;
  auto& cache = Cache();
  if (auto it = cache.find(nombre); it != cache.end()) return it->second;
  auto clip = Cargar(nombre);
  // A null clip is stored too, so a failed name is neither searched nor warned about again until
  // Olvidar.
  cache.emplace(std::string(nombre), clip);
  return clip;
}

// Drops only the map's share: clips still held elsewhere live on.
void BibliotecaSonidos::Olvidar() { Cache().clear(); }

}  // namespace kelvora
