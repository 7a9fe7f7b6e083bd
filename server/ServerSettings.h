#pragma once
// Everything about the server that is a setting. Sources, each overriding the one before: the
// defaults below, the settings file (JSON, keys as in Keys()), the environment (KELVORA_SERVER_
// followed by the key in upper case, e.g. KELVORA_SERVER_PORT) and the command-line flags.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "online/protocol/ProtocolDefaults.h"

namespace kelvora::server {

struct ServerSettings {
  std::string bind = "127.0.0.1";
  std::uint16_t port = 8470;  ///< 0 picks a free port (tests)
  std::string dataDir = ".";
  std::string sqlitePath;   ///< empty: <dataDir>/kelvora.db
  std::string databaseUrl;  ///< a libpq connection string; when set, PostgreSQL replaces SQLite
  std::string salt{protocol::defaults::kSalt};  ///< the checksum salt shared with the game
  std::int32_t appId = 2;
  std::string codeKey;      ///< key of the code hashes; empty: one kept in the database

  std::string smtpUrl;  ///< e.g. smtp://relay.example:587; empty: codes go to the outbox folder
  std::string smtpUser;
  std::string smtpPassword;
  std::string mailFrom = "no-reply@kelvora.invalid";
  std::string outboxDir;  ///< empty: <dataDir>/outbox

  std::string adsFile;        ///< the in-house ads list; its pictures sit in "pictures" beside it
  std::string publicBaseUrl;  ///< address of this server as the game sees it; empty: http://bind:port

  int ioThreads = 4;
  int dbThreads = 4;
  int dbQueueLimit = 2048;       ///< waiting database jobs; beyond that requests get 503
  int maxConnections = 10000;
  int maxBodyBytes = 16 * 1024;
  int requestTimeoutSeconds = 15;  ///< to receive a whole request, idle keep-alive time included
  int writeTimeoutSeconds = 15;
  int shutdownGraceSeconds = 10;
  bool accessLog = true;

  int codeTtlSeconds = 600;
  int codeMaxTries = 5;
  int codeRequestsPerAddress = 5;  ///< codes mailed to one address per rate window
  int codeRequestsPerClient = 30;  ///< mail and registration requests from one client address
  int rateWindowSeconds = 3600;
  int maxFutureSkewSeconds = 86400;  ///< progress time stamps further ahead are taken as "now"

  std::string SqlitePath() const;
  std::string OutboxDir() const;
  std::string PublicBaseUrl() const;

  using EnvLookup = std::function<std::optional<std::string>(const std::string& name)>;
  /// Applies the file (when `configFile` is not empty) and then the environment. Returns an
  /// error text for an unreadable file, a value of the wrong type or out of range.
  std::optional<std::string> Apply(const std::string& configFile, const EnvLookup& env);
  /// The real process environment.
  static EnvLookup ProcessEnvironment();
  /// The setting names used in the file and, upper-cased, in the environment.
  static std::vector<std::string> Keys();
};

}  // namespace kelvora::server
