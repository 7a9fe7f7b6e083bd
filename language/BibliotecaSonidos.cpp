#include "language/BibliotecaSonidos.h"

#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <vector>

#include "platform/base/Log.h"
#include "platform/services/Resources.h"

namespace kelvora {
namespace {

std::map<std::string, std::shared_ptr<const platform::AudioClip>, std::less<>>& Cache() {
  static std::map<std::string, std::shared_ptr<const platform::AudioClip>, std::less<>> cache;
  return cache;
}

std::shared_ptr<const platform::AudioClip> Cargar(std::string_view nombre) {
  auto path = platform::Resources::ResolveClip(nombre);  // warns when missing
  if (!path) return nullptr;
  std::ifstream in(*path, std::ios::binary | std::ios::ate);
  const std::streamoff size = in ? static_cast<std::streamoff>(in.tellg()) : -1;
  std::vector<std::byte> bytes(size > 0 ? static_cast<std::size_t>(size) : 0);
  in.seekg(0);
  if (size < 0 || !in.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()))) {
    platform::Log::Warning("BibliotecaSonidos: cannot read " + path->string());
    return nullptr;
  }
  return platform::AudioClip::FromMemory(std::string(nombre), bytes);  // warns when undecodable
}

}  // namespace

std::shared_ptr<const platform::AudioClip> BibliotecaSonidos::Clip(std::string_view nombre) {
  if (nombre.empty()) return nullptr;
  auto& cache = Cache();
  if (auto it = cache.find(nombre); it != cache.end()) return it->second;
  auto clip = Cargar(nombre);
  cache.emplace(std::string(nombre), clip);
  return clip;
}

void BibliotecaSonidos::Olvidar() { Cache().clear(); }

}  // namespace kelvora
