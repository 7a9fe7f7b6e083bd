// SPDX-License-Identifier: GPL-3.0-or-later
// The server under a service manager: it says it is ready on $NOTIFY_SOCKET only once it answers,
// says it is stopping on SIGTERM, and gives each line its journal priority when standard error is
// the journal.
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstddef>
#include <cstring>
#include <sstream>
#include <string>

#include "ServerTestSupport.h"
#include "online/protocol/Paths.h"

using namespace kelvora::protocol;
using namespace kelvora::server::test;

namespace {

// A datagram socket in the abstract namespace, as systemd's notify socket.
class NotifySocket {
public:
  NotifySocket() : name_("@kelvora-notify-test-" + std::to_string(::getpid())) {
    fd_ = ::socket(AF_UNIX, SOCK_DGRAM | SOCK_CLOEXEC, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    std::memcpy(address.sun_path, name_.data(), name_.size());
    address.sun_path[0] = '\0';
    bound_ = ::bind(fd_, reinterpret_cast<sockaddr*>(&address),
                    static_cast<socklen_t>(offsetof(sockaddr_un, sun_path) + name_.size())) == 0;
  }
  ~NotifySocket() { ::close(fd_); }
  bool Bound() const { return bound_; }
  const std::string& Name() const { return name_; }
  /// The next datagram, or "" after `ms` milliseconds without one.
  std::string Next(int ms) {
    pollfd p{fd_, POLLIN, 0};
    if (::poll(&p, 1, ms) != 1) return "";
    char buffer[512];
    ssize_t n = ::recv(fd_, buffer, sizeof buffer, 0);
    return n > 0 ? std::string(buffer, static_cast<std::size_t>(n)) : std::string();
  }

private:
  std::string name_;
  int fd_ = -1;
  bool bound_ = false;
};

}  // namespace

TEST(ServiceManager, ReadyOnceItAnswersStoppingOnSigtermAndJournalPriorities) {
  NotifySocket notify;
  ASSERT_TRUE(notify.Bound());
  TempFolder dir;
  ServerProcess server(dir.String() + "/data",
                       {.env = {{"NOTIFY_SOCKET", notify.Name()}, {"KELVORA_SERVER_NO_SUCH_SETTING", "1"}},
                        .inChild = [] {
                          // Standard error (the log file) is "the journal" for this server.
                          struct stat st {};
                          ::fstat(STDERR_FILENO, &st);
                          std::string stream = std::to_string(st.st_dev) + ":" + std::to_string(st.st_ino);
                          ::setenv("JOURNAL_STREAM", stream.c_str(), 1);
                        }});
  ASSERT_NE(server.Port(), 0) << server.Log();
  EXPECT_EQ(notify.Next(10000), "READY=1");
  EXPECT_EQ(TestClient(server.Port()).Get(path::kHealth).status, 200);

  EXPECT_EQ(server.Signal(SIGTERM), 0);
  EXPECT_EQ(notify.Next(1000), "STOPPING=1");

  std::istringstream lines(server.Log());
  std::string line;
  bool warned = false, listened = false;
  while (std::getline(lines, line)) {
    ASSERT_TRUE(line.size() > 3 && line[0] == '<' && line[2] == '>') << line;
    if (line.find("KELVORA_SERVER_NO_SUCH_SETTING") != std::string::npos) warned = line.starts_with("<4>[warning]");
    if (line.find("listening on") != std::string::npos) listened = line.starts_with("<6>[info]");
  }
  EXPECT_TRUE(warned) << server.Log();
  EXPECT_TRUE(listened) << server.Log();
}

TEST(ServiceManager, AStartThatFailsIsAnErrorOfTheJournalAndNeverReady) {
  NotifySocket notify;
  ASSERT_TRUE(notify.Bound());
  TempFolder dir;
  ServerProcess server(dir.String() + "/data", {.env = {{"NOTIFY_SOCKET", notify.Name()},
                                                      {"KELVORA_SERVER_DEVELOPMENT", "false"},
                                                      {"KELVORA_SERVER_SALT", ""}},
                                              .inChild = [] {
                                                struct stat st {};
                                                ::fstat(STDERR_FILENO, &st);
                                                std::string stream = std::to_string(st.st_dev) + ":" +
                                                                     std::to_string(st.st_ino);
                                                ::setenv("JOURNAL_STREAM", stream.c_str(), 1);
                                              }});
  EXPECT_EQ(server.Port(), 0);
  EXPECT_EQ(notify.Next(200), "");
  EXPECT_NE(server.Log().find("<3>[error] Server: cannot start"), std::string::npos) << server.Log();
}
