// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/services/UrlOpener.h"

#include <cstring>
#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#else
#include <spawn.h>
#include <sys/wait.h>
#endif

#include "platform/base/Log.h"

#ifndef __EMSCRIPTEN__
// Checks a link, then sends it to one destination: the recorded list, the log, a browser tab under
// Emscripten, or a new xdg-open process. Open() tests these in that order, so a refused link is
// never recorded and recording wins over log-only. The switches, the recorded links and the
// process ids share one static State. Started processes are not waited for; a later Open()
// collects those that have ended. The environment declared here is passed on to xdg-open.
extern char** environ;
#endif

namespace kelvora::platform {
namespace {

struct State {
  bool recording = false;
  bool logOnly = false;
  std::vector<std::string> opened;
#ifndef __EMSCRIPTEN__
  // Openers started by Open() and not yet collected by Reap().
  std::vector<pid_t> children;
#endif
};

State& S() {
  static State state;
  return state;
}

// Only the text is folded to lower case, so the prefix must be given in lower case. The folding
// covers ASCII letters and does not depend on the locale.
bool StartsWithNoCase(std::string_view text, std::string_view prefix) {
  if (text.size() < prefix.size()) return false;
  for (std::size_t i = 0; i < prefix.size(); ++i) {
    char c = text[i];
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    if (c != prefix[i]) return false;
  }
  return true;
}

#ifdef __EMSCRIPTEN__
// In the browser the link opens in a new tab, cut off from the game's page.
bool OpenInBrowser(const std::string& link) {
  const int opened = EM_ASM_INT(
      {
        var w = window.open(UTF8ToString($0), '_blank', 'noopener,noreferrer');
        // With "noopener" the browser may return null even though the tab opened.
        return w === undefined ? 0 : 1;
      },
      link.c_str());
  if (!opened) Log::Error("UrlOpener: the browser refused to open " + link);
  return opened != 0;
}
#else
// Collects openers that have finished, so none lingers as a zombie.
void Reap() {
  auto& children = S().children;
  for (auto it = children.begin(); it != children.end();) {
    int status = 0;
    pid_t r = waitpid(*it, &status, WNOHANG);
    // Zero means still running, so the entry stays. A process id (finished) or -1 (nothing to wait
    // for) drops it; erase returns the next entry.
    it = (r == 0) ? it + 1 : children.erase(it);
  }
}
#endif

}  // namespace

bool UrlOpener::IsAllowed(std::string_view url) {
  // Unsigned, so that UTF-8 bytes from 0x80 up are not taken for negative values below 0x20.
  for (unsigned char c : url)
    if (c < 0x20 || c == 0x7f) return false;
  bool web = (StartsWithNoCase(url, "http://") && url.size() > 7) ||
             (StartsWithNoCase(url, "https://") && url.size() > 8);
  return web || (StartsWithNoCase(url, "mailto:") && url.size() > 7);
}

bool UrlOpener::Open(std::string_view url) {
  if (!IsAllowed(url)) {
    Log::Warning("UrlOpener: refused to open \"" + std::string(url) + "\" (only http, https and mailto links)");
    return false;
  }
  if (S().recording) {
    S().opened.emplace_back(url);
    return true;
  }
  if (S().logOnly) {
    Log::Info("UrlOpener: not opened (no display): " + std::string(url));
    return true;
  }
#ifdef __EMSCRIPTEN__
  return OpenInBrowser(std::string(url));
#else
  Reap();
  std::string program = "xdg-open";
  std::string link(url);
  // The argument array needs writable, null-terminated strings, hence the local copies.
  char* argv[] = {program.data(), link.data(), nullptr};
  pid_t pid = 0;
  // The error comes back as the return value, not through errno. Zero only means the process was
  // started; what xdg-open does afterwards is not reported.
  int rc = posix_spawnp(&pid, "xdg-open", nullptr, nullptr, argv, environ);
  if (rc != 0) {
    Log::Error(std::string("UrlOpener: cannot start xdg-open: ") + std::strerror(rc));
    return false;
  }
  S().children.push_back(pid);
  return true;
#endif
}

void UrlOpener::SetLogOnly(bool on) { S().logOnly = on; }

// Switching recording off keeps the links gathered so far; ClearOpened() drops them.
void UrlOpener::SetRecording(bool on) { S().recording = on; }

std::vector<std::string> UrlOpener::Opened() { return S().opened; }

void UrlOpener::ClearOpened() { S().opened.clear(); }

}  // namespace kelvora::platform
