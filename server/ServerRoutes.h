// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Maps each address to its work. Account and progress requests go to the database workers (a
// login's one read may go another way, see SetLinkLookup); a code mail is handed over before
// its request is answered. The clock, the ads list, the ad
// pictures and the health check answer here at once: /health never waits for the database.
#include "server/AccountService.h"
#include "server/AdServing.h"
#include "server/AdsCatalog.h"
#include "server/AnalyticsStore.h"
#include "server/MailQueue.h"
#include "server/RequestHandler.h"
#include "server/StorageHealth.h"
#include "server/StoragePool.h"
#include "server/WebGameFiles.h"

namespace kelvora::server {

class ServerRoutes final : public RequestHandler {
public:
  /// Every argument must outlive the routes.
  ServerRoutes(const AccountService& accounts, const AdsCatalog& ads, StoragePool& pool, MailQueue& mail,
               const StorageHealth& health);
  void Handle(HttpRequest request, Done done) override;
  /// The ad network's creatives and the analytics counts; each may be left unset (404).
  void SetAdServing(const AdServing* serving) { adServing_ = serving; }
  void SetAnalytics(AnalyticsStore* analytics) { analytics_ = analytics; }
  /// The web game's files under /play/.
  void SetWebGame(const WebGameFiles* files) { webGame_ = files; }
  /// What a login's lookup of its device's link gets: the account, none, or nothing when the
  /// database failed.
  using LinkFound = std::function<void(std::optional<std::optional<std::int64_t>>)>;
  /// A way to look a device's link up from the I/O thread, sparing the database workers: it
  /// calls `found` later, or returns false at once when it cannot take the lookup now.
  using LinkLookup = std::function<bool(const AccountService::LoginWork& work, LinkFound found)>;
  void SetLinkLookup(LinkLookup lookup) { linkLookup_ = std::move(lookup); }

private:
  using AccountCall = Answer (*)(const AccountService&, Storage&, const protocol::Form&, const std::string&);
  void RunOnDatabase(const HttpRequest& request, AccountCall call, Done done);
  void Progress(const HttpRequest& request, Done done);
  void Login(const HttpRequest& request, Done done);
  HttpResponse Health();

  const AccountService& accounts_;
  const AdsCatalog& ads_;
  StoragePool& pool_;
  MailQueue& mail_;
  const StorageHealth& health_;
  const AdServing* adServing_ = nullptr;
  AnalyticsStore* analytics_ = nullptr;
  const WebGameFiles* webGame_ = nullptr;
  LinkLookup linkLookup_;
};

}  // namespace kelvora::server
