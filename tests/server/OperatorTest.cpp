// SPDX-License-Identifier: GPL-3.0-or-later
// What an operator relies on: the server's files are its owner's alone and the code key is never
// in the database, one server per data folder, and a log whose every line carries a UTC time,
// reopened on SIGHUP, untouched by SIGUSR1 and SIGUSR2 and not flooded by a client.
#include <gtest/gtest.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

#include "ServerTestSupport.h"
#include "online/protocol/Paths.h"
#include "online/protocol/ProgressRecord.h"
#include "online/protocol/ProtocolDefaults.h"

using namespace kelvora::protocol;
using namespace kelvora::server;
using namespace kelvora::server::test;

namespace {

// Starts real server processes on temporary data folders and judges them from outside, by file
// modes, file contents, exit codes, log text and HTTP replies. Each test has its own folder and
// drives the server through ServerProcess and TestClient. Mode yields the permission bits, or -1
// when stat fails, so a missing file fails a mode check instead of passing it. Read yields an
// empty string for a file that cannot be opened, which lets the tests poll for a log not yet
// written.
int Mode(const std::string& path) {
  struct stat st {};
  if (::stat(path.c_str(), &st) != 0) return -1;
  return static_cast<int>(st.st_mode & 0777);
}

std::string Read(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

}  // namespace

TEST(Operator, FilesAreTheOwnersAloneAndTheKeyStaysOutOfTheDatabase) {
  TempFolder dir;
  const std::string data = dir.String() + "/data", salt(defaults::kSalt);
  const std::string key = "operator-key-0123456789abcdef";
  {
    // A umask of 022 would leave new files at 0644 and folders at 0755, so the stricter modes
    // expected below have to come from the server itself.
    ServerProcess server(data, {.env = {{"KELVORA_SERVER_CODE_KEY", key}}, .inChild = [] { ::umask(022); }});
    ASSERT_NE(server.Port(), 0) << server.Log();
    TestClient client(server.Port());
    Device tablet = Device::Named("tablet", "kid@example.org");
    // Signing in and uploading progress make the server write mail and database rows, so there are
    // real files to check.
    ASSERT_TRUE(SignIn(server, client, tablet, data + "/outbox", salt));
    ASSERT_EQ(client.PostForm(path::kProgress, ProgressForm(tablet, ProgressRecord{}.ToJson(), "5", true, salt)).status, 200);
    EXPECT_EQ(Mode(data), 0700);
    EXPECT_EQ(Mode(data + "/outbox"), 0700);
    // The -wal and -shm files belong to an open database in WAL mode, so their modes are checked
    // while the server still runs.
    for (const char* file : {"/kelvora.db", "/kelvora.db-wal", "/kelvora.db-shm", "/kelvora.lock"})
      EXPECT_EQ(Mode(data + file), 0600) << file;
    for (const auto& mail : std::filesystem::directory_iterator(data + "/outbox"))
      EXPECT_EQ(Mode(mail.path().string()), 0600) << mail.path();
    EXPECT_EQ(server.Signal(SIGTERM), 0);
  }
  // The log is searched too, since rows not yet checkpointed would be there and not in the main
  // file. If it is gone after shutdown, Read adds nothing.
  std::string everything = Read(data + "/kelvora.db") + Read(data + "/kelvora.db-wal");
  EXPECT_EQ(everything.find(key), std::string::npos);
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open(std::string(data + "/kelvora.db").c_str(), &db), SQLITE_OK);
  sqlite3_stmt* stmt = nullptr;
  // The byte search finds the key only in its plain form. An empty table also rules out a row
  // holding it encoded. Preparing the statement fails if the table does not exist.
  ASSERT_EQ(sqlite3_prepare_v2(db, "SELECT COUNT(*) FROM secrets", -1, &stmt, nullptr), SQLITE_OK);
  ASSERT_EQ(sqlite3_step(stmt), SQLITE_ROW);
  EXPECT_EQ(sqlite3_column_int(stmt, 0), 0);
  sqlite3_finalize(stmt);
  sqlite3_close(db);
}

TEST(Operator, ASecondServerOnTheSameFolderSaysSoAndExits) {
  TempFolder dir;
  const std::string data = dir.String() + "/data";
  ServerProcess first(data);
  ASSERT_NE(first.Port(), 0) << first.Log();
  ServerProcess second(data);
  EXPECT_EQ(second.Port(), 0);
  // The bounded wait turns a second server that hangs into a test failure.
  auto status = second.WaitExit(std::chrono::seconds(10));
  ASSERT_TRUE(status);
  EXPECT_EQ(*status, 1);
  EXPECT_NE(second.Log().find("another kelvora-server is already using the data folder"), std::string::npos)
      << second.Log();
  // The refused start must not have disturbed the server that holds the folder.
  EXPECT_EQ(TestClient(first.Port()).Get(path::kHealth).status, 200);
}

