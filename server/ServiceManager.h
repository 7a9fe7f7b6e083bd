// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What the server tells the service manager that runs it (systemd), without linking libsystemd:
// readiness and stopping as notify datagrams on $NOTIFY_SOCKET, and whether standard error is
// the journal ($JOURNAL_STREAM), in which case each log line carries its priority.
#include <string>
#include <string_view>

namespace kelvora::server {

class ServiceManager {
public:
  /// Sends `state` ("READY=1", "STOPPING=1", ...) to $NOTIFY_SOCKET. False when the variable is
  /// unset (not run as a notify service) or the datagram could not be sent (`error` says why).
  static bool Notify(std::string_view state, std::string* error = nullptr);
  /// Whether file descriptor 2 is the stream that $JOURNAL_STREAM ("device:inode") names.
  static bool StderrIsJournal();
};

}  // namespace kelvora::server
