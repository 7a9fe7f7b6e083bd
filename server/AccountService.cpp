// SPDX-License-Identifier: GPL-3.0-or-later
#include "server/AccountService.h"

#include <chrono>

#include "online/protocol/AccountReply.h"
#include "online/protocol/CodeRequest.h"
#include "online/protocol/FieldCheck.h"
#include "online/protocol/Fields.h"
#include "online/protocol/MailRequest.h"
#include "online/protocol/PasskeyRequest.h"
#include "online/protocol/ProgressRecord.h"
#include "online/protocol/ProgressReply.h"
#include "online/protocol/ProgressRequest.h"
#include "online/protocol/RegisterRequest.h"
#include "platform/base/Hash.h"
#include "platform/base/Log.h"
#include "platform/base/SecureRandom.h"
#include "server/TrustedProxies.h"

namespace kelvora::server {

using namespace kelvora::protocol;
using platform::Hash;
using platform::Log;
using platform::SecureRandom;

namespace {

// Answers the game's account requests: mailing a code, registering, trading a code for a passkey,
// logging in, unlinking and exchanging progress. Each request is parsed, then its checksum and
// fields are checked, and only then is the database asked. Limits on codes and attempts are
// counted before the account is looked up. Login and progress are split in two, so that parsing
// and hashing happen outside the database's turn; the work structs carry the results across.
// Storage calls return an empty optional on failure, which becomes a 503 answer.
constexpr std::size_t kMaxModelBytes = 100;
constexpr std::size_t kMaxPasskeyBytes = 256;
constexpr std::size_t kMaxLangBytes = 16;

// Whole seconds of the wall clock, not of a steady one, because the values are stored and compared
// with time stamps that devices send.
std::int64_t Now() {
  return std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch())
      .count();
}

// The outcome goes beside the JSON and not into it: every refusal made here has the same body,
// whatever its reason.
HttpResponse No(std::string outcome) { return HttpResponse::Json(200, AccountReply::No().ToJson(), std::move(outcome)); }
HttpResponse Ok() { return HttpResponse::Json(200, AccountReply::Ok().ToJson(), "ok"); }
// A checksum made with another salt: "no", saying why, so that the game can tell its user.
HttpResponse RefusedChecksum() {
  return HttpResponse::Json(200, AccountReply::RefusedChecksum().ToJson(), "bad-checksum");
}
HttpResponse Failed() {
  return HttpResponse::Json(503, R"({"result":"error"})", "storage-error");
}
HttpResponse Limited() {
  return HttpResponse::Json(429, R"({"result":"limit"})", "rate-limited");
}

// Checks names as well as values, including fields that the request types do not read.
bool AllUtf8(const Form& form) {
  for (const auto& [name, value] : form.Fields())
    if (!FieldCheck::IsUtf8(name) || !FieldCheck::IsUtf8(value)) return false;
  return true;
}

// An overlong language tag is dropped rather than refused, so the code is still mailed.
std::string Lang(const std::string& lang) { return lang.size() <= kMaxLangBytes ? lang : std::string(); }

}  // namespace

AccountService::AccountService(const ServerSettings& settings, std::string codeKey)
    : settings_(settings),
      codeKey_(std::move(codeKey)),
      skewWarnings_(std::make_unique<LogThrottle>(std::chrono::seconds(settings.logIntervalSeconds))) {}

CodeLimits AccountService::Limits() const {
  return {settings_.rateWindowSeconds, settings_.codeRequestsPerAddress, settings_.codeRequestsPerAddressTotal,
          settings_.codeRequestsPerClient, settings_.codeTtlSeconds};
}

std::string AccountService::MailKey(std::string_view mail) {
  std::string key(mail);
  for (auto& c : key)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return key;
}

// A six-digit code has only a million values, so a plain hash could be undone by trying them all;
// the key prevents that without codeKey_. The account's number is part of the text, for example
// "code:7:000042", so equal codes of two accounts hash differently. A changed key makes codes
// already stored unusable.
std::string AccountService::CodeHash(std::int64_t accountId, std::string_view code) const {
  return Hash::HmacSha256Hex(codeKey_, "code:" + std::to_string(accountId) + ":" + std::string(code));
}

// Needs no key, unlike CodeHash(): the passkeys that Code() makes hold 32 random bytes, too many
// values to try.
std::string AccountService::PasskeyHash(std::string_view passkey) { return Hash::Sha256Hex(passkey); }

std::string AccountService::ClientGroup(const std::string& client) const {
  return TrustedProxies::ClientGroup(client, settings_.ipv6ClientPrefix);
}

