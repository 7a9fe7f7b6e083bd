// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Storage that answers device authentication from a DeviceAuthCache shared by every connection
// of the process, and forgets the cache whenever a device link changes. Everything else goes
// straight to the wrapped connection.
#include <memory>

#include "server/DeviceAuthCache.h"
#include "server/Storage.h"

namespace kelvora::server {

// A decorator over one storage connection: apart from a few methods that touch the cache, calls
// and results are forwarded unchanged. AuthenticateDevice reads and fills the cache; RedeemCode,
// UnlinkDevice, EndBatch and SyncBatch may empty it, which the other holders of the same cache
// notice too. A method added to Storage that changes a device link must empty it as well.
class CachedStorage : public Storage {
public:
  // Takes sole ownership of `inner` but only a share of `cache`. Both must be non-null, as the
  // methods use them unchecked.
  CachedStorage(std::unique_ptr<Storage> inner, std::shared_ptr<DeviceAuthCache> cache)
      : inner_(std::move(inner)), cache_(std::move(cache)) {}

  std::optional<std::optional<Account>> FindAccount(std::string_view mailKey) override {
    return inner_->FindAccount(mailKey);
  }
  // Needs no invalidation: only links that were found are cached, so a new account cannot make a
  // remembered answer wrong.
  std::optional<Account> CreateAccount(std::string_view mail, std::string_view mailKey,
                                       std::int64_t now) override {
    return inner_->CreateAccount(mail, mailKey, now);
  }
  std::optional<CodeAdmission> AdmitCodeRequest(std::string_view mailKey, std::string_view client, std::int64_t now,
                                       const CodeLimits& limits) override {
    return inner_->AdmitCodeRequest(mailKey, client, now, limits);
  }
  std::optional<bool> AdmitAttempt(std::string_view kind, std::string_view client, std::int64_t now,
                                   int windowSeconds, int limit) override {
    return inner_->AdmitAttempt(kind, client, now, windowSeconds, limit);
  }
  bool StoreCode(std::int64_t accountId, std::string_view codeHash, std::int64_t expiresAt, int tries) override {
    return inner_->StoreCode(accountId, codeHash, expiresAt, tries);
  }
  // Default arguments follow the static type of the object, so these apply to calls made through
  // CachedStorage, and the ones in Storage to calls made through the base. Keep the two in step.
  std::optional<CodeCheck> RedeemCode(std::int64_t accountId, std::string_view codeHash, std::int64_t now,
                                      const DeviceLink& link, std::string_view client = "",
                                      int clientTries = 1 << 30) override;
  std::optional<std::optional<std::int64_t>> AuthenticateDevice(std::string_view mailKey, std::string_view device,
                                                                std::int32_t app,
                                                                std::string_view passkeyHash) override;
  // Asks the wrapped storage and not the cache, even for a device that AuthenticateDevice has
  // remembered.
  std::optional<bool> CheckDevice(std::int64_t accountId, std::string_view device, std::int32_t app,
                                  std::string_view passkeyHash) override {
    return inner_->CheckDevice(accountId, device, app, passkeyHash);
  }
  std::optional<bool> UnlinkDevice(std::int64_t accountId, std::string_view device, std::int32_t app,
                                   std::string_view passkeyHash) override;
  std::optional<ProgressOutcome> ExchangeProgress(std::int64_t accountId, std::int32_t app,
                                                  const StoredProgress& sent, bool setup,
                                                  std::int64_t now) override {
    return inner_->ExchangeProgress(accountId, app, sent, setup, now);
  }
  std::optional<StoredProgress> LoadProgress(std::int64_t accountId, std::int32_t app) override {
    return inner_->LoadProgress(accountId, app);
  }
  std::optional<std::string> Secret(std::string_view name, const std::function<std::string()>& make) override {
    return inner_->Secret(name, make);
  }
  bool Ping() override { return inner_->Ping(); }
  bool BeginBatch() override { return inner_->BeginBatch(); }
  // Answers read inside a batch that did not last may be wrong: forget them.
  bool EndBatch() override {
    // AuthenticateDevice may have filled the cache while the batch was open, and other connections
    // see those answers at once. The result of the commit decides whether they may stay.
    bool committed = inner_->EndBatch();
    if (!committed) cache_->Invalidate();
    return committed;
  }
  bool CommitsAfterItsTurn() const override { return inner_->CommitsAfterItsTurn(); }
  bool TakeRetry() override { return inner_->TakeRetry(); }
  bool SyncBatch() override {
    bool durable = inner_->SyncBatch();
    // A failed sync puts the remembered answers in the same doubt as a failed commit, so they go
    // too and the next lookups ask the database again.
    if (!durable) cache_->Invalidate();
    return durable;
  }

private:
  std::unique_ptr<Storage> inner_;
  std::shared_ptr<DeviceAuthCache> cache_;
};

}  // namespace kelvora::server
