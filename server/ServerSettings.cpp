#include "server/ServerSettings.h"

#include <nlohmann/json.hpp>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <variant>

#include "online/protocol/FieldCheck.h"
#include "online/protocol/ProtocolDefaults.h"
#include "platform/base/Log.h"

namespace kelvora::server {
namespace {

static_assert(sizeof(int) == sizeof(std::int32_t));
using Target = std::variant<std::string*, int*, std::uint16_t*, bool*>;

struct Entry {
  const char* key;
  Target target;
  long long min = 0;
  long long max = 0;
};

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
      {"smtp_url", &s.smtpUrl},
      {"smtp_user", &s.smtpUser},
      {"smtp_password", &s.smtpPassword},
      {"mail_from", &s.mailFrom},
      {"outbox_dir", &s.outboxDir},
      {"ads_file", &s.adsFile},
      {"public_base_url", &s.publicBaseUrl},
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

std::optional<std::string> SetNumber(const Entry& e, long long v, const std::string& where) {
  if (v < e.min || v > e.max)
    return where + ": " + e.key + " must be between " + std::to_string(e.min) + " and " +
           std::to_string(e.max);
  if (auto p = std::get_if<int*>(&e.target)) **p = static_cast<int>(v);
  if (auto p = std::get_if<std::uint16_t*>(&e.target)) **p = static_cast<std::uint16_t>(v);
  return std::nullopt;
}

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

std::optional<std::string> FromText(const Entry& e, const std::string& text, const std::string& where) {
  if (auto p = std::get_if<std::string*>(&e.target)) {
    **p = text;
    return std::nullopt;
  }
  if (auto p = std::get_if<bool*>(&e.target)) {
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

std::optional<std::string> ServerSettings::Apply(const std::string& configFile, const EnvLookup& env) {
  auto entries = Entries(*this);
  if (!configFile.empty()) {
    std::ifstream in(configFile);
    if (!in) return "cannot read the settings file " + configFile;
    std::stringstream text;
    text << in.rdbuf();
    auto j = nlohmann::json::parse(text.str(), nullptr, false);
    if (j.is_discarded() || !j.is_object())
      return "the settings file " + configFile + " is not a JSON object";
    for (auto it = j.begin(); it != j.end(); ++it) {
      const Entry* found = nullptr;
      for (const auto& e : entries)
        if (it.key() == e.key) found = &e;
      if (!found) {
        platform::Log::Warning("Settings: unknown key \"" + it.key() + "\" in " + configFile);
        continue;
      }
      if (auto error = FromJson(*found, it.value(), configFile)) return error;
    }
  }
  if (env) {
    for (const auto& e : entries) {
      std::string name = "KELVORA_SERVER_" + Upper(e.key);
      if (auto value = env(name)) {
        if (auto error = FromText(e, *value, name)) return error;
      }
    }
  }
  if (salt.empty()) return std::string("the checksum salt must not be empty");
  if (salt.size() != 7)
    platform::Log::Warning("Settings: the checksum salt is not 7 characters long; the game must use the same one");
  return std::nullopt;
}

ServerSettings::EnvLookup ServerSettings::ProcessEnvironment() {
  return [](const std::string& name) -> std::optional<std::string> {
    const char* v = std::getenv(name.c_str());
    if (!v) return std::nullopt;
    return std::string(v);
  };
}

std::vector<std::string> ServerSettings::Keys() {
  ServerSettings s;
  std::vector<std::string> keys;
  for (const auto& e : Entries(s)) keys.emplace_back(e.key);
  return keys;
}

}  // namespace kelvora::server
