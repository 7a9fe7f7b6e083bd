// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Opens the configured storage: PostgreSQL when a connection string is set, else the SQLite file.
#include <memory>
#include <string>

#include "server/ServerSettings.h"
#include "server/Storage.h"

namespace kelvora::server {

class StorageHealth;

class StorageFactory {
public:
  /// Opens one connection. With `migrate`, first brings the schema up to date (the database file
  /// and its folder are created when missing). Nothing, with `error` set, on failure.
  /// The SQLite file is created readable by its owner only, in a folder only its owner may
  /// enter. Write outcomes are reported to `health` when given.
  static std::unique_ptr<Storage> Open(const ServerSettings& settings, bool migrate, std::string* error,
                                       StorageHealth* health = nullptr);
};

}  // namespace kelvora::server
