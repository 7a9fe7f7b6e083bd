// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/services/Device.h"

#include <cstdlib>
#include <fcntl.h>
#include <fstream>
#include <map>
#include <random>
#include <sstream>
#ifndef __EMSCRIPTEN__
#include <sys/random.h>
#endif
#include <sys/utsname.h>
#include <system_error>
#include <unistd.h>
#include <utility>

#include "platform/base/Log.h"
#include "platform/services/BrowserStorage.h"
#include "platform/services/DataFolder.h"

namespace kelvora::platform {
namespace {

std::string& Version() {
  static std::string version = "0.0.0";
  return version;
}

std::string Trim(std::string s) {
  const char* space = " \t\r\n";
  s.erase(0, s.find_first_not_of(space));
  s.erase(s.find_last_not_of(space) + 1);
  return s;
}

bool IsId(const std::string& s) {
  if (s.size() != 32) return false;
  for (char c : s)
    if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'))) return false;
  return true;
}

std::string NewId() {
  unsigned char bytes[16];
#ifdef __EMSCRIPTEN__
  // The browser's crypto.getRandomValues, through getentropy (there is no getrandom there).
  if (getentropy(bytes, sizeof bytes) != 0) {
#else
  if (getrandom(bytes, sizeof bytes, 0) != static_cast<ssize_t>(sizeof bytes)) {
#endif
    std::random_device rd;
    for (auto& b : bytes) b = static_cast<unsigned char>(rd());
  }
  static const char* hex = "0123456789abcdef";
  std::string id;
  for (unsigned char b : bytes) {
    id += hex[b >> 4];
    id += hex[b & 15];
  }
  return id;
}

// Written beside the final name and renamed, so a crash never leaves half an identifier.
bool Store(const std::filesystem::path& file, const std::string& id) {
  std::filesystem::path tmp = file.string() + ".tmp";
  int fd = open(tmp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
  if (fd < 0) return false;
  std::string line = id + "\n";
  bool ok = write(fd, line.data(), line.size()) == static_cast<ssize_t>(line.size()) && fsync(fd) == 0;
  close(fd);
  std::error_code ec;
  if (ok) std::filesystem::rename(tmp, file, ec);
  if (ok && !ec) BrowserStorage::Store();
  if (!ok || ec) std::filesystem::remove(tmp, ec);
  return ok && !ec;
}

// Language and region of the first locale variable that names one.
std::pair<std::string, std::string> Locale() {
  for (const char* name : {"LANGUAGE", "LC_ALL", "LC_MESSAGES", "LANG"}) {
    const char* v = std::getenv(name);
    if (v == nullptr) continue;
    std::string value(v);
    value = value.substr(0, value.find(':'));  // LANGUAGE is a list; its first entry wins
    value = value.substr(0, value.find_first_of(".@"));
    std::size_t sep = value.find_first_of("_-");
    std::string lang = value.substr(0, sep);
    std::string region = sep == std::string::npos ? "" : value.substr(sep + 1);
    bool alpha = lang.size() >= 2 && lang.size() <= 3;
    for (char& c : lang) {
      if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
      alpha = alpha && c >= 'a' && c <= 'z';
    }
    if (!alpha) continue;  // "C", "POSIX", empty
    for (char& c : region)
      if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    return {lang, region};
  }
  return {"en", ""};
}

}  // namespace

std::string Device::DeviceId() {
  // Kept per data folder so the answer is stable for the run even when the file cannot be saved.
  static std::map<std::filesystem::path, std::string> known;
  std::filesystem::path file = DataFolder::File("device-id");
  if (auto it = known.find(file); it != known.end()) return it->second;
  std::ifstream in(file);
  std::string stored;
  std::getline(in, stored);
  stored = Trim(stored);
  if (IsId(stored)) return known[file] = stored;
  if (in.is_open()) Log::Warning("Device: " + file.string() + " does not hold a device id; making a new one");
  std::string id = NewId();
  if (!Store(file, id)) Log::Warning("Device: cannot save the device id in " + file.string() + "; it holds for this run only");
  return known[file] = id;
}

std::string Device::Model() {
  std::ifstream in("/sys/devices/virtual/dmi/id/product_name");
  std::string name;
  std::getline(in, name);
  name = Trim(name);
  if (!name.empty()) return name;
  utsname u{};
  if (uname(&u) == 0) return std::string(u.sysname) + " " + u.machine;
  return "Linux";
}

std::string Device::SystemLanguage() { return Locale().first; }

std::string Device::SystemRegion() { return Locale().second; }

std::string Device::PlatformName() {
#ifdef __EMSCRIPTEN__
  return "Web";
#else
  return "Linux";
#endif
}

std::string Device::AppVersion() { return Version(); }

void Device::SetAppVersion(std::string version) { Version() = std::move(version); }

}  // namespace kelvora::platform
