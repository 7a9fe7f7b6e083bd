// SPDX-License-Identifier: GPL-3.0-or-later
#include "server/StorageFactory.h"

#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>

#include "server/PostgresConnection.h"
#include "server/SqlStorage.h"
#include "server/SqliteConnection.h"

namespace kelvora::server {

std::unique_ptr<Storage> StorageFactory::Open(const ServerSettings& settings, bool migrate, std::string* error,
                                              StorageHealth* health) {
  std::unique_ptr<SqlConnection> connection;
  if (!settings.databaseUrl.empty()) {
    // A request waits at most db_wait_seconds; so does a statement on its behalf.
    connection = PostgresConnection::Open(settings.databaseUrl, error, settings.dbWaitSeconds * 1000);
  } else {
    std::string path = settings.SqlitePath();
    auto parent = std::filesystem::path(path).parent_path();
    std::error_code ec;
    if (!parent.empty() && !std::filesystem::exists(parent)) {
      std::filesystem::create_directories(parent, ec);
      if (!ec) std::filesystem::permissions(parent, std::filesystem::perms::owner_all, ec);
    }
    if (ec) {
      if (error) *error = "cannot create the data folder " + parent.string() + ": " + ec.message();
      return nullptr;
    }
    // SQLite gives its -wal and -shm files the mode of the database file, so that one is made
    // 0600 (through SQLite itself, under a tight umask). The file is never opened here: closing
    // any descriptor of it would drop every lock SQLite holds on it in this process, and an
    // outside reader could then delete the write-ahead log the server is still writing.
    std::error_code existsError;
    const bool fresh = !std::filesystem::exists(path, existsError);
    for (const char* suffix : {"", "-wal", "-shm"}) {
      std::string file = path + suffix;
      struct stat st {};
      if (::stat(file.c_str(), &st) == 0 && (st.st_mode & 077) != 0) ::chmod(file.c_str(), 0600);
    }
    const mode_t umask = fresh ? ::umask(077) : 0;
    connection = SqliteConnection::Open(path, error);
    if (fresh) ::umask(umask);
  }
  if (!connection) return nullptr;
  connection->health = health;
  auto storage = std::make_unique<SqlStorage>(std::move(connection));
  if (migrate && !storage->Migrate(error)) return nullptr;
  return storage;
}

}  // namespace kelvora::server
