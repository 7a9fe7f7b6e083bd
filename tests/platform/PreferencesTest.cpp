// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/services/Preferences.h"

#include <climits>
#include <csignal>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include "platform/base/Log.h"
#include "tests/support/TempFolder.h"

using namespace kelvora::platform;
using kelvora::testing::TempFolder;

namespace {

// Exercises PreferencesStore, which keeps typed values under string keys in an SQLite file, and
// the static Preferences facade on top of it. Tests of durability write, drop the store and open
// the same file again, or read through a second store, so that a value held only in memory would
// be noticed. Others cover nested transactions, reads of the wrong type, damaged files, the
// fallback to memory and a writer killed in mid-run. The helpers look at the folder and file
// directly, without going through the store.
std::string ReadAll(const std::filesystem::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

// Lists the files kept aside after damage. A write-ahead log moved along with its database is
// skipped, so one damaged store counts as one file.
std::vector<std::filesystem::path> SetAside(const TempFolder& dir) {
  std::vector<std::filesystem::path> found;
  for (const auto& e : std::filesystem::directory_iterator(dir.Path()))
    if (e.path().filename().string().find(".bad-") != std::string::npos &&
        e.path().extension() != ".db-wal")
      found.push_back(e.path());
  return found;
}

// prefix + number, built without operator+ (GCC 12 at -O3 warns falsely on "x" + std::string).
std::string Key(const char* prefix, int n) { return std::string(prefix).append(std::to_string(n)); }

// Asks SQLite itself, over a separate read-only connection, whether the file is sound. A sound
// file gives "ok"; if the file cannot be opened or the check cannot run, "no result" comes back
// and the comparison fails.
std::string IntegrityCheck(const std::filesystem::path& file) {
  sqlite3* db = nullptr;
  sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READONLY, nullptr);
  sqlite3_stmt* st = nullptr;
  std::string result = "no result";
  if (sqlite3_prepare_v2(db, "PRAGMA integrity_check", -1, &st, nullptr) == SQLITE_OK &&
      sqlite3_step(st) == SQLITE_ROW)
    result = reinterpret_cast<const char*>(sqlite3_column_text(st, 0));
  // The column text belongs to the statement and is freed here, so it had to be copied into result
  // first.
  sqlite3_finalize(st);
  sqlite3_close(db);
  return result;
}

}  // namespace

TEST(Preferences, ValuesSurviveReopening) {
  TempFolder dir;
  // The length is given because building from the literal alone would stop at the zero byte and
  // keep only "a".
  const std::string nul("a\0b", 3);
  // The quote and the SQL text must be stored as an ordinary key; pasted into a statement, they
  // would end it early.
  const std::string hostileKey = "x'); DROP TABLE preferences; --";
  {
    auto store = PreferencesStore::Open(dir / "prefs.db");
    ASSERT_FALSE(store->InMemory());
    EXPECT_TRUE(store->SetInt("EstadoBruja1", 3));
    EXPECT_TRUE(store->SetInt("Min", INT_MIN));
    EXPECT_TRUE(store->SetInt("Max", INT_MAX));
    EXPECT_TRUE(store->SetString("Idioma", "ca"));
    EXPECT_TRUE(store->SetString("Empty", ""));
    EXPECT_TRUE(store->SetString("Nul", nul));
    // The literal is split because "a" is also a hex digit and would otherwise be read as part of
    // the \xB1 escape.
    EXPECT_TRUE(store->SetString("Utf8", "Espa\xC3\xB1" "a \xE6\x97\xA5"));
    EXPECT_TRUE(store->SetInt(hostileKey, 9));
    EXPECT_TRUE(store->SetInt("EstadoBruja1", 4));  // overwrite
  }
  // The block above has closed the first store, so these values can only come from the file.
  auto store = PreferencesStore::Open(dir / "prefs.db");
  EXPECT_EQ(store->GetInt("EstadoBruja1", 1), 4);
  EXPECT_EQ(store->GetInt("Min", 0), INT_MIN);
  EXPECT_EQ(store->GetInt("Max", 0), INT_MAX);
  EXPECT_EQ(store->GetString("Idioma", "en"), "ca");
  // An empty string is a stored value, not a missing key, so the default "d" must not be returned.
  EXPECT_TRUE(store->HasKey("Empty"));
  EXPECT_EQ(store->GetString("Empty", "d"), "");
  EXPECT_EQ(store->GetString("Nul", ""), nul);
  EXPECT_EQ(store->GetString("Utf8", ""), "Espa\xC3\xB1" "a \xE6\x97\xA5");
  EXPECT_EQ(store->GetInt(hostileKey, 0), 9);
  EXPECT_FALSE(store->HasKey("Nunca"));
  EXPECT_EQ(store->GetInt("Nunca", -7), -7);
  EXPECT_EQ(store->GetString("Nunca", "d"), "d");
}

