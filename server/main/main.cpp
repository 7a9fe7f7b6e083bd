// SPDX-License-Identifier: GPL-3.0-or-later
// kelvora-server: the account and ads server. Settings: defaults, then --config FILE, then the
// KELVORA_SERVER_* environment, then the flags below. Stops gracefully on SIGTERM or SIGINT;
// SIGHUP reopens the log file and reloads the TLS certificate.
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <filesystem>
#include <mutex>
#include <string>
#include <thread>

#include "online/protocol/FieldCheck.h"
#include "platform/base/BuildInfo.h"
#include "platform/base/Log.h"
#include "server/AccountServer.h"
#include "server/AnalyticsStore.h"
#include "server/ServerSettings.h"
#include "server/ServiceManager.h"

#ifndef KELVORA_VERSION
#define KELVORA_VERSION "0.0.0"
#endif

using kelvora::platform::Log;
using kelvora::platform::LogLevel;
using kelvora::server::AccountServer;
using kelvora::server::ServerSettings;
using kelvora::server::ServiceManager;

namespace {

void PrintHelp() {
  std::printf(
      "Usage: kelvora-server [--data DIR] [--config FILE] [--port N] [--bind ADDRESS]\n"
      "       kelvora-server --check-config [--config FILE] | --list-settings | --version | --help\n"
      "       kelvora-server report [--days N] [--data DIR] [--config FILE]\n"
      "\n"
      "The Kelvora account and ads server.\n"
      "  --data DIR       folder for the SQLite database and the mail outbox (default: .)\n"
      "  --config FILE    settings file (JSON)\n"
      "  --port N         port to listen on (default 8470)\n"
      "  --bind ADDRESS   address to listen on (default 127.0.0.1)\n"
      "  --check-config   say what is wrong with the settings and exit (status 1 when something is)\n"
      "  --list-settings  print every setting, its kind, default and meaning (tab-separated)\n"
      "  report           print the analytics counts of the last N days (default 7) as a table\n"
      "  --version        print the version and exit\n"
      "  --help           this text\n"
      "\n"
      "Every setting can also be given as KELVORA_SERVER_<NAME> in the environment, e.g.\n"
      "KELVORA_SERVER_DATABASE_URL for PostgreSQL or KELVORA_SERVER_SMTP_URL for a mail relay.\n"
      "Signals: SIGTERM or SIGINT stop it gracefully, SIGHUP reopens the log file and reloads the\n"
      "TLS certificate. Every setting, with its meaning: kelvora-server(8), or --list-settings.\n");
}

// The log sink: every line with a UTC time stamp, on standard error or in the log file, which
// SIGHUP reopens (after log rotation). Buffered, flushed a few times a second and at once for
// warnings and errors: one write per access line would cost a quarter of the throughput.
class LogSink {
public:
  bool Open(const std::string& path) {
    std::lock_guard lock(mutex_);
    path_ = path;
    return Reopen();
  }
  bool ReopenFile() {
    std::lock_guard lock(mutex_);
    return Reopen();
  }
  void Write(const kelvora::platform::LogLine& line) {
    char stamp[40];
    auto now = std::chrono::system_clock::now();
    std::time_t seconds = std::chrono::system_clock::to_time_t(now);
    auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(now.time_since_epoch()).count() % 1000;
    std::tm tm{};
    gmtime_r(&seconds, &tm);
    std::size_t n = std::strftime(stamp, sizeof stamp, "%Y-%m-%dT%H:%M:%S", &tm);
    std::snprintf(stamp + n, sizeof stamp - n, ".%03dZ", static_cast<int>(ms));
    const char* level = line.level == LogLevel::Info ? "info" : line.level == LogLevel::Warning ? "warning" : "error";
    std::lock_guard lock(mutex_);
    if (journal_ && out_ == stderr) {
      // The journal keeps its own time; the "<N>" prefix gives the line its priority.
      const int priority = line.level == LogLevel::Info ? 6 : line.level == LogLevel::Warning ? 4 : 3;
      std::fprintf(out_, "<%d>[%s] %s\n", priority, level, line.text.c_str());
    } else {
      std::fprintf(out_, "%s [%s] %s\n", stamp, level, line.text.c_str());
    }
    if (line.level != LogLevel::Info || interactive_) std::fflush(out_);
  }
  void Flush() {
    std::lock_guard lock(mutex_);
    std::fflush(out_);
  }

private:
  bool Reopen() {
    if (path_.empty()) {
      out_ = stderr;
      interactive_ = isatty(STDERR_FILENO);
      journal_ = kelvora::server::ServiceManager::StderrIsJournal();
      if (!interactive_) std::setvbuf(stderr, buffer_, _IOFBF, sizeof buffer_);
      return true;
    }
    std::FILE* f = std::fopen(path_.c_str(), "a");
    if (!f) return false;
    if (out_ && out_ != stderr) std::fclose(out_);
    out_ = f;
    std::setvbuf(out_, nullptr, _IOFBF, 1 << 16);
    return true;
  }
  std::mutex mutex_;
  std::string path_;
  std::FILE* out_ = nullptr;
  bool interactive_ = false;
  bool journal_ = false;
  char buffer_[1 << 16];
};

LogSink sink;

}  // namespace

