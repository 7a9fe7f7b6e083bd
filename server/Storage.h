// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What the server keeps: accounts, one-time codes (as keyed hashes), linked devices (passkeys as
// hashes), each account's latest progress, code-request counts and server secrets. One Storage
// is one connection: use it from one thread at a time. Every operation is one transaction, and
// returns nothing when the database failed (already logged).
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace kelvora::server {

struct Account {
  std::int64_t id = 0;
  std::string mail;
};

/// A linked device as stored when a code is redeemed.
struct DeviceLink {
  std::string device;
  std::int32_t app = 0;
  std::string model;
  std::string passkeyHash;
};

enum class CodeCheck { Accepted, Wrong, Expired, Missing, Exhausted };

/// How many code mails a window allows: one client for one address, one address from all
/// clients together, and one client for all addresses. Past the address's total no request is
/// refused for it: the code already mailed stays the one to use while it lives, and a new one
/// is mailed at most once per `paceSeconds`, so a stranger cannot keep its owner out.
struct CodeLimits {
  int windowSeconds = 3600;
  int perPair = 5;
  int perAddress = 50;
  int perClient = 30;
  int paceSeconds = 600;
};

/// What a code request may do: mail a new code, nothing (over a limit of the client's), or
/// nothing new while the code mailed before stays good (the address is over its total).
enum class CodeAdmission { Mail, Refused, Pending };

struct StoredProgress {
  std::string progress;        ///< canonical progress record JSON
  std::int64_t timestamp = 0;  ///< Unix seconds of the change that produced it
};

struct ProgressOutcome {
  bool sentStored = false;    ///< the sent copy is now the account's copy ("ok")
  StoredProgress serverCopy;  ///< when not stored: the copy that wins ("update")
};

class Storage {
public:
  virtual ~Storage() = default;

  virtual std::optional<std::optional<Account>> FindAccount(std::string_view mailKey) = 0;
  /// Creates the account, or returns the existing one for that key; either way records the
  /// privacy acceptance at `now` (Unix seconds).
  virtual std::optional<Account> CreateAccount(std::string_view mail, std::string_view mailKey,
                                               std::int64_t now) = 0;
  /// Decides a request for a code within the window ending at `now` (see CodeLimits), and
  /// counts it when a code is to be mailed.
  virtual std::optional<CodeAdmission> AdmitCodeRequest(std::string_view mailKey, std::string_view client,
                                                        std::int64_t now, const CodeLimits& limits) = 0;
  /// Counts an attempt of a kind ("otp", "unlink") from a client, unless it already made
  /// `limit` of them within the window; true when admitted.
  virtual std::optional<bool> AdmitAttempt(std::string_view kind, std::string_view client, std::int64_t now,
                                           int windowSeconds, int limit) = 0;
  /// Replaces any earlier code of the account (and every client's tries on it); after `tries`
  /// wrong tries from all clients together, each client has only one wrong try on it.
  virtual bool StoreCode(std::int64_t accountId, std::string_view codeHash, std::int64_t expiresAt,
                         int tries) = 0;
  /// Checks a code's hash against the account's live code. A right one is used up and links
  /// the device in the same transaction; a wrong one costs a try of the code and one of the
  /// client's own `clientTries` on it (a client that has used those up is answered Exhausted,
  /// while the code stays good for everyone else). No one's tries kill the code for the others.
  virtual std::optional<CodeCheck> RedeemCode(std::int64_t accountId, std::string_view codeHash,
                                              std::int64_t now, const DeviceLink& link,
                                              std::string_view client = "", int clientTries = 1 << 30) = 0;
  /// The account whose address key is `mailKey` when `device` is linked to it with that passkey
  /// hash (one query: the hot path of login and progress); none otherwise.
  virtual std::optional<std::optional<std::int64_t>> AuthenticateDevice(std::string_view mailKey,
                                                                        std::string_view device, std::int32_t app,
                                                                        std::string_view passkeyHash) = 0;
  /// True when the device is linked to the account with that passkey hash.
  virtual std::optional<bool> CheckDevice(std::int64_t accountId, std::string_view device,
                                          std::int32_t app, std::string_view passkeyHash) = 0;
  /// Removes the device's link when the passkey hash matches; true when removed.
  virtual std::optional<bool> UnlinkDevice(std::int64_t accountId, std::string_view device,
                                           std::int32_t app, std::string_view passkeyHash) = 0;
  /// Stores the sent progress or keeps the account's copy, as ProgressRule decides, atomically.
  virtual std::optional<ProgressOutcome> ExchangeProgress(std::int64_t accountId, std::int32_t app,
                                                          const StoredProgress& sent, bool setup,
                                                          std::int64_t now) = 0;
  virtual std::optional<StoredProgress> LoadProgress(std::int64_t accountId, std::int32_t app) = 0;
  /// The named secret; made with `make` and kept on first use (shared by every instance).
  virtual std::optional<std::string> Secret(std::string_view name,
                                            const std::function<std::string()>& make) = 0;
  /// True while the database answers.
  virtual bool Ping() = 0;
  /// Housekeeping that no request should wait for (SQLite: a checkpoint of its log).
  virtual void Maintain() {}
  /// Group commit: the operations until EndBatch share one transaction, committed at the end.
  /// False when this storage does not batch (each operation then commits on its own).
  virtual bool BeginBatch() { return false; }
  /// Commits the batch and lets another batch begin; false means none of its work lasted.
  virtual bool EndBatch() { return false; }
  /// Waits until the committed batch is durable: true when it is. Nothing of a batch may be
  /// answered before.
  virtual bool SyncBatch() { return false; }
  /// True when EndBatch may run after the next batch has begun (PostgreSQL: its commit waits
  /// for the disk, and a batch still committing waits for nothing, so batches cannot deadlock).
  /// False when EndBatch must finish first (SQLite: one writer; its sync is SyncBatch).
  virtual bool CommitsAfterItsTurn() const { return false; }
  /// Inside a batch: true when the job just run lost a race for a row lock with another
  /// instance's batch before it had changed anything (its work is undone): it must be run
  /// again, alone, after the batch. Waiting on inside the batch could deadlock the two batches.
  /// Asking clears it.
  virtual bool TakeRetry() { return false; }
};

}  // namespace kelvora::server
