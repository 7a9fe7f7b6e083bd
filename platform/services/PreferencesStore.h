// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A key-value store of whole numbers (32-bit signed) and texts in one SQLite file.
//
// Every set is committed (WAL journal, synchronous=FULL) before it returns, so a crash or power
// loss afterwards loses nothing that was acknowledged. Each key keeps the type it was last set
// with; reading it as the other type gives the fallback and a warning. Not thread-safe: one owner
// thread (the game's main thread).
#include <filesystem>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <variant>

struct sqlite3;
struct sqlite3_stmt;

namespace kelvora::platform {

/// One value of a write of several: a whole number or a text under a key.
struct PreferenceWrite {
  std::string_view key;
  std::variant<int, std::string_view> value;
};

class PreferencesStore {
public:
  /// Opens (or creates) the store at `path`; ":memory:" keeps it in memory. Never fails: a
  /// corrupt or unopenable file is logged, renamed to "<path>.bad-<time>" (kept, never deleted)
  /// and a fresh file started; if that fails too, the store works in memory (InMemory()).
  static std::unique_ptr<PreferencesStore> Open(const std::filesystem::path& path);
  ~PreferencesStore();
  PreferencesStore(const PreferencesStore&) = delete;
  PreferencesStore& operator=(const PreferencesStore&) = delete;

  bool HasKey(std::string_view key);
  int GetInt(std::string_view key, int fallback);
  std::string GetString(std::string_view key, std::string_view fallback);
  /// True once the value is durable; false (with an error logged) when the write failed.
  bool SetInt(std::string_view key, int value);
  bool SetString(std::string_view key, std::string_view value);
  /// Writes every value in one transaction: all of them are durable when it returns true; when it
  /// returns false (the failure logged) none has changed, even after a crash halfway.
  bool SetAll(std::span<const PreferenceWrite> values);
  bool DeleteKey(std::string_view key);
  bool DeleteAll();

  /// Gathers every set and delete until the matching Commit into one transaction: when Commit
  /// returns true all of them are durable; when a write failed, the commit failed or the process
  /// died before it, none is. Reads in between see what was set. Transactions nest, only the
  /// outermost Commit writes. False (logged) when it could not begin: the writes then go one by one.
  bool Begin();
  /// Ends the transaction of the matching Begin; see Begin.
  bool Commit();

  /// True when no file could be used and values last only as long as this object.
  bool InMemory() const { return inMemory_; }
  /// The file in use (empty when in memory).
  const std::filesystem::path& File() const { return file_; }

private:
  struct Statements;
  PreferencesStore(sqlite3* db, std::filesystem::path file, bool inMemory);
  /// Empty on success, else the error.
  std::string Prepare();
  bool Write(std::string_view key, int kind, const int* number, const std::string_view* text);

  sqlite3* db_ = nullptr;
  std::filesystem::path file_;
  bool inMemory_ = false;
  std::unique_ptr<Statements> stmts_;
  int depth_ = 0;           // Begin calls not yet matched by Commit
  bool open_ = false;       // the outermost Begin started an SQLite transaction
  bool failed_ = false;     // a write inside it failed: it rolls back

};

}  // namespace kelvora::platform
