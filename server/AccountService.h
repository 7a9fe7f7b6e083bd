#pragma once
// The account requests and the progress exchange. Each operation runs on a database worker with
// that worker's Storage, checks the form and its "cs", and builds the reply. A wrong checksum, an
// unknown account, a wrong passkey or a malformed field all answer "no".
#include <string>

#include "online/protocol/Form.h"
#include "server/HttpExchange.h"
#include "server/MailQueue.h"
#include "server/ServerSettings.h"
#include "server/Storage.h"

namespace kelvora::server {

class AccountService {
public:
  /// `codeKey` keys the stored code hashes. The settings and the queue must outlive the service.
  AccountService(const ServerSettings& settings, MailQueue& mail, std::string codeKey);

  HttpResponse Mail(Storage& storage, const protocol::Form& form, const std::string& client) const;
  HttpResponse Register(Storage& storage, const protocol::Form& form, const std::string& client) const;
  HttpResponse Code(Storage& storage, const protocol::Form& form) const;
  HttpResponse Login(Storage& storage, const protocol::Form& form) const;
  HttpResponse Unlink(Storage& storage, const protocol::Form& form) const;
  HttpResponse Progress(Storage& storage, const protocol::Form& form) const;

  /// The identity of an address: ASCII letters folded to lower case.
  static std::string MailKey(std::string_view mail);
  /// The stored form of a code: keyed by the server's key and bound to the account.
  std::string CodeHash(std::int64_t accountId, std::string_view code) const;
  /// The stored form of a passkey.
  static std::string PasskeyHash(std::string_view passkey);

private:
  /// Mints a code, stores its hash and queues the mail. Nothing when storage or the generator failed.
  bool IssueCode(Storage& storage, const Account& account, const std::string& lang) const;

  const ServerSettings& settings_;
  MailQueue& mail_;
  std::string codeKey_;
};

}  // namespace kelvora::server
