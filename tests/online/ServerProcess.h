// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A real kelvora-server process for the end-to-end tests: started on a free loopback port with
// its data (database and mail outbox) in a given folder, stopped with SIGTERM when this goes (or
// killed outright with Kill, as a crash or a power cut would).
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <thread>

#include "tests/support/MailCode.h"

namespace kelvora::online_testing {

class ServerProcess {
public:
  static std::string Binary() { return std::string(KELVORA_BINARY_DIR) + "/server/kelvora-server"; }

  /// `port` 0 takes a free one; another port brings a server back where it was.
  explicit ServerProcess(const std::filesystem::path& dataDir, int port = 0)
      : dataDir_(dataDir), log_(dataDir / "server.log") {
    const std::string portText = std::to_string(port);
    const std::size_t logStart = Log().size();
    pid_ = fork();
    if (pid_ == 0) {
      if (!std::freopen(log_.c_str(), "a", stderr)) _exit(126);
      setenv("KELVORA_SERVER_ACCESS_LOG", "false", 1);
      setenv("KELVORA_SERVER_DEVELOPMENT", "true", 1);  // the built-in salt is the game's too
      unsetenv("KELVORA_SERVER_SALT");  // the server's own default must agree with the game's settings file
      std::string binary = Binary();
      execl(binary.c_str(), binary.c_str(), "--data", dataDir_.c_str(), "--port", portText.c_str(),
            static_cast<char*>(nullptr));
      _exit(127);
    }
    // The chosen port is in the start-up line.
    auto end = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (port_ == 0 && std::chrono::steady_clock::now() < end && Running()) {
      std::string text = Log();
      if (auto at = text.rfind("listening on 127.0.0.1:"); at != std::string::npos && at >= logStart)
        port_ = std::atoi(text.c_str() + at + 23);
      else
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
  }
  ~ServerProcess() { Stop(SIGTERM); }
  ServerProcess(const ServerProcess&) = delete;
  ServerProcess& operator=(const ServerProcess&) = delete;

  /// Ends the process with SIGKILL: no shutdown of any kind.
  void Kill() { Stop(SIGKILL); }

  /// 0 when the server did not come up.
  int Port() const { return port_; }
  std::string BaseUrl() const { return "http://127.0.0.1:" + std::to_string(port_); }
  std::string Log() const {
    std::ifstream in(log_);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
  }

  /// The code in the newest mail of the outbox (no relay is set), if one has been written yet.
  std::optional<std::string> NewestCode(int* mails = nullptr) const {
    std::filesystem::path newest;
    long long newestSeq = -1;
    int count = 0;
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator(dataDir_ / "outbox", ec)) {
      std::string name = entry.path().filename().string();
      if (entry.path().extension() != ".eml") continue;
      ++count;
      long long seq = std::atoll(name.c_str());
      if (seq > newestSeq) newestSeq = seq, newest = entry.path();
    }
    if (mails) *mails = count;
    if (newestSeq < 0) return std::nullopt;
    return test_support::CodeInMail(newest);
  }

private:
  void Stop(int signal) {
    if (pid_ <= 0) return;
    kill(pid_, signal);
    int status = 0;
    waitpid(pid_, &status, 0);
    pid_ = -1;
  }
  // Reaps an early exit, so that the pid is never signalled once it may belong to another process.
  bool Running() {
    if (pid_ > 0 && waitpid(pid_, nullptr, WNOHANG) != 0) pid_ = -1;
    return pid_ > 0;
  }

  std::filesystem::path dataDir_;
  std::filesystem::path log_;
  pid_t pid_ = -1;
  int port_ = 0;
};

}  // namespace kelvora::online_testing
