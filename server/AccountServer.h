#pragma once
// The whole server put together: storage workers, mail queue, ads, routes and the HTTP front.
#include <memory>
#include <optional>
#include <string>

#include "server/ServerSettings.h"

namespace kelvora::server {

class AccountService;
class AdsCatalog;
class HttpServer;
class MailQueue;
class ServerRoutes;
class StoragePool;

class AccountServer {
public:
  explicit AccountServer(ServerSettings settings);
  ~AccountServer();
  AccountServer(const AccountServer&) = delete;
  AccountServer& operator=(const AccountServer&) = delete;

  /// Opens the database (migrating it), binds the port and starts serving. An error text that
  /// says what is wrong (database unreachable, port taken, ...) on failure.
  std::optional<std::string> Start();
  /// Graceful: requests in flight finish, queued database work and mails are done. Idempotent.
  void Shutdown();

  std::uint16_t Port() const;
  const ServerSettings& Settings() const { return settings_; }
  /// Waits until every code mail queued so far has been handed over.
  void FlushMail();

private:
  ServerSettings settings_;
  std::unique_ptr<MailQueue> mail_;
  std::unique_ptr<StoragePool> pool_;
  std::unique_ptr<AccountService> accounts_;
  std::unique_ptr<AdsCatalog> ads_;
  std::unique_ptr<ServerRoutes> routes_;
  std::unique_ptr<HttpServer> http_;
};

}  // namespace kelvora::server
