// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Helpers for the server tests: a temporary folder, a small HTTP client over loopback, an
// in-process server on a free port, and the sign-in steps a device goes through.
#include <sys/types.h>

#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "online/protocol/Form.h"
#include "server/AccountServer.h"
#include "server/ServerSettings.h"
#include "tests/support/TempFolder.h"

namespace kelvora::server::test {

using kelvora::testing::TempFolder;

struct Reply {
  int status = 0;  ///< 0 when no reply came
  std::string body;
  std::string contentType;
};

/// One connection, kept alive between requests; reconnects when the server closed it.
class TestClient {
public:
  /// `source`: the local address to connect from (another 127.x.y.z is another client).
  explicit TestClient(std::uint16_t port, std::string source = "");
  ~TestClient();
  using Headers = std::vector<std::pair<std::string, std::string>>;
  Reply Post(std::string_view path, const std::string& body, const Headers& headers = {});
  Reply PostForm(std::string_view path, const protocol::Form& form, const Headers& headers = {}) {
    return Post(path, form.Encode(), headers);
  }
  Reply Get(std::string_view path);
  /// Writes raw bytes and reads one reply (or nothing when the server closes first).
  Reply Raw(const std::string& bytes);

private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

/// Settings for a test server: a free port, the given data folder, small limits, no access log.
ServerSettings TestSettings(const std::string& dataDir);

/// An in-process server that starts in its constructor (failing the test if it cannot).
class RunningServer {
public:
  explicit RunningServer(ServerSettings settings);
  ~RunningServer();
  std::uint16_t Port() const { return server_->Port(); }
  AccountServer& Server() { return *server_; }
  const ServerSettings& Settings() const { return settings_; }
  /// The newest code mailed to `mail` (from the outbox), after waiting for the mail queue.
  std::optional<std::string> LatestCode(const std::string& mail);
  /// How many code mails went to `mail`.
  int MailCount(const std::string& mail);

private:
  ServerSettings settings_;
  std::unique_ptr<AccountServer> server_;
};

/// A device as the game is: an identifier, and what it stored after signing in.
struct Device {
  std::string device;  ///< hex SHA-1 of the platform id
  std::string mail;
  std::string passkey;
  static Device Named(const std::string& platformId, const std::string& mail);
};

/// Reads the newest code for `mail` from an outbox folder (no waiting).
std::optional<std::string> LatestCodeIn(const std::string& outbox, const std::string& mail);
int MailCountIn(const std::string& outbox, const std::string& mail);

/// How to start the real binary: environment (beyond the test defaults), flags, and what to do
/// in the child before exec (resource limits).
struct ProcessOptions {
  std::vector<std::pair<std::string, std::string>> env;
  std::vector<std::string> args;
  std::function<void()> inChild;
  std::string bindAddress = "127.0.0.1";
  bool waitForPort = true;  ///< false: call WaitListening (or the log goes elsewhere than standard error)
};

/// The real kelvora-server binary on a free port, with `dataDir` as its data folder and its log
/// (standard error) in a file beside it. Killed with SIGKILL when this goes, if still running.
class ServerProcess {
public:
  explicit ServerProcess(const std::string& dataDir, ProcessOptions options = {});
  ~ServerProcess();
  ServerProcess(const ServerProcess&) = delete;
  ServerProcess& operator=(const ServerProcess&) = delete;
  /// 0 when the server did not come up.
  std::uint16_t Port() const { return port_; }
  /// Waits for the start-up line (for a process started without waiting); the port, 0 when the
  /// process ended or did not come up within 20 s.
  std::uint16_t WaitListening();
  pid_t Pid() const { return pid_; }
  /// Sends a signal and waits for the exit; returns the exit status (or -signal).
  int Signal(int sig);
  /// Sends a signal without waiting.
  void Send(int sig);
  /// Waits for the process to end; its status, or nothing when it still runs after `timeout`.
  std::optional<int> WaitExit(std::chrono::milliseconds timeout);
  std::string Log() const;
  const std::string& LogPath() const { return log_; }

private:
  static inline int started_ = 0;
  std::string log_;
  std::string bindAddress_;
  pid_t pid_ = -1;
  std::uint16_t port_ = 0;
  std::optional<int> exitStatus_;  ///< when it ended before it was listening
};

/// A fresh test key, since a server without the development setting needs one.
inline constexpr const char* kTestCodeKey = "test-code-key-0123456789abcdef";

/// Runs mail (registering when unknown), code and keeps the passkey. False on any step failing.
bool SignIn(RunningServer& server, TestClient& client, Device& device, const std::string& salt);

/// Signs a device in against a server process, reading the code from its outbox folder.
bool SignIn(ServerProcess& server, TestClient& client, Device& device, const std::string& outbox,
            const std::string& salt);

/// A progress record with `stars` stars and nothing else, as JSON: a write whose value says
/// which one it was.
std::string Stars(int stars);

/// Progress request as the game builds it.
protocol::Form ProgressForm(const Device& device, const std::string& progress, const std::string& timestamp,
                            bool setup, const std::string& salt, int app = 2);

}  // namespace kelvora::server::test
