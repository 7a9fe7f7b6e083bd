// kelvora-server: the account and ads server. Settings: defaults, then --config FILE, then the
// KELVORA_SERVER_* environment, then the flags below. Stops gracefully on SIGTERM or SIGINT.
#include <atomic>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <string>
#include <thread>
#include <unistd.h>

#include "online/protocol/FieldCheck.h"
#include "platform/base/Log.h"
#include "server/AccountServer.h"
#include "server/ServerSettings.h"

#ifndef KELVORA_SERVER_ASSETS
#define KELVORA_SERVER_ASSETS "assets/server"
#endif

using kelvora::platform::Log;
using kelvora::server::AccountServer;
using kelvora::server::ServerSettings;

namespace {

void PrintHelp() {
  std::printf(
      "Usage: kelvora-server [--data DIR] [--config FILE] [--port N] [--bind ADDRESS]\n"
      "\n"
      "The Kelvora account and ads server.\n"
      "  --data DIR       folder for the SQLite database and the mail outbox (default: .)\n"
      "  --config FILE    settings file (JSON)\n"
      "  --port N         port to listen on (default 8470)\n"
      "  --bind ADDRESS   address to listen on (default 127.0.0.1)\n"
      "  --help           this text\n"
      "\n"
      "Every setting can also be given as KELVORA_SERVER_<NAME> in the environment, e.g.\n"
      "KELVORA_SERVER_DATABASE_URL for PostgreSQL or KELVORA_SERVER_SMTP_URL for a mail relay.\n"
      "Settings:");
  for (const auto& key : ServerSettings::Keys()) std::printf(" %s", key.c_str());
  std::printf("\n");
}

}  // namespace

int main(int argc, char** argv) {
  std::string configFile;
  std::optional<std::string> data, port, bind;
  for (int i = 1; i < argc; ++i) {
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
    } else {
      std::fprintf(stderr, "kelvora-server: unknown option %s (see --help)\n", arg.c_str());
      return 2;
    }
  }

  ServerSettings settings;
  settings.adsFile = std::string(KELVORA_SERVER_ASSETS) + "/ads.json";
  if (auto error = settings.Apply(configFile, ServerSettings::ProcessEnvironment())) {
    Log::Error("Server: " + *error);
    return 1;
  }
  if (data) settings.dataDir = *data;
  if (bind) settings.bind = *bind;
  if (port) {
    auto n = kelvora::protocol::FieldCheck::ParseDecimal(*port);
    if (!n || *n < 0 || *n > 65535) {
      Log::Error("Server: --port must be a number from 0 to 65535");
      return 2;
    }
    settings.port = static_cast<std::uint16_t>(*n);
  }

  // Signals are taken by this thread alone; the server's threads inherit the blocked mask.
  sigset_t stopSignals;
  sigemptyset(&stopSignals);
  sigaddset(&stopSignals, SIGTERM);
  sigaddset(&stopSignals, SIGINT);
  pthread_sigmask(SIG_BLOCK, &stopSignals, nullptr);
  std::signal(SIGPIPE, SIG_IGN);

  // With the log going to a file, one write per access line would cost a quarter of the
  // throughput: buffer it, flush a few times a second, and flush warnings and errors at once.
  static char logBuffer[1 << 16];
  std::atomic<bool> logFlusherStop{false};
  std::thread logFlusher;
  if (!isatty(STDERR_FILENO)) {
    std::setvbuf(stderr, logBuffer, _IOFBF, sizeof logBuffer);
    kelvora::platform::Log::AddListener([](const kelvora::platform::LogLine& line) {
      if (line.level != kelvora::platform::LogLevel::Info) std::fflush(stderr);
    });
    logFlusher = std::thread([&logFlusherStop] {
      while (!logFlusherStop) {
        std::this_thread::sleep_for(std::chrono::milliseconds(250));
        std::fflush(stderr);  // stdio locks the stream, so this may run beside a writer
      }
    });
  }

  AccountServer server(settings);
  auto stopFlusher = [&] {
    logFlusherStop = true;
    if (logFlusher.joinable()) logFlusher.join();
    std::fflush(stderr);
  };
  if (auto error = server.Start()) {
    Log::Error("Server: cannot start: " + *error);
    stopFlusher();
    return 1;
  }
  int signal = 0;
  sigwait(&stopSignals, &signal);
  Log::Info(std::string("Server: ") + (signal == SIGTERM ? "SIGTERM" : "SIGINT") + " received, finishing requests in flight");
  server.Shutdown();
  Log::Info("Server: stopped");
  stopFlusher();
  return 0;
}
