// SPDX-License-Identifier: GPL-3.0-or-later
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
  std::string codeKey;      ///< key of the code hashes (never kept in the database)
  std::string codeKeyFile;  ///< or a file holding it, readable by its owner only (mode 0600)
  /// A developer's machine: the built-in salt is accepted and a code key is made in the data folder.
  bool development = false;

  std::string smtpUrl;  ///< e.g. smtp://relay.example:587; empty: codes go to the outbox folder
  std::string smtpUser;
  std::string smtpPassword;
  std::string mailFrom = "no-reply@kelvora.invalid";
  std::string outboxDir;  ///< empty: <dataDir>/outbox
  /// Without smtp_url outside development, write the code mails in clear into the outbox anyway.
  bool mailToOutbox = false;

  std::string adsFile;        ///< the in-house ads list; its pictures sit in "pictures" beside it
  std::string publicBaseUrl;  ///< address of this server as the game sees it; empty: http://bind:port
  std::string webRoot;        ///< the packaged web game, served under /play/; empty: not served

  int ioThreads = 4;
  int dbThreads = 4;
  int dbQueueLimit = 2048;       ///< waiting database jobs; beyond that requests get 503
  int maxConnections = 10000;
  int maxBodyBytes = 16 * 1024;
  int requestTimeoutSeconds = 15;  ///< to receive a whole request, idle keep-alive time included
  int writeTimeoutSeconds = 15;
  int shutdownGraceSeconds = 10;
  bool accessLog = true;
  std::string logFile;  ///< empty: standard error; reopened on SIGHUP

  int maxConnectionsPerClient = 32;   ///< open connections from one peer address
  int connectionReserve = 100;        ///< of max_connections, kept for peers that have none open
  int firstRequestTimeoutSeconds = 5; ///< for a new connection to send its first request
  int logIntervalSeconds = 10;        ///< refusals and repeated warnings are summed up this often
  std::string trustedProxies;         ///< addresses or CIDR ranges, separated by commas or spaces
  std::string proxyHeader = "X-Forwarded-For";  ///< the one header the proxies write: or "Forwarded"
  int ipv6ClientPrefix = 64;          ///< IPv6 clients in one network of this prefix count as one
  std::string tlsCertificateFile;     ///< with tls_key_file: serve HTTPS (PEM, chain first)
  std::string tlsKeyFile;
  int dbWaitSeconds = 5;              ///< longest a request waits for the database before 503
  int groupCommitMax = 256;           ///< writes committed together on SQLite; 1 turns it off
  int mailThreads = 4;
  int mailQueueLimit = 1000;

  int codeTtlSeconds = 600;
  int codeMaxTries = 5;
  int codeTriesTotal = 20;         ///< wrong tries on one code from all clients together
  int codeRequestsPerAddress = 5;  ///< codes one client may have mailed to one address per window
  int codeRequestsPerAddressTotal = 50;  ///< codes mailed to one address per window, all clients
  int codeRequestsPerClient = 30;  ///< mail and registration requests from one client address
  int otpRequestsPerClient = 60;     ///< code checks from one client address per window
  int unlinkRequestsPerClient = 60;  ///< unlink requests from one client address per window
  int rateWindowSeconds = 3600;
  int maxFutureSkewSeconds = 86400;  ///< progress time stamps further ahead are taken as "now"

  std::string SqlitePath() const;
  /// The folder that holds the SQLite file (locked by the running server).
  std::string SqliteFolder() const;
  bool TlsEnabled() const { return !tlsCertificateFile.empty() || !tlsKeyFile.empty(); }
  std::string OutboxDir() const;
  std::string PublicBaseUrl() const;
  /// Where code mails go, for the operator: the relay (without credentials) or the outbox folder.
  std::string MailDestination() const;

  using EnvLookup = std::function<std::optional<std::string>(const std::string& name)>;
  /// Applies the file (when `configFile` is not empty) and then the environment. Returns an
  /// error text for an unreadable file, a value of the wrong type or out of range.
  /// `envNames`, when given, lists the environment's variable names so that unknown
  /// KELVORA_SERVER_* ones are warned about.
  std::optional<std::string> Apply(const std::string& configFile, const EnvLookup& env,
                                   const std::vector<std::string>* envNames = nullptr);
  /// What keeps these settings from running a server (empty salt, missing key, bad mail relay
  /// address, ...), one text per problem; empty when they are fine. Reads the key file.
  std::vector<std::string> Problems() const;
  /// The code key from code_key or code_key_file; nothing (with `error`) when neither works.
  std::optional<std::string> LoadCodeKey(std::string* error) const;
  /// Names of the process environment's variables.
  static std::vector<std::string> ProcessEnvironmentNames();
  /// The real process environment.
  static EnvLookup ProcessEnvironment();
  /// The setting names used in the file and, upper-cased, in the environment.
  static std::vector<std::string> Keys();

  /// One setting as the manual and --list-settings show it.
  struct Description {
    std::string key;
    std::string kind;          ///< "text", "true or false" or "number from A to B"
    std::string defaultValue;  ///< as JSON would write it ("" for an empty text)
    std::string meaning;       ///< empty when the setting has none (a fault the tests catch)
  };
  /// Every setting of Keys(), in that order, with its default taken from these defaults.
  static std::vector<Description> Describe();
  /// What a setting means (server/ServerSettingsMeanings.cpp); empty for an unknown key.
  static std::string Meaning(const std::string& key);
};

}  // namespace kelvora::server
