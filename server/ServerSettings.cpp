// SPDX-License-Identifier: GPL-3.0-or-later
#include "server/ServerSettings.h"

#include <nlohmann/json.hpp>

#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <variant>

#include "online/protocol/FieldCheck.h"
#include "online/protocol/ProtocolDefaults.h"
#include "platform/base/Hash.h"
#include "platform/base/Log.h"
#include "platform/base/SecureRandom.h"
#include "server/TrustedProxies.h"

// Fills a ServerSettings from a JSON file and environment variables, judges the result and derives
// values from it. One table, built by Entries, ties each key to a pointer into a given object;
// Apply, Keys and Describe walk it, so a new row appears in all three. Apply checks values one at
// a time, while Problems looks at how they fit together and LoadCodeKey fetches the key, so both
// belong after Apply. Apply writes straight into the object, and an error leaves the values before
// it in place.
extern char** environ;

namespace kelvora::server {
namespace {

// appId is declared std::int32_t but is stored through the int* alternative, and its INT32 limits
// must fit an int.
static_assert(sizeof(int) == sizeof(std::int32_t));
using Target = std::variant<std::string*, int*, std::uint16_t*, bool*>;

// min and max count only for the two number kinds. Text and bool rows leave them at 0 and nothing
// reads them there.
struct Entry {
  const char* key;
  Target target;
  long long min = 0;
  long long max = 0;
};

// The pointers aim into s, so the table must not outlive that object, and a copy of the object
// needs a table of its own. Row order is the order of Keys and Describe and the order in which
// environment variables are applied. A number row without a range would accept only 0.
std::vector<Entry> Entries(ServerSettings& s) {
  return {
      {"bind", &s.bind},
      {"port", &s.port, 0, 65535},
      {"data_dir", &s.dataDir},
      {"sqlite_path", &s.sqlitePath},
      {"database_url", &s.databaseUrl},
      {"salt", &s.salt},
      {"app_id", &s.appId, INT32_MIN, INT32_MAX},
      {"code_key", &s.codeKey},
      {"code_key_file", &s.codeKeyFile},
      {"development", &s.development},
      {"log_file", &s.logFile},
      {"max_connections_per_client", &s.maxConnectionsPerClient, 1, 1000000},
      {"connection_reserve", &s.connectionReserve, 0, 1000000},
      {"first_request_timeout_seconds", &s.firstRequestTimeoutSeconds, 1, 3600},
      {"log_interval_seconds", &s.logIntervalSeconds, 1, 3600},
      {"trusted_proxies", &s.trustedProxies},
      {"proxy_header", &s.proxyHeader},
      {"ipv6_client_prefix", &s.ipv6ClientPrefix, 1, 128},
      {"tls_certificate_file", &s.tlsCertificateFile},
      {"tls_key_file", &s.tlsKeyFile},
      {"db_wait_seconds", &s.dbWaitSeconds, 1, 3600},
      {"group_commit_max", &s.groupCommitMax, 1, 100000},
      {"mail_threads", &s.mailThreads, 1, 64},
      {"mail_queue_limit", &s.mailQueueLimit, 1, 1000000},
      {"code_tries_total", &s.codeTriesTotal, 1, 10000},
      {"code_requests_per_address_total", &s.codeRequestsPerAddressTotal, 1, 1000000},
      {"otp_requests_per_client", &s.otpRequestsPerClient, 1, 1000000},
      {"unlink_requests_per_client", &s.unlinkRequestsPerClient, 1, 1000000},
      {"smtp_url", &s.smtpUrl},
      {"smtp_user", &s.smtpUser},
      {"smtp_password", &s.smtpPassword},
      {"mail_from", &s.mailFrom},
      {"outbox_dir", &s.outboxDir},
      {"mail_to_outbox", &s.mailToOutbox},
      {"ads_file", &s.adsFile},
      {"public_base_url", &s.publicBaseUrl},
      {"web_root", &s.webRoot},
      {"io_threads", &s.ioThreads, 1, 256},
      {"db_threads", &s.dbThreads, 1, 256},
      {"db_queue_limit", &s.dbQueueLimit, 1, 1000000},
      {"max_connections", &s.maxConnections, 1, 1000000},
      {"max_body_bytes", &s.maxBodyBytes, 256, 64 * 1024 * 1024},
      {"request_timeout_seconds", &s.requestTimeoutSeconds, 1, 3600},
      {"write_timeout_seconds", &s.writeTimeoutSeconds, 1, 3600},
      {"shutdown_grace_seconds", &s.shutdownGraceSeconds, 0, 3600},
      {"access_log", &s.accessLog},
      {"code_ttl_seconds", &s.codeTtlSeconds, 1, 86400},
      {"code_max_tries", &s.codeMaxTries, 1, 100},
      {"code_requests_per_address", &s.codeRequestsPerAddress, 1, 1000000},
      {"code_requests_per_client", &s.codeRequestsPerClient, 1, 1000000},
      {"rate_window_seconds", &s.rateWindowSeconds, 1, 30 * 86400},
      {"max_future_skew_seconds", &s.maxFutureSkewSeconds, 0, 365 * 86400},
  };
}

// Both limits are allowed values. The check comes before the narrowing casts, so a port of 70000
// is refused instead of wrapping to 4464.
std::optional<std::string> SetNumber(const Entry& e, long long v, const std::string& where) {
  if (v < e.min || v > e.max)
    return where + ": " + e.key + " must be between " + std::to_string(e.min) + " and " +
           std::to_string(e.max);
  // One of these two lines matches, because FromJson and FromText deal with text and bool targets
  // before they call here.
  if (auto p = std::get_if<int*>(&e.target)) **p = static_cast<int>(v);
  if (auto p = std::get_if<std::uint16_t*>(&e.target)) **p = static_cast<std::uint16_t>(v);
  return std::nullopt;
}

// Types are strict, unlike in FromText: a quoted "8080" or a 1.0 is refused for a number, and 1 is
// refused for a bool.
std::optional<std::string> FromJson(const Entry& e, const nlohmann::json& v, const std::string& where) {
  if (auto p = std::get_if<std::string*>(&e.target)) {
    if (!v.is_string()) return where + ": " + e.key + " must be a text";
    **p = v.get<std::string>();
    return std::nullopt;
  }
  if (auto p = std::get_if<bool*>(&e.target)) {
    if (!v.is_boolean()) return where + ": " + e.key + " must be true or false";
    **p = v.get<bool>();
    return std::nullopt;
  }
  if (!v.is_number_integer()) return where + ": " + e.key + " must be a whole number";
  return SetNumber(e, v.get<long long>(), where);
}

// A variable that is set but empty still counts for a text setting: it replaces the file's value
// with an empty text. Here where is the variable's name, so the messages made in this function
// leave out the key.
std::optional<std::string> FromText(const Entry& e, const std::string& text, const std::string& where) {
  if (auto p = std::get_if<std::string*>(&e.target)) {
    **p = text;
    return std::nullopt;
  }
  if (auto p = std::get_if<bool*>(&e.target)) {
    // "1" and "0" count as flags whatever ParseFlag makes of them. A text that matches nothing
    // leaves flag empty and ends in the error.
    auto flag = protocol::FieldCheck::ParseFlag(text);
    if (text == "1") flag = true;
    if (text == "0") flag = false;
    if (!flag) return where + " must be true or false";
    **p = *flag;
    return std::nullopt;
  }
  auto v = protocol::FieldCheck::ParseDecimal(text);
  if (!v) return where + " must be a whole number";
  return SetNumber(e, *v, where);
}

// The cast to unsigned char is needed because toupper is undefined for negative char values.
std::string Upper(std::string s) {
  for (auto& c : s) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return s;
}

}  // namespace

std::string ServerSettings::SqlitePath() const {
  return sqlitePath.empty() ? dataDir + "/kelvora.db" : sqlitePath;
}

std::string ServerSettings::OutboxDir() const {
  return outboxDir.empty() ? dataDir + "/outbox" : outboxDir;
}

std::string ServerSettings::MailDestination() const {
  if (smtpUrl.empty()) return "the outbox folder " + OutboxDir() + " (in clear, deleted when the codes expire)";
  // user:password@ may stand in the address: never say it.
  std::string url = smtpUrl;
  auto scheme = url.find("://");
  auto start = scheme == std::string::npos ? 0 : scheme + 3;
  auto slash = url.find('/', start);
  // Searching backwards from the first slash skips an '@' in the path and finds the last one
  // before it, so a password that itself contains '@' is cut out whole. With no slash the search
  // covers the whole text.
  auto at = url.rfind('@', slash);
  if (at != std::string::npos && at >= start) url.erase(start, at + 1 - start);
  return "the mail relay " + url;
}

std::string ServerSettings::PublicBaseUrl() const {
  if (!publicBaseUrl.empty()) {
    std::string url = publicBaseUrl;
    while (!url.empty() && url.back() == '/') url.pop_back();
    return url;
  }
  std::string host = bind == "0.0.0.0" || bind.empty() ? "127.0.0.1" : bind;
  if (host.find(':') != std::string::npos) host = "[" + host + "]";
  return "http://" + host + ":" + std::to_string(port);
}

// A bare file name such as "my.db" has an empty parent. It becomes ".", since otherwise appending
// "/code.key" in LoadCodeKey would point at the root folder. The result follows sqlitePath when
// that is set, not dataDir.
std::string ServerSettings::SqliteFolder() const {
  auto parent = std::filesystem::path(SqlitePath()).parent_path();
  return parent.empty() ? std::string(".") : parent.string();
}

// The file is applied before the environment, which is what lets the environment win. The first
// bad value ends the call, so an object that got an error is only partly filled in.
std::optional<std::string> ServerSettings::Apply(const std::string& configFile, const EnvLookup& env,
                                                 const std::vector<std::string>* envNames) {
  auto entries = Entries(*this);
  if (!configFile.empty()) {
    std::ifstream in(configFile);
    if (!in) return "cannot read the settings file " + configFile;
    std::stringstream text;
    text << in.rdbuf();
    // The false turns off parse exceptions. Malformed or empty text comes back as a discarded
    // value instead, which the next test catches.
    auto j = nlohmann::json::parse(text.str(), nullptr, false);
    if (j.is_discarded() || !j.is_object())
      return "the settings file " + configFile + " is not a JSON object";
    for (auto it = j.begin(); it != j.end(); ++it) {
      const Entry* found = nullptr;
      for (const auto& e : entries)
        if (it.key() == e.key) found = &e;
      // An unknown key is only warned about, so a misspelt setting keeps its earlier value and the
      // server can still start. The value is not logged.
      if (!found) {
        platform::Log::Warning("Settings: unknown key \"" + it.key() + "\" in " + configFile);
        continue;
      }
      if (auto error = FromJson(*found, it.value(), configFile)) return error;
    }
  }
  if (envNames) {
    // This pass only warns and sets nothing; the values come through env below. It goes from names
    // to table, which is how a misspelling like KELVORA_SERVER_PROT is noticed: the lookup below
    // asks only for names it knows.
    for (const auto& name : *envNames) {
      if (!name.starts_with("KELVORA_SERVER_")) continue;
      bool known = false;
      for (const auto& e : entries) known = known || name == "KELVORA_SERVER_" + Upper(e.key);
      if (!known) platform::Log::Warning("Settings: unknown environment variable " + name + " (ignored)");
    }
  }
  // An empty std::function throws when called, so a caller may pass one to skip the environment.
  if (env) {
    for (const auto& e : entries) {
      std::string name = "KELVORA_SERVER_" + Upper(e.key);
      if (auto value = env(name)) {
        if (auto error = FromText(e, *value, name)) return error;
      }
    }
  }
  // Any other length is merely warned about and does not fail the call. An empty salt is left to
  // Problems, which reports it.
  if (salt.size() != 7 && !salt.empty())
    platform::Log::Warning("Settings: the checksum salt is not 7 characters long; the game must use the same one");
  return std::nullopt;
}

namespace {

// scheme://host[:port][/path]; the host is a name, an IPv4 address or an [IPv6] address.
bool IsMailRelayUrl(const std::string& url) {
  std::string rest;
  if (url.starts_with("smtp://")) rest = url.substr(7);
  else if (url.starts_with("smtps://")) rest = url.substr(8);
  else return false;
  std::string authority = rest.substr(0, rest.find('/'));
  if (auto at = authority.rfind('@'); at != std::string::npos) authority = authority.substr(at + 1);
  std::string host = authority, port;
  // Brackets are handled first because the other branch cuts at the first colon, which would split
  // an IPv6 address. "[fe80::1]:25" gives host "fe80::1" and port "25"; after the bracket only
  // nothing or a colon may follow.
  if (authority.starts_with("[")) {
    auto close = authority.find(']');
    if (close == std::string::npos) return false;
    host = authority.substr(1, close - 1);
    std::string after = authority.substr(close + 1);
    if (!after.empty()) {
      if (after[0] != ':') return false;
      port = after.substr(1);
      // A colon with nothing behind it has to be refused here, because further down an empty port
      // means that none was given.
      if (port.empty()) return false;
    }
  } else if (auto colon = authority.find(':'); colon != std::string::npos) {
    // An IPv6 address without brackets does not get through as a host: "::1" is cut at its first
    // colon and leaves an empty host, refused below.
    host = authority.substr(0, colon);
    port = authority.substr(colon + 1);
    if (port.empty()) return false;
  }
  if (host.empty()) return false;
  // A colon can only be left in a host that came out of brackets. The loop checks characters, not
  // whether the name or address is well formed.
  for (unsigned char c : host)
    if (!(std::isalnum(c) || c == '.' || c == '-' || c == ':' || c == '_')) return false;
  if (!port.empty()) {
    auto n = protocol::FieldCheck::ParseDecimal(port);
    // Port 0 is refused here, although the server's own port setting allows it.
    if (!n || *n < 1 || *n > 65535) return false;
  }
  return true;
}

// Each failure writes through error, so it must not be null. Only the first line of the file is
// used as the key.
std::optional<std::string> ReadKeyFile(const std::string& path, std::string* error) {
  struct stat st {};
  if (::stat(path.c_str(), &st) != 0) {
    *error = "code_key_file " + path + " cannot be read";
    return std::nullopt;
  }
  // 077 covers the permission bits of group and others. Mode 0640 leaves 040 and is refused, while
  // 0600 leaves 0 and passes.
  if ((st.st_mode & 077) != 0) {
    *error = "code_key_file " + path + " must be readable by its owner only (chmod 600)";
    return std::nullopt;
  }
  std::ifstream in(path);
  std::string key;
  if (!in || !std::getline(in, key)) {
    *error = "code_key_file " + path + " cannot be read";
    return std::nullopt;
  }
  while (!key.empty() && std::isspace(static_cast<unsigned char>(key.back()))) key.pop_back();
  // The length is taken after trailing white space is removed, so a carriage return or padding
  // does not count towards the 16.
  if (key.size() < 16) {
    *error = "code_key_file " + path + " must hold a key of at least 16 characters";
    return std::nullopt;
  }
  return key;
}

}  // namespace

// Problems are collected instead of stopping at the first, so an operator sees them together. The
// object is not changed.
std::vector<std::string> ServerSettings::Problems() const {
  std::vector<std::string> problems;
  if (salt.empty())
    problems.push_back("salt is not set: give the checksum salt that the game uses");
  else if (salt == protocol::defaults::kSalt && !development)
    problems.push_back("salt is the built-in development salt: set your own (the game must use the same), "
                       "or turn on development for a server on a developer's machine");
  // The order is that of LoadCodeKey: a code_key hides code_key_file, which is then not even
  // opened. With neither set, development passes because LoadCodeKey makes a key.
  if (!codeKey.empty()) {
    if (codeKey.size() < 16) problems.push_back("code_key must be at least 16 characters long");
  } else if (!codeKeyFile.empty()) {
    std::string error;
    if (!ReadKeyFile(codeKeyFile, &error)) problems.push_back(error);
  } else if (!development) {
    problems.push_back("code_key or code_key_file is not set: give a long random key (e.g. openssl rand -hex 32)");
  }
  if (!smtpUrl.empty() && !IsMailRelayUrl(smtpUrl))
    problems.push_back("smtp_url \"" + smtpUrl + "\" is not smtp://host[:port] or smtps://host[:port]");
  if (smtpUrl.empty() && !development && !mailToOutbox)
    problems.push_back("smtp_url is not set: codes would be written in clear into the outbox folder " + OutboxDir() +
                       "; set smtp_url, or set mail_to_outbox to true to keep them there");
  if (smtpUrl.empty() && (!smtpUser.empty() || !smtpPassword.empty()))
    problems.push_back("smtp_user and smtp_password are set but smtp_url is not");
  // TlsEnabled is true as soon as one of the two files is named, which is how a lone certificate
  // or key gets reported.
  if (TlsEnabled()) {
    if (tlsCertificateFile.empty() || tlsKeyFile.empty())
      problems.push_back("tls_certificate_file and tls_key_file must be set together");
    // Opening shows only that the file can be read; its content is not looked at.
    for (const auto* file : {&tlsCertificateFile, &tlsKeyFile})
      if (!file->empty() && !std::ifstream(*file)) problems.push_back("cannot read " + *file);
  }
  std::string error;
  // The parsed ranges are thrown away here; only success or the error text matters.
  if (!TrustedProxies::Parse(trustedProxies, &error)) problems.push_back("trusted_proxies: " + error);
  if (!TrustedProxies::ParseHeader(proxyHeader))
    problems.push_back("proxy_header \"" + proxyHeader + "\" is neither X-Forwarded-For nor Forwarded");
  return problems;
}

// A code_key is returned as it stands, since its length is checked only in Problems. Although
// const, the call may create a folder and a file on disk in development.
std::optional<std::string> ServerSettings::LoadCodeKey(std::string* error) const {
  if (!codeKey.empty()) return codeKey;
  if (!codeKeyFile.empty()) return ReadKeyFile(codeKeyFile, error);
  if (!development) {
    *error = "code_key or code_key_file is not set";
    return std::nullopt;
  }
  // A developer's server keeps its own key in its data folder, never in the database.
  std::string path = SqliteFolder() + "/code.key";
  // The key is made only when the file is missing, so later starts find the same one and stay
  // consistent with code hashes made earlier.
  if (!std::filesystem::exists(path)) {
    auto bytes = platform::SecureRandom::Bytes(32);
    if (!bytes) {
      *error = "cannot make a code key";
      return std::nullopt;
    }
    std::error_code ec;
    // The error code is ignored on purpose of flow: if the folder cannot be made, the key file is
    // missing and ReadKeyFile below reports it.
    std::filesystem::create_directories(SqliteFolder(), ec);
    // With this mask a file asked for as 0666 is created as 0600, so it is private from the start
    // and not only after the chmod. The mask belongs to the whole process, hence the old one is
    // put back right after the write.
    mode_t old = umask(077);
    { std::ofstream(path) << platform::Hash::Hex(*bytes) << "\n"; }
    umask(old);
    ::chmod(path.c_str(), 0600);
    platform::Log::Info("Settings: development: made a code key in " + path);
  }
  // Even a new key is read back from disk, so a failed write turns into an error and the mode and
  // length rules apply to it too.
  return ReadKeyFile(path, error);
}

std::vector<std::string> ServerSettings::ProcessEnvironmentNames() {
  std::vector<std::string> names;
  // environ itself can be null, for instance after clearenv, hence the test of e.
  for (char** e = environ; e && *e; ++e) {
    std::string entry(*e);
    // "A=b" gives "A". An entry without '=' is kept whole, since substr then runs to the end.
    names.push_back(entry.substr(0, entry.find('=')));
  }
  return names;
}

ServerSettings::EnvLookup ServerSettings::ProcessEnvironment() {
  // Unset and empty stay apart: only an unset variable gives nullopt. The text is copied because a
  // later change to the environment may invalidate getenv's pointer.
  return [](const std::string& name) -> std::optional<std::string> {
    const char* v = std::getenv(name.c_str());
    if (!v) return std::nullopt;
    return std::string(v);
  };
}

std::vector<std::string> ServerSettings::Keys() {
  // A throwaway object is enough, as only the key names are copied out before it goes.
  ServerSettings s;
  std::vector<std::string> keys;
  for (const auto& e : Entries(s)) keys.emplace_back(e.key);
  return keys;
}

std::vector<ServerSettings::Description> ServerSettings::Describe() {
  // Defaults are read from a freshly constructed object, so they follow the header without a
  // second list to maintain.
  ServerSettings defaults;
  std::vector<Description> out;
  for (const auto& e : Entries(defaults)) {
    Description d{e.key, "", "", Meaning(e.key)};
    if (auto p = std::get_if<std::string*>(&e.target)) {
      d.kind = "text";
      d.defaultValue = nlohmann::json(**p).dump();
    } else if (auto b = std::get_if<bool*>(&e.target)) {
      d.kind = "true or false";
      d.defaultValue = **b ? "true" : "false";
    } else {
      // For port this gives "number from 0 to 65535" and the default "8470".
      d.kind = "number from " + std::to_string(e.min) + " to " + std::to_string(e.max);
      if (auto i = std::get_if<int*>(&e.target)) d.defaultValue = std::to_string(**i);
      if (auto u = std::get_if<std::uint16_t*>(&e.target)) d.defaultValue = std::to_string(**u);
    }
    out.push_back(std::move(d));
  }
  return out;
}

}  // namespace kelvora::server