TEST(Preferences, ATransactionIsWrittenWholeAtItsOutermostCommit) {
  TempFolder dir;
  auto store = PreferencesStore::Open(dir / "prefs.db");
  auto other = PreferencesStore::Open(dir / "prefs.db");  // another reader of the same file
  store->SetInt("PuntosBruja1", 4);
  ASSERT_TRUE(store->Begin());
  EXPECT_TRUE(store->SetInt("PuntosBruja1", 11));
  const PreferenceWrite pair[] = {{"Estrellas", 5}, {"EstrellasCK", std::string_view("c")}};
  EXPECT_TRUE(store->SetAll(pair));
  ASSERT_TRUE(store->Begin());  // a nested one joins it
  EXPECT_TRUE(store->SetString("Idioma", "fi"));
  // Closes only the inner level: it succeeds, but the other store must still see 4 and no
  // "Idioma".
  EXPECT_TRUE(store->Commit());
  // Its own reads see what it set; nobody else does yet.
  EXPECT_EQ(store->GetInt("PuntosBruja1", 0), 11);
  EXPECT_EQ(other->GetInt("PuntosBruja1", 0), 4);
  EXPECT_FALSE(other->HasKey("Idioma"));
  // The outermost commit makes the direct write, the SetAll pair and the nested write visible
  // together.
  EXPECT_TRUE(store->Commit());
  EXPECT_EQ(other->GetInt("PuntosBruja1", 0), 11);
  EXPECT_EQ(other->GetInt("Estrellas", 0), 5);
  EXPECT_EQ(other->GetString("Idioma", ""), "fi");
  EXPECT_FALSE(store->Commit()) << "no transaction is open";
  // Single writes outside one are durable at once again.
  EXPECT_TRUE(store->SetInt("PuntosBruja1", 12));
  EXPECT_EQ(other->GetInt("PuntosBruja1", 0), 12);
}

TEST(Preferences, ReadingTheOtherTypeGivesTheDefaultAndAWarning) {
  auto store = PreferencesStore::Open(":memory:");
  store->SetInt("Modo", 1);
  store->SetString("Idioma", "es");
  LogCapture capture;
  EXPECT_EQ(store->GetString("Modo", "none"), "none");
  EXPECT_EQ(store->GetInt("Idioma", 5), 5);
  // One warning for each of the two mismatched reads above; the setters ran before the capture
  // began.
  EXPECT_EQ(capture.Count("Preferences:"), 2);
  EXPECT_TRUE(capture.Contains(LogLevel::Warning, "\"Modo\""));
  // Setting a key with the other type replaces its type.
  store->SetString("Modo", "uno");
  EXPECT_EQ(store->GetString("Modo", ""), "uno");
  EXPECT_EQ(store->GetInt("Modo", -1), -1);
}