// Stores the hash of a new code and returns the mail that carries the plain one. It returns
// nullopt when there is no randomness or the code could not be stored, so a code the database does
// not know is never mailed.
std::optional<CodeMail> AccountService::IssueCode(Storage& storage, const Account& account,
                                                  const std::string& lang) const {
  auto n = SecureRandom::Uniform(0, 999999);
  if (!n) return std::nullopt;
  std::string code = std::to_string(*n);
  // Pads to six digits: 42 becomes "000042". The hash is taken after this, so it covers the same
  // text that the user types in.
  code.insert(0, 6 - code.size(), '0');
  if (!storage.StoreCode(account.id, CodeHash(account.id, code), Now() + settings_.codeTtlSeconds,
                         settings_.codeTriesTotal))
    return std::nullopt;
  // Rounds up to whole minutes: 600 seconds give 10, and 90 seconds give (90 + 59) / 60 = 2.
  int minutes = (settings_.codeTtlSeconds + 59) / 60;
  return CodeMail{account.mail, std::move(code), Lang(lang), minutes};
}

// The answer holds the HTTP response and, only when a new code was made, the mail to send; this
// method does not send it.
Answer AccountService::Mail(Storage& storage, const Form& form, const std::string& client) const {
  auto request = MailRequest::FromForm(form);
  if (!request || !AllUtf8(form)) return No("malformed");
  if (!request->ChecksumMatches(settings_.salt)) return RefusedChecksum();
  if (!FieldCheck::IsMailAddress(request->mail)) return No("bad-address");
  std::string key = MailKey(request->mail);
  // Counted before the lookup, so that probing for addresses is limited too.
  auto admitted = storage.AdmitCodeRequest(key, ClientGroup(client), Now(), Limits());
  if (!admitted) return Failed();
  if (*admitted == CodeAdmission::Refused) return Limited();
  auto account = storage.FindAccount(key);
  if (!account) return Failed();
  if (!*account) return No("unknown-address");
  // The code mailed last is still good: the newest mail in the parent's box holds it.
  if (*admitted == CodeAdmission::Pending) return HttpResponse::Json(200, AccountReply::Ok().ToJson(), "code-pending");
  auto mail = IssueCode(storage, **account, request->lang);
  if (!mail) return Failed();
  Answer answer(Ok());
  answer.mail = std::move(mail);
  return answer;
}

Answer AccountService::Register(Storage& storage, const Form& form, const std::string& client) const {
  auto request = RegisterRequest::FromForm(form);
  if (!request || !AllUtf8(form)) return No("malformed");
  if (!request->ChecksumMatches(settings_.salt)) return RefusedChecksum();
  if (!FieldCheck::IsMailAddress(request->mail)) return No("bad-address");
  // An account for a child's progress needs the privacy terms accepted.
  if (!request->acceptsPrivacy) return No("privacy-not-accepted");
  std::string key = MailKey(request->mail);
  // Uses the same admission and the same address key as Mail(), so the two kinds of request share
  // their limits.
  auto admitted = storage.AdmitCodeRequest(key, ClientGroup(client), Now(), Limits());
  if (!admitted) return Failed();
  if (*admitted == CodeAdmission::Refused) return Limited();
  auto account = storage.CreateAccount(request->mail, key, Now());
  if (!account) return Failed();
  // The account is created before this check, so a registration is kept even when an earlier code
  // still counts and no new one is made.
  if (*admitted == CodeAdmission::Pending) return HttpResponse::Json(200, AccountReply::Ok().ToJson(), "code-pending");
  auto mail = IssueCode(storage, *account, request->lang);
  if (!mail) return Failed();
  Answer answer(Ok());
  answer.mail = std::move(mail);
  return answer;
}