int main(int argc, char** argv) {
  std::string configFile;
  std::optional<std::string> data, port, bind, days;
  bool checkOnly = false;
  const bool report = argc > 1 && std::strcmp(argv[1], "report") == 0;
  for (int i = report ? 2 : 1; i < argc; ++i) {
    std::string arg = argv[i];
    auto value = [&](std::optional<std::string>& target) {
      if (i + 1 >= argc) {
        std::fprintf(stderr, "kelvora-server: %s needs a value (see --help)\n", arg.c_str());
        std::exit(2);
      }
      target = argv[++i];
    };
    if (arg == "--help" || arg == "-h") {
      PrintHelp();
      return 0;
    } else if (arg == "--version") {
      std::printf("kelvora-server %s (revision %s)\n", KELVORA_VERSION,
                  std::string(kelvora::platform::BuildRevision()).c_str());
      return 0;
    } else if (arg == "--list-settings") {
      for (const auto& d : ServerSettings::Describe())
        std::printf("%s\t%s\t%s\t%s\n", d.key.c_str(), d.kind.c_str(), d.defaultValue.c_str(), d.meaning.c_str());
      return 0;
    } else if (arg == "--check-config") {
      checkOnly = true;
    } else if (arg == "--data") {
      value(data);
    } else if (arg == "--config") {
      std::optional<std::string> c;
      value(c);
      configFile = *c;
    } else if (arg == "--port") {
      value(port);
    } else if (arg == "--bind") {
      value(bind);
    } else if (report && arg == "--days") {
      value(days);
    } else {
      std::fprintf(stderr, "kelvora-server: unknown option %s (see --help)\n", arg.c_str());
      return 2;
    }
  }

  // Whatever the server creates (database, its journal, mails, keys, logs) is its owner's alone.
  ::umask(077);
  Log::SetPrinting(false);
  sink.Open("");
  Log::AddListener([](const kelvora::platform::LogLine& line) { sink.Write(line); });

  ServerSettings settings;
  // Installed, the ads list sits in share/ beside bin/; in a build tree, in the sources that the
  // build names in kelvora-tree.txt (nothing of the build machine is compiled in).
  std::error_code ec;
  const auto prefix = std::filesystem::canonical("/proc/self/exe", ec).parent_path().parent_path();
  const auto installed = prefix / "share/kelvora-server/ads.json";
  std::string source;
  if (std::ifstream tree(prefix / "kelvora-tree.txt"); tree) std::getline(tree, source);
  settings.adsFile = !ec && std::filesystem::exists(installed) ? installed.string()
                     : !source.empty()                         ? source + "/assets/server/ads.json"
                                                               : std::string("assets/server/ads.json");
  // The packaged web game: installed in share/ too, in a tree where scripts/web-build.sh puts it.
  const auto installedWeb = prefix / "share/kelvora-server/web";
  settings.webRoot = !ec && std::filesystem::exists(installedWeb) ? installedWeb.string()
                     : !source.empty()                            ? source + "/build/web"
                                                                  : installedWeb.string();
  auto envNames = ServerSettings::ProcessEnvironmentNames();
  auto applied = settings.Apply(configFile, ServerSettings::ProcessEnvironment(), &envNames);
  if (!applied) {
    if (data) settings.dataDir = *data;
    if (bind) settings.bind = *bind;
    if (port) {
      auto n = kelvora::protocol::FieldCheck::ParseDecimal(*port);
      if (!n || *n < 0 || *n > 65535)
        applied = "--port must be a number from 0 to 65535";
      else
        settings.port = static_cast<std::uint16_t>(*n);
    }
  }
  if (report && !applied) {
    int n = 7;
    if (days) {
      auto d = kelvora::protocol::FieldCheck::ParseDecimal(*days);
      if (!d || *d < 1 || *d > 3660) {
        std::fprintf(stderr, "kelvora-server: --days takes a number from 1 to 3660\n");
        return 2;
      }
      n = static_cast<int>(*d);
    }
    return kelvora::server::PrintAnalyticsReport(settings, n);
  }
  if (checkOnly) {
    std::vector<std::string> problems;
    if (applied) problems.push_back(*applied);
    else problems = settings.Problems();
    for (const auto& p : problems) std::printf("kelvora-server: %s\n", p.c_str());
    if (problems.empty()) {
      std::printf("kelvora-server: code mails go to %s\n", settings.MailDestination().c_str());
      std::printf("kelvora-server: the settings are complete\n");
    }
    return problems.empty() ? 0 : 1;
  }
  if (applied) {
    Log::Error("Server: " + *applied);
    sink.Flush();
    return 1;
  }
  if (!settings.logFile.empty() && !sink.Open(settings.logFile)) {
    Log::Error("Server: cannot open the log file " + settings.logFile);
    sink.Flush();
    return 1;
  }

  // Signals are taken by this thread alone; the server's threads inherit the blocked mask.
  sigset_t signals;
  sigemptyset(&signals);
  sigaddset(&signals, SIGTERM);
  sigaddset(&signals, SIGINT);
  sigaddset(&signals, SIGHUP);
  pthread_sigmask(SIG_BLOCK, &signals, nullptr);
  std::signal(SIGPIPE, SIG_IGN);
  std::signal(SIGUSR1, SIG_IGN);
  std::signal(SIGUSR2, SIG_IGN);
  std::signal(SIGXFSZ, SIG_IGN);  // a file over its size limit is a failed write, not an end

  std::atomic<bool> flusherStop{false};
  std::thread flusher([&flusherStop] {
    while (!flusherStop) {
      std::this_thread::sleep_for(std::chrono::milliseconds(250));
      sink.Flush();
    }
  });
  auto stopFlusher = [&] {
    flusherStop = true;
    if (flusher.joinable()) flusher.join();
    sink.Flush();
  };

  AccountServer server(settings);
  if (auto error = server.Start()) {
    Log::Error("Server: cannot start: " + *error);
    stopFlusher();
    return 1;
  }
  // Listening, with its database open: a notify service is ready now.
  if (std::string notifyError; !ServiceManager::Notify("READY=1", &notifyError) && !notifyError.empty())
    Log::Warning("Server: " + notifyError);
  int signal = 0;
  for (;;) {
    sigwait(&signals, &signal);
    if (signal != SIGHUP) break;
    // The closing line names only what did happen.
    std::string done;
    if (!settings.logFile.empty() && !sink.ReopenFile())
      Log::Error("Server: SIGHUP: cannot reopen the log file " + settings.logFile + ", keeping the old one");
    else
      done = "log reopened";
    if (auto error = server.ReloadTls())
      Log::Error("Server: SIGHUP: " + *error + "; the old certificate stays in use");
    else if (settings.TlsEnabled())
      done += std::string(done.empty() ? "" : ", ") + "TLS files reloaded";
    if (!done.empty()) Log::Info("Server: SIGHUP: " + done);
  }
  Log::Info(std::string("Server: ") + (signal == SIGTERM ? "SIGTERM" : "SIGINT") + " received, finishing requests in flight");
  ServiceManager::Notify("STOPPING=1");
  server.Shutdown();
  Log::Info("Server: stopped");
  stopFlusher();
  return 0;
}