TEST(Preferences, DeleteKeyAndDeleteAll) {
  TempFolder dir;
  auto store = PreferencesStore::Open(dir / "prefs.db");
  store->SetInt("a", 1);
  store->SetInt("b", 2);
  store->SetString("c", "3");
  EXPECT_TRUE(store->DeleteKey("a"));
  // Deleting a key that does not exist counts as success.
  EXPECT_TRUE(store->DeleteKey("never there"));
  EXPECT_FALSE(store->HasKey("a"));
  EXPECT_TRUE(store->HasKey("b"));
  EXPECT_TRUE(store->DeleteAll());
  EXPECT_FALSE(store->HasKey("b"));
  EXPECT_FALSE(store->HasKey("c"));
  // Closes the store, so the next line tests what the file holds.
  store.reset();
  EXPECT_FALSE(PreferencesStore::Open(dir / "prefs.db")->HasKey("b"));
}

TEST(Preferences, DamagedFileIsKeptAsideAndAFreshStoreStarts) {
  const std::string garbage = "this is not a database, but somebody's bytes\n" + std::string(5000, 'x');
  struct Case {
    const char* name;
    std::function<void(const std::filesystem::path&)> damage;
  } cases[] = {
      {"garbage", [&](const std::filesystem::path& p) { std::ofstream(p, std::ios::binary) << garbage; }},
      {"another schema",
       [](const std::filesystem::path& p) {
         sqlite3* db = nullptr;
         sqlite3_open(p.c_str(), &db);
         // A sound SQLite file whose table has the expected name but other columns, so checking
         // that the file opens would not be enough.
         sqlite3_exec(db, "CREATE TABLE preferences(name TEXT)", nullptr, nullptr, nullptr);
         sqlite3_close(db);
       }},
      {"truncated",
       [](const std::filesystem::path& p) {
         {
           auto s = PreferencesStore::Open(p);
           // 500 values of 200 bytes are at least 100,000 bytes, so cutting the file in half
           // surely removes stored data.
           for (int i = 0; i < 500; ++i) s->SetString(Key("k", i), std::string(200, 'v'));
         }
         sqlite3* db = nullptr;  // fold the journal in, then cut the file in half
         sqlite3_open(p.c_str(), &db);
         // Leaving write-ahead mode moves all content into the main file. Otherwise part of it
         // could sit in the journal, out of reach of the cut.
         sqlite3_exec(db, "PRAGMA journal_mode=DELETE", nullptr, nullptr, nullptr);
         sqlite3_close(db);
         std::filesystem::resize_file(p, std::filesystem::file_size(p) / 2);
       }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    TempFolder dir;
    auto file = dir / "prefs.db";
    c.damage(file);
    // Taken before the store opens the file, to prove later that the copy kept aside is the same
    // byte for byte.
    std::string before = ReadAll(file);
    LogCapture capture;
    auto store = PreferencesStore::Open(file);
    EXPECT_TRUE(capture.Contains(LogLevel::Error, "Preferences:"));
    EXPECT_FALSE(store->InMemory());
    auto aside = SetAside(dir);
    ASSERT_EQ(aside.size(), 1u);
    // Compared inside EXPECT_TRUE so that a failure does not print thousands of raw bytes, as
    // EXPECT_EQ would.
    EXPECT_TRUE(ReadAll(aside[0]) == before) << "the damaged file was changed";
    EXPECT_TRUE(store->SetInt("EstadoBruja1", 2));
    store.reset();
    EXPECT_EQ(PreferencesStore::Open(file)->GetInt("EstadoBruja1", 1), 2);
  }
}

TEST(Preferences, UnusablePlaceFallsBackToMemory) {
  TempFolder dir;
  std::ofstream(dir / "plainfile") << "x";
  LogCapture capture;
  auto store = PreferencesStore::Open(dir / "plainfile" / "prefs.db");  // parent is a file
  EXPECT_TRUE(store->InMemory());
  EXPECT_TRUE(capture.Contains(LogLevel::Error, "memory"));
  // The fallback still works as a store for as long as it lives, so callers need no special path.
  EXPECT_TRUE(store->SetInt("Estrellas", 12));
  EXPECT_EQ(store->GetInt("Estrellas", 0), 12);
  EXPECT_EQ(ReadAll(dir / "plainfile"), "x");
}

TEST(Preferences, StaticFacadeUsesTheDataFolder) {
  TempFolder dir;
  setenv("KELVORA_DATA_DIR", dir.Path().c_str(), 1);
  // Drops a store that may already be open, so that the next call opens one in the folder just
  // set.
  Preferences::Close();
  EXPECT_TRUE(Preferences::SetInt("Personaje", 2));
  EXPECT_TRUE(Preferences::SetString("KV_LOGIN_USERMAIL", "a@b.c"));
  Preferences::Save();
  EXPECT_EQ(Preferences::Instance().File(), dir / "preferences.db");
  Preferences::Close();
  // Nothing reopens the store by hand: the first read after Close() does so and finds the values
  // in the file.
  EXPECT_EQ(Preferences::GetInt("Personaje", 0), 2);
  EXPECT_EQ(Preferences::GetString("KV_LOGIN_USERMAIL", ""), "a@b.c");
  Preferences::OpenAt(":memory:");
  EXPECT_FALSE(Preferences::HasKey("Personaje"));
  Preferences::Close();
  // The environment belongs to the whole process, so the setting would otherwise reach later
  // tests.
  unsetenv("KELVORA_DATA_DIR");
}

// A writer killed without warning must not lose a write it had acknowledged, nor leave a damaged
// file. The child reports each acknowledged write on a pipe; the parent kills it mid-run.
TEST(Preferences, KilledWriterLosesNoAcknowledgedWrite) {
  TempFolder dir;
  auto file = dir / "prefs.db";
  int fds[2];
  ASSERT_EQ(pipe(fds), 0);
  pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    close(fds[0]);
    auto store = PreferencesStore::Open(file);
    for (int i = 0;; ++i) {
      // Even numbers go in as ints and odd ones as strings, for example n0 = 0 and then t1 =
      // "value 1", so both kinds of write are under way when the kill comes.
      bool ok = (i % 2 == 0) ? store->SetInt(Key("n", i), i)
                             : store->SetString(Key("t", i), Key("value ", i));
      // _exit skips the exit handlers and stream buffers inherited from the parent, which must not
      // run or be flushed twice. The codes 3 and 4 tell a failed store from a failed pipe.
      if (!ok) _exit(3);
      // Sent only after the store has returned true. A write this small to a pipe is never split,
      // so the parent cannot read half a number.
      if (write(fds[1], &i, sizeof i) != static_cast<ssize_t>(sizeof i)) _exit(4);
    }
  }
  // While the parent held its own copy of the write end, the draining loop after the kill would
  // never see the end of the pipe and would hang.
  close(fds[1]);
  std::vector<int> acknowledged;
  int i = 0;
  while (acknowledged.size() < 300 && read(fds[0], &i, sizeof i) == static_cast<ssize_t>(sizeof i))
    acknowledged.push_back(i);
  // Numbers still in the pipe were acknowledged before the kill, so they are read out afterwards
  // and checked as well.
  kill(child, SIGKILL);
  while (read(fds[0], &i, sizeof i) == static_cast<ssize_t>(sizeof i)) acknowledged.push_back(i);
  close(fds[0]);
  int status = 0;
  waitpid(child, &status, 0);
  // A child that stopped by itself with code 3 or 4 fails here, so the test cannot pass without a
  // real kill.
  ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "writer stopped early: " << status;
  ASSERT_GE(acknowledged.size(), 300u);

  auto store = PreferencesStore::Open(file);
  // Only acknowledged writes are required. The last one may have reached the file without its
  // number being sent, and that is allowed.
  for (int k : acknowledged) {
    if (k % 2 == 0) {
      ASSERT_EQ(store->GetInt(Key("n", k), -1), k);
    } else {
      ASSERT_EQ(store->GetString(Key("t", k), ""), Key("value ", k));
    }
  }
  store.reset();
  EXPECT_EQ(IntegrityCheck(file), "ok");
}
