// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The account requests and the progress exchange. Each operation runs on a database worker with
// that worker's Storage, checks the form and its "cs", and builds the reply. A wrong checksum, an
// unknown account, a wrong passkey or a malformed field all answer "no".
#include <memory>
#include <optional>
#include <string>

#include <variant>

#include "online/protocol/Form.h"
#include "online/protocol/ProgressRequest.h"
#include "server/CodeMail.h"
#include "server/HttpExchange.h"
#include "server/LogThrottle.h"
#include "server/ServerSettings.h"
#include "server/Storage.h"

namespace kelvora::server {

/// A reply, and the code mail that must be handed over before the reply may say "ok".
struct Answer {
  Answer(HttpResponse r) : response(std::move(r)) {}  // NOLINT: every plain reply is an answer
  HttpResponse response;
  std::optional<CodeMail> mail;
};

class AccountService {
public:
  /// `codeKey` keys the stored code hashes. The settings must outlive the service.
  AccountService(const ServerSettings& settings, std::string codeKey);

  Answer Mail(Storage& storage, const protocol::Form& form, const std::string& client) const;
  Answer Register(Storage& storage, const protocol::Form& form, const std::string& client) const;
  HttpResponse Code(Storage& storage, const protocol::Form& form, const std::string& client) const;
  HttpResponse Unlink(Storage& storage, const protocol::Form& form, const std::string& client) const;
  HttpResponse Progress(Storage& storage, const protocol::Form& form) const;

  /// A progress request split in two: the checks that need no database (form, checksum, record),
  /// done before the request waits for the database, and the exchange itself.
  struct ProgressWork {
    protocol::ProgressRequest request;
    std::string canonical;  ///< the record in its stored form
    std::int64_t stamp = 0;
    std::string mailKey;      ///< MailKey of the request's address
    std::string passkeyHash;  ///< PasskeyHash of its passkey
  };
  std::variant<HttpResponse, ProgressWork> PrepareProgress(const protocol::Form& form) const;
  HttpResponse StoreProgress(Storage& storage, const ProgressWork& work) const;

  /// A login split likewise: the checks that need no database, and the answer once the
  /// device's link has been looked up (`account`: nothing when the database failed).
  struct LoginWork {
    std::string device;
    std::int32_t app = 0;
    std::string mailKey;      ///< MailKey of the request's address
    std::string passkeyHash;  ///< PasskeyHash of its passkey
  };
  std::variant<HttpResponse, LoginWork> PrepareLogin(const protocol::Form& form) const;
  HttpResponse FinishLogin(const LoginWork& work, const std::optional<std::optional<std::int64_t>>& account) const;

  /// The identity of an address: ASCII letters folded to lower case.
  static std::string MailKey(std::string_view mail);
  /// The stored form of a code: keyed by the server's key and bound to the account.
  std::string CodeHash(std::int64_t accountId, std::string_view code) const;
  /// The stored form of a passkey.
  static std::string PasskeyHash(std::string_view passkey);

private:
  /// Mints a code and stores its hash; the mail to send. Nothing when storage or the generator failed.
  std::optional<CodeMail> IssueCode(Storage& storage, const Account& account, const std::string& lang) const;
  CodeLimits Limits() const;
  /// The client as the limits count it: an IPv6 address by its network (ipv6_client_prefix).
  std::string ClientGroup(const std::string& client) const;

  const ServerSettings& settings_;
  std::string codeKey_;
  std::unique_ptr<LogThrottle> skewWarnings_;
};

}  // namespace kelvora::server
