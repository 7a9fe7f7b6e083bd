// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Storage on SQL, written once for SQLite and PostgreSQL. Open() applies the schema migrations
// that the database has not seen yet, each in its own transaction, in version order.
#include <memory>

#include "server/SqlConnection.h"
#include "server/Storage.h"

namespace kelvora::server {

class SqlStorage final : public Storage {
public:
  explicit SqlStorage(std::unique_ptr<SqlConnection> connection);

  /// Brings the schema up to date; false (with `error`) when a migration fails.
  bool Migrate(std::string* error);
  /// Newest schema version this build knows.
  static int LatestVersion();
  std::optional<int> SchemaVersion();

  std::optional<std::optional<Account>> FindAccount(std::string_view mailKey) override;
  std::optional<Account> CreateAccount(std::string_view mail, std::string_view mailKey, std::int64_t now) override;
  std::optional<CodeAdmission> AdmitCodeRequest(std::string_view mailKey, std::string_view client, std::int64_t now,
                                       const CodeLimits& limits) override;
  std::optional<bool> AdmitAttempt(std::string_view kind, std::string_view client, std::int64_t now,
                                   int windowSeconds, int limit) override;
  bool StoreCode(std::int64_t accountId, std::string_view codeHash, std::int64_t expiresAt, int tries) override;
  std::optional<CodeCheck> RedeemCode(std::int64_t accountId, std::string_view codeHash, std::int64_t now,
                                      const DeviceLink& link, std::string_view client = "",
                                      int clientTries = 1 << 30) override;
  std::optional<std::optional<std::int64_t>> AuthenticateDevice(std::string_view mailKey, std::string_view device,
                                                                std::int32_t app, std::string_view passkeyHash) override;
  std::optional<bool> CheckDevice(std::int64_t accountId, std::string_view device, std::int32_t app,
                                  std::string_view passkeyHash) override;
  std::optional<bool> UnlinkDevice(std::int64_t accountId, std::string_view device, std::int32_t app,
                                   std::string_view passkeyHash) override;
  std::optional<ProgressOutcome> ExchangeProgress(std::int64_t accountId, std::int32_t app,
                                                  const StoredProgress& sent, bool setup,
                                                  std::int64_t now) override;
  std::optional<StoredProgress> LoadProgress(std::int64_t accountId, std::int32_t app) override;
  std::optional<std::string> Secret(std::string_view name, const std::function<std::string()>& make) override;
  bool Ping() override;
  bool BeginBatch() override { return db_->BeginBatch(); }
  void Maintain() override { db_->Checkpoint(); }
  bool EndBatch() override { return db_->EndBatch(); }
  bool SyncBatch() override { return db_->SyncBatch(); }
  bool CommitsAfterItsTurn() const override { return db_->CommitsAfterItsTurn(); }
  bool TakeRetry() override { return db_->TakeRetry(); }

  /// The read behind AuthenticateDevice, for readers of their own: parameters address key,
  /// device, app; LinkedAccount reads its rows.
  static const char* const kAuthenticateDeviceSql;
  /// The account the rows of kAuthenticateDeviceSql name when the passkey hash matches.
  static std::optional<std::int64_t> LinkedAccount(const SqlRows& rows, std::string_view passkeyHash);

private:
  /// Serialises work on one account across connections (and server instances).
  bool LockAccount(std::int64_t accountId);
  std::optional<StoredProgress> ReadProgress(std::int64_t accountId, std::int32_t app, bool* failed);

  std::unique_ptr<SqlConnection> db_;
};

}  // namespace kelvora::server
