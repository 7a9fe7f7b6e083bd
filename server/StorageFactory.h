#pragma once
// Opens the configured storage: PostgreSQL when a connection string is set, else the SQLite file.
#include <memory>
#include <string>

#include "server/ServerSettings.h"
#include "server/Storage.h"

namespace kelvora::server {

class StorageFactory {
public:
  /// Opens one connection. With `migrate`, first brings the schema up to date (the database file
  /// and its folder are created when missing). Nothing, with `error` set, on failure.
  static std::unique_ptr<Storage> Open(const ServerSettings& settings, bool migrate, std::string* error);
};

}  // namespace kelvora::server