// Trades a mailed code for a passkey that links the device. The database receives only the
// passkey's hash; the plain text leaves in the accepted answer and cannot be read back later.
HttpResponse AccountService::Code(Storage& storage, const Form& form, const std::string& client) const {
  auto request = CodeRequest::FromForm(form);
  if (!request || !AllUtf8(form)) return No("malformed");
  if (!request->ChecksumMatches(settings_.salt)) return RefusedChecksum();
  if (request->app != settings_.appId) return No("unknown-app");
  if (!FieldCheck::IsMailAddress(request->mail) || !FieldCheck::IsDeviceId(request->device) ||
      request->model.size() > kMaxModelBytes)
    return No("malformed");
  // A text that cannot be a code is answered before AdmitAttempt(), so it does not use up one of
  // the client's attempts.
  if (!FieldCheck::IsCode(request->otp)) return No("wrong-code");
  const std::string group = ClientGroup(client);
  auto admitted = storage.AdmitAttempt("otp", group, Now(), settings_.rateWindowSeconds, settings_.otpRequestsPerClient);
  if (!admitted) return Failed();
  if (!*admitted) return Limited();
  auto account = storage.FindAccount(MailKey(request->mail));
  if (!account) return Failed();
  // An unknown address goes the same way as a known one without a live code (account 0 has
  // none), so that neither the answer nor its timing tells which addresses have accounts.
  std::int64_t accountId = *account ? (*account)->id : 0;
  auto secret = SecureRandom::Bytes(32);
  if (!secret) return Failed();
  std::string passkey = Hash::Hex(*secret);
  // The link is prepared before the code is checked, so that RedeemCode() can take both in one
  // call; for a refused code the new passkey is simply dropped.
  DeviceLink link{request->device, request->app, request->model, PasskeyHash(passkey)};
  auto check = storage.RedeemCode(accountId, CodeHash(accountId, request->otp), Now(), link, group,
                                  settings_.codeMaxTries);
  if (!check) return Failed();
  // Checked only after RedeemCode(), to keep both paths alike. The body equals that of the
  // refusals below; only the outcome differs.
  if (!*account) return No("unknown-address");
  switch (*check) {
    case CodeCheck::Accepted: {
      AccountReply reply{std::string(result::kOk), passkey, ""};
      return HttpResponse::Json(200, reply.ToJson(), "ok");
    }
    case CodeCheck::Wrong: return No("wrong-code");
    case CodeCheck::Expired: return No("expired-code");
    case CodeCheck::Missing: return No("no-code");
    case CodeCheck::Exhausted: return No("code-exhausted");
  }
  return No("wrong-code");
}

namespace {

// The accountId counts only while `failure` is empty; on failure it stays 0.
struct Identified {
  std::int64_t accountId = 0;
  std::optional<HttpResponse> failure;
};

// The checks of a device's request that need no database.
std::optional<HttpResponse> CheckDeviceFields(const ServerSettings& settings, const std::string& mail,
                                              const std::string& device, std::int32_t app,
                                              const std::string& passkey) {
  if (app != settings.appId) return No("unknown-app");
  if (!FieldCheck::IsMailAddress(mail) || !FieldCheck::IsDeviceId(device) || passkey.empty() ||
      passkey.size() > kMaxPasskeyBytes)
    return No("malformed");
  return std::nullopt;
}

// Turns the nested optional into one of three results: an empty outer one is a storage error
// (503), an empty inner one is "not-linked", and otherwise the account's number is handed on.
Identified Authenticate(Storage& storage, std::string_view mailKey, const std::string& device, std::int32_t app,
                        std::string_view passkeyHash) {
  auto account = storage.AuthenticateDevice(mailKey, device, app, passkeyHash);
  if (!account) return {0, Failed()};
  if (!*account) return {0, No("not-linked")};
  return {**account, std::nullopt};
}

// The reply of nearly every progress write, made once.
const std::string& ProgressOkJson() {
  static const std::string json = ProgressReply::Ok().ToJson();
  return json;
}

}  // namespace

// The half of a login that needs no database: it returns either the finished refusal or the keys
// and hashes for the lookup, whose result goes to FinishLogin().
std::variant<HttpResponse, AccountService::LoginWork> AccountService::PrepareLogin(const Form& form) const {
  auto request = PasskeyRequest::FromForm(form);
  if (!request || !AllUtf8(form)) return No("malformed");
  if (!request->ChecksumMatches(settings_.salt)) return RefusedChecksum();
  if (auto failure = CheckDeviceFields(settings_, request->mail, request->device, request->app, request->passkey))
    return std::move(*failure);
  return LoginWork{request->device, request->app, MailKey(request->mail), PasskeyHash(request->passkey)};
}

// The outer optional is empty when the lookup failed and the inner one when no link matched;
// mixing them up would tell a linked device that it is not linked during an outage.
HttpResponse AccountService::FinishLogin(const LoginWork& work,
                                         const std::optional<std::optional<std::int64_t>>& account) const {
  if (!account) return Failed();
  if (!*account) return No("not-linked");
  return HttpResponse::Json(200, AccountReply::LoginOk(work.device, settings_.salt).ToJson(), "ok");
}

