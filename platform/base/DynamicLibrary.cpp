#include "platform/base/DynamicLibrary.h"

#include <dlfcn.h>

#include <utility>

namespace kelvora::platform {

DynamicLibrary::~DynamicLibrary() { Close(); }

DynamicLibrary::DynamicLibrary(DynamicLibrary&& other) noexcept
    : handle_(std::exchange(other.handle_, nullptr)), soname_(std::move(other.soname_)) {}

DynamicLibrary& DynamicLibrary::operator=(DynamicLibrary&& other) noexcept {
  if (this != &other) {
    Close();
    handle_ = std::exchange(other.handle_, nullptr);
    soname_ = std::move(other.soname_);
  }
  return *this;
}

DynamicLibrary DynamicLibrary::Open(std::string_view soname, std::string* error, Lifetime lifetime) {
  DynamicLibrary lib;
  lib.soname_ = std::string(soname);
  int flags = RTLD_NOW | RTLD_LOCAL;
  if (lifetime == Lifetime::Process) flags |= RTLD_NODELETE;
  // dlerror's text is per thread; clear what an earlier failure left.
  dlerror();
  lib.handle_ = lib.soname_.empty() ? nullptr : dlopen(lib.soname_.c_str(), flags);
  if (!lib.handle_ && error) {
    const char* why = dlerror();
    *error = "cannot load " + (lib.soname_.empty() ? std::string("a library without a name") : lib.soname_) +
             ": " + (why ? why : "no reason given");
  }
  return lib;
}

void* DynamicLibrary::Symbol(const char* symbol, std::string* error) const {
  if (!handle_) {
    if (error)
      *error = "cannot look up " + std::string(symbol) + ": " + (soname_.empty() ? "no library" : soname_) +
               " is not loaded";
    return nullptr;
  }
  dlerror();
  void* address = dlsym(handle_, symbol);
  if (!address && error) *error = soname_ + " has no symbol " + symbol;
  return address;
}

void DynamicLibrary::Close() {
  if (handle_) dlclose(handle_);
  handle_ = nullptr;
}

}  // namespace kelvora::platform
