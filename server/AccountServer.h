// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The whole server put together: storage workers, mail queue, ads, routes and the HTTP front.
#include <condition_variable>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "server/LogThrottle.h"
#include "server/ServerSettings.h"

namespace kelvora::server {

class AccountService;
class AdsCatalog;
class AdServing;
class AnalyticsStore;
class HttpServer;
class MailQueue;
class PostgresReader;
class ServerRoutes;
class Storage;
class StorageHealth;
class StoragePool;
class WebGameFiles;

class AccountServer {
public:
  explicit AccountServer(ServerSettings settings);
  ~AccountServer();
  AccountServer(const AccountServer&) = delete;
  AccountServer& operator=(const AccountServer&) = delete;

  /// Checks the settings, takes the data folder (one server per SQLite folder), opens the
  /// database (migrating it), binds the port and starts serving. An error text that says what
  /// is wrong (a setting, database unreachable, port taken, ...) on failure.
  std::optional<std::string> Start();
  /// Graceful: requests in flight finish and queued database work and mails are done, all
  /// within the shutdown grace time. Idempotent.
  void Shutdown();
  /// Reads the TLS certificate and key again (SIGHUP); an error text when they cannot be used.
  std::optional<std::string> ReloadTls();

  std::uint16_t Port() const;
  const ServerSettings& Settings() const { return settings_; }
  /// Waits until every code mail queued so far has been handed over.
  void FlushMail();

private:
  std::optional<std::string> LockDataFolder();
  void FitOpenFileLimit();
  void Probe();

  ServerSettings settings_;
  int folderLock_ = -1;
  std::shared_ptr<StorageHealth> health_;
  std::unique_ptr<MailQueue> mail_;
  std::unique_ptr<StoragePool> pool_;
  std::unique_ptr<AccountService> accounts_;
  std::unique_ptr<AdsCatalog> ads_;
  std::unique_ptr<AdServing> adServing_;
  std::unique_ptr<AnalyticsStore> analytics_;
  std::unique_ptr<ServerRoutes> routes_;
  std::unique_ptr<WebGameFiles> webGame_;
  std::unique_ptr<HttpServer> http_;
  /// PostgreSQL: one per I/O thread, for the logins' reads (gone before the I/O threads' loops).
  std::vector<std::unique_ptr<PostgresReader>> readers_;
  LogThrottle readerTrouble_;
  std::unique_ptr<Storage> probeStorage_;
  std::thread prober_;
  std::mutex probeMutex_;
  std::condition_variable probeWake_;
  bool probeStop_ = false;
};

}  // namespace kelvora::server