HttpResponse AccountService::Unlink(Storage& storage, const Form& form, const std::string& client) const {
  auto request = PasskeyRequest::FromForm(form);
  if (!request || !AllUtf8(form)) return No("malformed");
  if (!request->ChecksumMatches(settings_.salt)) return RefusedChecksum();
  if (request->app != settings_.appId) return No("unknown-app");
  if (!FieldCheck::IsMailAddress(request->mail) || !FieldCheck::IsDeviceId(request->device) ||
      request->passkey.size() > kMaxPasskeyBytes)
    return No("malformed");
  auto admitted =
      storage.AdmitAttempt("unlink", ClientGroup(client), Now(), settings_.rateWindowSeconds,
                           settings_.unlinkRequestsPerClient);
  if (!admitted) return Failed();
  if (!*admitted) return Limited();
  auto account = storage.FindAccount(MailKey(request->mail));
  if (!account) return Failed();
  // Unknown addresses take the same path (account 0 links no device): same answer, same time.
  std::int64_t accountId = *account ? (*account)->id : 0;
  // The passkey's hash is part of the request, so knowing the address and the device is not enough
  // to remove a link.
  auto removed = storage.UnlinkDevice(accountId, request->device, request->app, PasskeyHash(request->passkey));
  if (!removed) return Failed();
  if (!*account) return No("unknown-address");
  return *removed ? Ok() : No("not-linked");
}

// Does the parsing, checking and hashing of a progress write ahead of StoreProgress(). The record
// is written out again from its parsed form, so what gets stored is this server's own spelling and
// not the device's text.
std::variant<HttpResponse, AccountService::ProgressWork> AccountService::PrepareProgress(const Form& form) const {
  auto request = ProgressRequest::FromForm(form);
  if (!request || !AllUtf8(form)) return No("malformed");
  if (!request->ChecksumMatches(settings_.salt)) return RefusedChecksum();
  auto record = ProgressRecord::ParseStrict(request->progress);
  if (!record) return No("bad-progress");
  // A device whose clock was not set yet sends no time stamp: its copy counts as the oldest.
  std::int64_t stamp = 0;
  if (!request->timestamp.empty()) {
    auto parsed = FieldCheck::ParseDecimal(request->timestamp);
    if (!parsed) return No("bad-timestamp");
    stamp = *parsed;
  }
  if (auto failure = CheckDeviceFields(settings_, request->mail, request->device, request->app, request->passkey))
    return std::move(*failure);
  // Both are computed before the return because the request is moved into the work there, and its
  // strings must not be read afterwards.
  std::string mailKey = MailKey(request->mail), passkeyHash = PasskeyHash(request->passkey);
  return ProgressWork{std::move(*request), record->ToJson(), stamp, std::move(mailKey), std::move(passkeyHash)};
}

HttpResponse AccountService::StoreProgress(Storage& storage, const ProgressWork& work) const {
  // Only what needs the database is done here: this runs in the writer's turn.
  const auto& request = work.request;
  auto who = Authenticate(storage, work.mailKey, request.device, request.app, work.passkeyHash);
  if (who.failure) return *who.failure;
  std::int64_t now = Now();
  std::int64_t stamp = work.stamp;
  // With an allowed skew of 300 seconds, a stamp 300 seconds ahead is kept and one 301 ahead is
  // replaced by the present time.
  if (stamp > now + settings_.maxFutureSkewSeconds) {
    // A clock far ahead would otherwise win against every later change of the other devices.
    skewWarnings_->Warning("Progress: a time stamp far in the future was taken as now");
    stamp = now;
  }
  auto outcome = storage.ExchangeProgress(who.accountId, request.app, StoredProgress{work.canonical, stamp},
                                          request.setup, now);
  if (!outcome) return Failed();
  // When sentStored is set the device needs nothing back and gets the prepared short reply;
  // otherwise the server's copy is returned with its time stamp.
  if (outcome->sentStored) return HttpResponse::Json(200, ProgressOkJson(), "ok");
  auto reply = ProgressReply::Update(outcome->serverCopy.progress, std::to_string(outcome->serverCopy.timestamp),
                                     request.device, settings_.salt);
  return HttpResponse::Json(200, reply.ToJson(), "update");
}

// Runs both halves in one go, for a caller that already holds a storage connection.
HttpResponse AccountService::Progress(Storage& storage, const Form& form) const {
  auto prepared = PrepareProgress(form);
  if (auto* failure = std::get_if<HttpResponse>(&prepared)) return *failure;
  return StoreProgress(storage, std::get<ProgressWork>(prepared));
}

}  // namespace kelvora::server
