// SPDX-License-Identifier: GPL-3.0-or-later
#include "server/ServiceManager.h"

#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <cerrno>
#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace kelvora::server {

// Sends state messages to the service manager and tells whether standard error goes to its
// journal. The two functions are independent; each relies on an environment variable and returns
// false when it is unset. In Notify, false with error untouched means there was nobody to notify,
// while a real failure also fills error if one was given.
bool ServiceManager::Notify(std::string_view state, std::string* error) {
  const char* path = std::getenv("NOTIFY_SOCKET");
  if (!path || !*path) return false;
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  const std::size_t length = std::strlen(path);
  // "@name" is a socket in the abstract namespace; anything else a file system path.
  if ((path[0] != '/' && path[0] != '@') || length >= sizeof address.sun_path) {
    if (error) *error = std::string("NOTIFY_SOCKET is not a socket address: ") + path;
    return false;
  }
  std::memcpy(address.sun_path, path, length);
  // An abstract name starts with a zero byte in place of the '@'.
  if (path[0] == '@') address.sun_path[0] = '\0';
  // The size ends with the name, because in an abstract address trailing zero bytes would count as
  // part of it.
  const auto size = static_cast<socklen_t>(offsetof(sockaddr_un, sun_path) + length);
  const int fd = ::socket(AF_UNIX, SOCK_DGRAM | SOCK_CLOEXEC, 0);
  if (fd < 0) {
    if (error) *error = std::string("cannot open a notify socket: ") + std::strerror(errno);
    return false;
  }
  const ssize_t sent = ::sendto(fd, state.data(), state.size(), MSG_NOSIGNAL,
                                reinterpret_cast<const sockaddr*>(&address), size);
  // errno is saved before close can overwrite it.
  const int why = errno;
  ::close(fd);
  if (sent != static_cast<ssize_t>(state.size())) {
    if (error) *error = std::string("cannot notify ") + path + ": " + std::strerror(why);
    return false;
  }
  return true;
}

bool ServiceManager::StderrIsJournal() {
  const char* stream = std::getenv("JOURNAL_STREAM");
  if (!stream) return false;
  unsigned long long device = 0, inode = 0;
  if (std::sscanf(stream, "%llu:%llu", &device, &inode) != 2) return false;
  struct stat st {};
  if (::fstat(STDERR_FILENO, &st) != 0) return false;
  // Device and inode together identify a file, so a standard error redirected elsewhere no longer
  // matches the inherited variable.
  return static_cast<unsigned long long>(st.st_dev) == device && static_cast<unsigned long long>(st.st_ino) == inode;
}

}  // namespace kelvora::server
