// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A real nginx on loopback in front of one or more kelvora-server instances, with the proxy
// block of the operator's manual (or another one a test gives). When nginx is missing,
// Available() is false and Reason() says why, so the caller can skip.
#include <sys/types.h>

#include <cstdint>
#include <string>
#include <vector>

namespace kelvora::server::test {

/// The location block of docs/operating.md, for the upstream named "kelvora".
inline constexpr const char* kDocumentedProxyBlock =
    "proxy_pass http://kelvora;\n"
    "proxy_http_version 1.1;\n"
    "proxy_set_header Connection \"\";\n"
    "proxy_set_header X-Forwarded-For $proxy_add_x_forwarded_for;\n"
    "proxy_set_header Forwarded \"\";\n";

class NginxProxy {
public:
  /// Starts nginx in `folder` (made if missing), listening on a free loopback port and passing
  /// every request to the `backends` (ports on 127.0.0.1) through `block`.
  NginxProxy(const std::string& folder, const std::vector<std::uint16_t>& backends,
             const std::string& block = kDocumentedProxyBlock);
  ~NginxProxy();
  NginxProxy(const NginxProxy&) = delete;
  NginxProxy& operator=(const NginxProxy&) = delete;

  bool Available() const { return port_ != 0; }
  const std::string& Reason() const { return reason_; }
  std::uint16_t Port() const { return port_; }

private:
  pid_t pid_ = -1;
  std::uint16_t port_ = 0;
  std::string reason_;
};

}  // namespace kelvora::server::test