TEST(Operator, LogLinesAreTimeStampedAndReopenedOnSighup) {
  TempFolder dir;
  const std::string data = dir.String() + "/data", salt(defaults::kSalt);
  const std::string log = dir.String() + "/server.log";
  ServerProcess server(data, {.env = {{"KELVORA_SERVER_LOG_FILE", log}, {"KELVORA_SERVER_ACCESS_LOG", "true"}},
                                      .waitForPort = false});
  // The start-up line goes to the file, which the helper does not read: find the port there.
  std::uint16_t port = 0;
  for (int i = 0; i < 500 && port == 0; ++i) {
    auto text = Read(log);
    auto at = text.find("listening on 127.0.0.1:");
    if (at != std::string::npos) port = static_cast<std::uint16_t>(std::stoi(text.substr(at + 23)));
    else std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  ASSERT_NE(port, 0) << server.Log();
  TestClient client(port);
  Device tablet = Device::Named("tablet", "kid@example.org");
  ASSERT_TRUE(SignIn(server, client, tablet, data + "/outbox", salt));
  // A client repeating a request that warns: a few lines, not one per request.
  for (int i = 0; i < 300; ++i)
    client.PostForm(path::kProgress, ProgressForm(tablet, ProgressRecord{}.ToJson(), "99999999999", false, salt));
  for (int i = 0; i < 300; ++i) client.Post(path::kAnalyticsBatch, "batch=not-a-batch-" + std::to_string(i));
  // The default action of both signals ends the process, so the health reply after them shows that
  // the server survived.
  server.Send(SIGUSR1);
  server.Send(SIGUSR2);
  EXPECT_EQ(client.Get(path::kHealth).status, 200);

  // A rename leaves the server's open file as it is, so lines keep going to server.log.1 until
  // SIGHUP makes it open the old path again.
  std::filesystem::rename(log, log + ".1");
  server.Send(SIGHUP);
  std::this_thread::sleep_for(std::chrono::milliseconds(300));
  // This request comes after the reopening, so its access line must be in the new file.
  EXPECT_EQ(client.Get(path::kHealth).status, 200);
  std::this_thread::sleep_for(std::chrono::milliseconds(500));
  std::string rotated = Read(log + ".1"), fresh = Read(log);
  EXPECT_NE(fresh.find("path=/health"), std::string::npos) << fresh;
  EXPECT_EQ(server.Signal(SIGTERM), 0);
  // Read again, because the stop line is written after the first reading.
  fresh = Read(log);
  EXPECT_NE(fresh.find("Server: stopped"), std::string::npos);

  // "2026-12-24T04:15:58.123Z [info] ..."
  auto stamped = [](const std::string& line) {
    // 'd' stands for any digit and every other character for itself. Shorter lines are turned away
    // first, which keeps line[i] in range.
    const std::string shape = "dddd-dd-ddTdd:dd:dd.dddZ [";
    if (line.size() < shape.size()) return false;
    for (std::size_t i = 0; i < shape.size(); ++i)
      if (shape[i] == 'd' ? !std::isdigit(static_cast<unsigned char>(line[i])) : line[i] != shape[i]) return false;
    std::string rest = line.substr(shape.size());
    return rest.starts_with("info] ") || rest.starts_with("warning] ") || rest.starts_with("error] ");
  };
  int lines = 0, skewWarnings = 0, batchWarnings = 0;
  for (const auto& text : {rotated, fresh}) {
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) {
      ++lines;
      EXPECT_TRUE(stamped(line)) << line;
      skewWarnings += line.find("far in the future") != std::string::npos;
      batchWarnings += line.find("a batch was refused") != std::string::npos;
    }
  }
  // With the access log on, 600 posts were sent. This shows that the log was really filled, so the
  // small warning counts below mean something.
  EXPECT_GT(lines, 300);
  EXPECT_GE(skewWarnings, 1);
  // 300 posts with a far-off time may leave at most three warnings, and at least one.
  EXPECT_LE(skewWarnings, 3);
  EXPECT_GE(batchWarnings, 1);
  EXPECT_LE(batchWarnings, 3);
}
