#pragma once
// Maps each address to its work. Account and progress requests go to the database workers;
// the clock, the ads list, the ad pictures and the health check answer here or after one query.
#include "server/AccountService.h"
#include "server/AdsCatalog.h"
#include "server/RequestHandler.h"
#include "server/StoragePool.h"

namespace kelvora::server {

class ServerRoutes final : public RequestHandler {
public:
  /// Every argument must outlive the routes.
  ServerRoutes(const AccountService& accounts, const AdsCatalog& ads, StoragePool& pool);
  void Handle(HttpRequest request, Done done) override;

private:
  using AccountCall = HttpResponse (*)(const AccountService&, Storage&, const protocol::Form&, const std::string&);
  void RunOnDatabase(const HttpRequest& request, AccountCall call, Done done, bool readOnly = false);

  const AccountService& accounts_;
  const AdsCatalog& ads_;
  StoragePool& pool_;
};

}  // namespace kelvora::server
