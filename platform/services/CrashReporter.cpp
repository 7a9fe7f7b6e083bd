// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/services/CrashReporter.h"

#include <cerrno>
#include <csignal>
#include <cstring>
#include <ctime>
#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#else
#include <execinfo.h>
#endif
#include <fcntl.h>
#include <system_error>
#include <unistd.h>

#include "platform/base/Log.h"
#include "platform/services/UtcClock.h"

namespace kelvora::platform {
namespace {

bool g_installed = false;

#ifndef __EMSCRIPTEN__
constexpr int kSignals[] = {SIGSEGV, SIGABRT, SIGFPE, SIGILL, SIGBUS};

// Everything the handler touches is set up beforehand: it may not allocate or lock.
char g_reportPath[4096];
struct sigaction g_previous[NSIG];
// Static because the kernel may switch to it at any later signal; Uninstall leaves it registered.
alignas(16) char g_altStack[64 * 1024];

const char* SignalName(int sig) {
  switch (sig) {
    case SIGSEGV: return "SIGSEGV";
    case SIGABRT: return "SIGABRT";
    case SIGFPE: return "SIGFPE";
    case SIGILL: return "SIGILL";
    case SIGBUS: return "SIGBUS";
  }
  return "signal";
}

// write may take only part of the text or be interrupted, so the loop goes on from where it
// stopped; on any other error the rest is dropped, as a handler has nobody to tell.
void WriteAll(int fd, const char* text, std::size_t n) {
  while (n > 0) {
    ssize_t w = write(fd, text, n);
    if (w < 0 && errno == EINTR) continue;
    if (w <= 0) return;
    text += w;
    n -= static_cast<std::size_t>(w);
  }
}

void WriteText(int fd, const char* text) { WriteAll(fd, text, std::strlen(text)); }

// Fills the buffer from its end, lowest digit first: 139 in base 16 gives 'b' (139 % 16 = 11),
// then '8', read as "8b". The loop body runs at least once, so 0 prints as "0".
void WriteNumber(int fd, unsigned long long value, unsigned base) {
  char buf[32];
  int i = sizeof buf;
  do {
    buf[--i] = "0123456789abcdef"[value % base];
    value /= base;
  } while (value > 0 && i > 0);
  WriteAll(fd, buf + i, sizeof buf - static_cast<std::size_t>(i));
}

void OnFatalSignal(int sig, siginfo_t* info, void*) {
  int savedErrno = errno;
  int fd = open(g_reportPath, O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
  if (fd >= 0) {
    WriteText(fd, "Kelvora crash report\nsignal: ");
    WriteNumber(fd, static_cast<unsigned>(sig), 10);
    WriteText(fd, " (");
    WriteText(fd, SignalName(sig));
    WriteText(fd, ")\ntime: ");
    WriteNumber(fd, static_cast<unsigned long long>(time(nullptr)), 10);
    WriteText(fd, " (Unix seconds)\naddress: 0x");
    WriteNumber(fd, reinterpret_cast<unsigned long long>(info ? info->si_addr : nullptr), 16);
    WriteText(fd, "\nbacktrace:\n");
    void* frames[64];
    int n = backtrace(frames, 64);
    backtrace_symbols_fd(frames, n, fd);
    close(fd);
  }
  // Hand the signal on; an ignored fatal signal would spin on the faulting instruction.
  struct sigaction next = g_previous[sig];
  if (next.sa_handler == SIG_IGN) {
    next = {};
    next.sa_handler = SIG_DFL;
  }
  sigaction(sig, &next, nullptr);
  errno = savedErrno;
  raise(sig);  // delivered when this handler returns; a real fault also recurs on return
}
#endif

std::optional<std::filesystem::path> TakeOldReport(const std::filesystem::path& folder) {
  std::filesystem::path report = folder / CrashReporter::kReportName;
  std::error_code ec;
  if (!std::filesystem::is_regular_file(report, ec)) return std::nullopt;
  std::filesystem::path kept = folder / ("crash-report-" + UtcClock::CompactStamp() + ".txt");
  // Taken names get a counter, -1, -2 and so on, so an earlier report with the same stamp is not
  // overwritten.
  for (int n = 1; std::filesystem::exists(kept, ec); ++n)
    kept = folder / ("crash-report-" + UtcClock::CompactStamp() + "-" + std::to_string(n) + ".txt");
  std::filesystem::rename(report, kept, ec);
  if (ec) {
    Log::Warning("CrashReporter: found a crash report from the last run: " + report.string());
    Log::Warning("CrashReporter: cannot rename it (" + ec.message() + "); it will be reported again");
    return report;
  }
  Log::Warning("CrashReporter: found a crash report from the last run: " + kept.string());
  return kept;
}

}  // namespace

#ifdef __EMSCRIPTEN__
// In the browser a fatal fault (a trap, an abort, an exception nobody catches) stops the
// WebAssembly module and calls Module.onAbort; the program can run nothing after it, so the page's
// JavaScript writes the report (the reason and the JavaScript stack, which names the WebAssembly
// functions) into the data folder and stores it in the browser, as the signal handler would.
std::optional<std::filesystem::path> CrashReporter::Install(const std::filesystem::path& folder) {
  std::error_code ec;
  std::filesystem::create_directories(folder, ec);
  std::optional<std::filesystem::path> old = TakeOldReport(folder);
  const std::string path = (folder / kReportName).string();
  EM_ASM(
      {
        var path = UTF8ToString($0);
        Module['kelvoraCrashReport'] = path;
        if (Module['kelvoraCrashHooked']) return;
        Module['kelvoraCrashHooked'] = true;
        var previous = Module['onAbort'];
        Module['onAbort'] = function(what) {
          try {
            var text = 'Kelvora crash report\nreason: ' + what + '\ntime: ' + Math.floor(Date.now() / 1000) +
                       ' (Unix seconds)\nbacktrace:\n' + (new Error()).stack + '\n';
            FS.writeFile(Module['kelvoraCrashReport'], text);
            if (Module['kelvoraSyncNow']) Module['kelvoraSyncNow']();
            console.error('CrashReporter: ' + what);
          } catch (e) {
            console.error('CrashReporter: cannot write the report: ' + e);
          }
          if (previous) previous(what);
        };
      },
      path.c_str());
  g_installed = true;
  return old;
}

void CrashReporter::Uninstall() {
  if (!g_installed) return;
  EM_ASM({ Module['kelvoraCrashReport'] = '/dev/null'; });
  g_installed = false;
}
#else
std::optional<std::filesystem::path> CrashReporter::Install(const std::filesystem::path& folder) {
  std::error_code ec;
  std::filesystem::create_directories(folder, ec);
  std::optional<std::filesystem::path> old = TakeOldReport(folder);

  std::string path = (folder / kReportName).string();
  if (path.size() >= sizeof g_reportPath) {
    Log::Error("CrashReporter: report path too long, crashes will not be reported: " + path);
    return old;
  }
  Uninstall();
  std::memcpy(g_reportPath, path.c_str(), path.size() + 1);

  // backtrace() loads its unwinder on first use, which allocates: do it now, not in the handler.
  void* warm[4];
  backtrace(warm, 4);

  // A stack of our own lets the handler run after a stack overflow, unless one is already set
  // (a sanitizer runtime keeps its own, and owns it).
  stack_t current{};
  if (sigaltstack(nullptr, &current) == 0 && (current.ss_flags & SS_DISABLE)) {
    stack_t ours{};
    ours.ss_sp = g_altStack;
    ours.ss_size = sizeof g_altStack;
    sigaltstack(&ours, nullptr);
  }

  struct sigaction action{};
  action.sa_sigaction = &OnFatalSignal;
  action.sa_flags = SA_SIGINFO | SA_ONSTACK;
  sigemptyset(&action.sa_mask);
  for (int sig : kSignals) sigaction(sig, &action, &g_previous[sig]);
  g_installed = true;
  return old;
}

void CrashReporter::Uninstall() {
  if (!g_installed) return;
  for (int sig : kSignals) sigaction(sig, &g_previous[sig], nullptr);
  g_installed = false;
}
#endif

}  // namespace kelvora::platform
