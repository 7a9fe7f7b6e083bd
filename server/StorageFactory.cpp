#include "server/StorageFactory.h"

#include <filesystem>

#include "server/PostgresConnection.h"
#include "server/SqlStorage.h"
#include "server/SqliteConnection.h"

namespace kelvora::server {

std::unique_ptr<Storage> StorageFactory::Open(const ServerSettings& settings, bool migrate, std::string* error) {
  std::unique_ptr<SqlConnection> connection;
  if (!settings.databaseUrl.empty()) {
    connection = PostgresConnection::Open(settings.databaseUrl, error);
  } else {
    std::string path = settings.SqlitePath();
    auto parent = std::filesystem::path(path).parent_path();
    std::error_code ec;
    if (!parent.empty()) std::filesystem::create_directories(parent, ec);
    if (ec) {
      if (error) *error = "cannot create the data folder " + parent.string() + ": " + ec.message();
      return nullptr;
    }
    connection = SqliteConnection::Open(path, error);
  }
  if (!connection) return nullptr;
  auto storage = std::make_unique<SqlStorage>(std::move(connection));
  if (migrate && !storage->Migrate(error)) return nullptr;
  return storage;
}

}  // namespace kelvora::server
