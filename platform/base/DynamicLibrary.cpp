// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/base/DynamicLibrary.h"

#ifndef __EMSCRIPTEN__
#include <dlfcn.h>
#endif

#include <cstring>
#include <map>
#include <mutex>
#include <utility>

namespace kelvora::platform {
namespace {

// Finds functions by name either in a table linked into the program or in a library opened with
// dlopen. AddStatic records tables here under a mutex, Open looks here first and falls back to
// dlopen, and Symbol then searches whichever source the object holds. A DynamicLibrary owns its
// dlopen handle but only borrows a static table.
struct StaticTables {
  std::mutex mutex;
  std::map<std::string, std::span<const DynamicLibrary::StaticSymbol>, std::less<>> bySoname;
};

// Built on first use, so AddStatic works even during static initialisation.
StaticTables& Tables() {
  static StaticTables tables;
  return tables;
}

}  // namespace

DynamicLibrary::~DynamicLibrary() { Close(); }

// The source is left closed, so only one object ever calls dlclose on the handle.
DynamicLibrary::DynamicLibrary(DynamicLibrary&& other) noexcept
    : handle_(std::exchange(other.handle_, nullptr)),
      static_(std::exchange(other.static_, {})),
      soname_(std::move(other.soname_)) {}

DynamicLibrary& DynamicLibrary::operator=(DynamicLibrary&& other) noexcept {
  if (this != &other) {
    // Gives up the library held so far before its handle is overwritten, which would leak it.
    Close();
    handle_ = std::exchange(other.handle_, nullptr);
    static_ = std::exchange(other.static_, {});
    soname_ = std::move(other.soname_);
  }
  return *this;
}

void DynamicLibrary::AddStatic(std::string_view soname, std::span<const StaticSymbol> symbols) {
  StaticTables& t = Tables();
  std::lock_guard lock(t.mutex);
  t.bySoname.insert_or_assign(std::string(soname), symbols);
}

DynamicLibrary DynamicLibrary::Open(std::string_view soname, std::string* error, Lifetime lifetime) {
  DynamicLibrary lib;
  lib.soname_ = std::string(soname);
  {
    StaticTables& t = Tables();
    std::lock_guard lock(t.mutex);
    // An empty table counts as none, since IsOpen could not tell it from a closed library.
    if (auto it = t.bySoname.find(soname); it != t.bySoname.end() && !it->second.empty()) {
      lib.static_ = it->second;
      return lib;
    }
  }
  const std::string name = lib.soname_.empty() ? std::string("a library without a name") : lib.soname_;
#ifdef __EMSCRIPTEN__
  // dlopen aborts the program in the browser instead of failing: only linked tables exist there.
  (void)lifetime;
  if (error) *error = "cannot load " + name + ": this build loads no library at run time";
#else
  int flags = RTLD_NOW | RTLD_LOCAL;
  // With this flag dlclose leaves the library mapped, so addresses taken from it stay usable after
  // Close.
  if (lifetime == Lifetime::Process) flags |= RTLD_NODELETE;
  // dlerror's text is per thread; clear what an earlier failure left.
  dlerror();
  // An empty name is refused without asking dlopen.
  lib.handle_ = lib.soname_.empty() ? nullptr : dlopen(lib.soname_.c_str(), flags);
  if (!lib.handle_ && error) {
    const char* why = dlerror();
    *error = "cannot load " + name + ": " + (why ? why : "no reason given");
  }
#endif
  return lib;
}

void* DynamicLibrary::Symbol(const char* symbol, std::string* error) const {
  if (!IsOpen()) {
    if (error)
      *error = "cannot look up " + std::string(symbol) + ": " + (soname_.empty() ? "no library" : soname_) +
               " is not loaded";
    return nullptr;
  }
  void* address = nullptr;
  if (!static_.empty()) {
    // The scan runs to the end, so the last of several entries with one name wins.
    for (const StaticSymbol& s : static_)
      if (std::strcmp(s.name, symbol) == 0) address = s.address;
  } else {
#ifndef __EMSCRIPTEN__
    dlerror();
    address = dlsym(handle_, symbol);
#endif
  }
  if (!address && error) *error = soname_ + " has no symbol " + symbol;
  return address;
}

// Can be called repeatedly, as the handle is cleared. soname_ stays, so a later Symbol call can
// still name the library in its error. Without Lifetime::Process, pointers resolved earlier must
// not be used after this.
void DynamicLibrary::Close() {
#ifndef __EMSCRIPTEN__
  if (handle_) dlclose(handle_);
#endif
  handle_ = nullptr;
  static_ = {};
}

}  // namespace kelvora::platform
