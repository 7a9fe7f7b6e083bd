// SPDX-License-Identifier: GPL-3.0-or-later
#include "NginxProxy.h"

#include <netinet/in.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <thread>

namespace kelvora::server::test {

namespace {

// Runs nginx as a child process for a test and reports whether it came up. The constructor picks a
// binary and a port, writes a config into the test's folder, forks, then polls the port until a
// connection succeeds. It sets port_ at that point and not before, so a zero port means "not
// available" and reason_ holds the explanation. pid_ stays positive while there is a child to
// stop, which is what the destructor goes by.
const char* NginxBinary() {
  for (const char* path : {"/usr/sbin/nginx", "/usr/bin/nginx"})
    if (::access(path, X_OK) == 0) return path;
  return nullptr;
}

// A port nobody listens on now (nginx binds it a moment later).
std::uint16_t FreePort() {
  // Binding to port 0 makes the kernel choose, and getsockname reads the choice back. A failure
  // yields 0.
  int fd = ::socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  socklen_t size = sizeof address;
  std::uint16_t port = 0;
  if (::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0 &&
      ::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &size) == 0)
    port = ntohs(address.sin_port);
  ::close(fd);
  return port;
}

bool Answers(std::uint16_t port) {
  int fd = ::socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  address.sin_port = htons(port);
  bool ok = ::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
  ::close(fd);
  return ok;
}

}  // namespace

NginxProxy::NginxProxy(const std::string& folder, const std::vector<std::uint16_t>& backends,
                       const std::string& block) {
  const char* nginx = NginxBinary();
  if (!nginx) {
    reason_ = "nginx is not installed (Debian package nginx-light)";
    return;
  }
  std::error_code ec;
  std::filesystem::create_directories(folder, ec);
  std::uint16_t port = FreePort();
  std::ofstream conf(folder + "/nginx.conf");
  // As root the workers would otherwise become "nobody", who cannot enter the test's folder.
  if (::geteuid() == 0) conf << "user root;\n";
  conf << "worker_processes 2;\npid " << folder << "/nginx.pid;\nerror_log " << folder << "/error.log;\n"
       << "events { worker_connections 4096; }\nhttp {\n  access_log off;\n";
  // These would otherwise default to nginx's own directories, which an ordinary user may not be
  // able to write.
  for (const char* temp : {"client_body", "proxy", "fastcgi", "uwsgi", "scgi"})
    conf << "  " << temp << "_temp_path " << folder << "/" << temp << ";\n";
  conf << "  upstream kelvora {\n";
  for (auto backend : backends) conf << "    server 127.0.0.1:" << backend << ";\n";
  conf << "    keepalive 64;\n  }\n  server {\n    listen 127.0.0.1:" << port << ";\n    location / {\n"
       << block << "    }\n  }\n}\n";
  // Closing flushes the config to disk before the child opens it.
  conf.close();
  pid_ = ::fork();
  if (pid_ == 0) {
    // nginx's start-up complaints land in this file, which is read back below for reason_.
    std::freopen((folder + "/stderr.log").c_str(), "a", stderr);
    ::execl(nginx, nginx, "-p", folder.c_str(), "-c", (folder + "/nginx.conf").c_str(), "-g", "daemon off;",
            static_cast<char*>(nullptr));
    ::_exit(127);
  }
  // 500 tries with 10 ms pauses give nginx about five seconds.
  for (int i = 0; i < 500; ++i) {
    if (Answers(port)) {
      port_ = port;
      return;
    }
    int status = 0;
    if (::waitpid(pid_, &status, WNOHANG) == pid_) {
      // The child has been reaped here, so its pid must not be signalled or waited for again by
      // the destructor.
      pid_ = -1;
      break;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  std::ifstream log(folder + "/stderr.log");
  std::string line;
  reason_ = "nginx did not start:";
  while (std::getline(log, line)) reason_ += " " + line;
}

NginxProxy::~NginxProxy() {
  if (pid_ > 0) {
    ::kill(pid_, SIGTERM);
    int status = 0;
    ::waitpid(pid_, &status, 0);
  }
}

}  // namespace kelvora::server::test
