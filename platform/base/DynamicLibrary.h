// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A shared library opened at run time (dlopen), for the libraries the program needs only on some
// paths: they cost nothing at start-up when that path is never taken. Move-only; closing (dlclose)
// happens when the owner goes, unless the library was opened to stay for the process's life.
// A library linked into the program can stand in for one: its functions are handed over once as a
// table (AddStatic), and Open then finds them there without loading anything. The browser build,
// which cannot load libraries at run time, links its few that way.
#include <span>
#include <string>
#include <string_view>

namespace kelvora::platform {

class DynamicLibrary {
public:
  /// Whether closing really unloads the library. Libraries that register exit handlers or keep
  /// threads of their own (curl with OpenSSL, SDL_mixer, GLib) must stay once loaded.
  enum class Lifetime { UntilClosed, Process };

  DynamicLibrary() = default;
  ~DynamicLibrary();
  DynamicLibrary(DynamicLibrary&& other) noexcept;
  DynamicLibrary& operator=(DynamicLibrary&& other) noexcept;
  DynamicLibrary(const DynamicLibrary&) = delete;
  DynamicLibrary& operator=(const DynamicLibrary&) = delete;

  /// Opens `soname` ("libcurl.so.4"), its symbols resolved at once. An empty (closed) library
  /// when it cannot be loaded, with "cannot load <soname>: <reason>" in `error`.
  static DynamicLibrary Open(std::string_view soname, std::string* error = nullptr,
                             Lifetime lifetime = Lifetime::UntilClosed);

  struct StaticSymbol {
    const char* name;
    void* address;
  };
  /// Makes Open(soname) give these functions (the table must outlive every use). Call before
  /// the first Open of that name; a second table for the same name replaces the first.
  static void AddStatic(std::string_view soname, std::span<const StaticSymbol> symbols);

  bool IsOpen() const { return handle_ != nullptr || !static_.empty(); }
  const std::string& soname() const { return soname_; }

  /// The address of `symbol`; nullptr with "<soname> has no symbol <symbol>" in `error`.
  void* Symbol(const char* symbol, std::string* error = nullptr) const;

  /// Sets `out` to `symbol` as a typed function pointer; false (and `out` null) when missing.
  template <class Function>
  bool Resolve(Function*& out, const char* symbol, std::string* error = nullptr) const {
    out = reinterpret_cast<Function*>(Symbol(symbol, error));
    return out != nullptr;
  }

  void Close();

private:
  void* handle_ = nullptr;  // from dlopen
  std::span<const StaticSymbol> static_;  // from AddStatic
  std::string soname_;
};

}  // namespace kelvora::platform
