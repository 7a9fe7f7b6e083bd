// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A request as the routes see it and the response they give back, free of any HTTP library.
#include <string>
#include <utility>
#include <vector>

namespace kelvora::server {

struct HttpRequest {
  std::string method;  ///< "GET", "POST", ...
  std::string path;    ///< the target without its query
  std::string body;
  std::string client;  ///< the peer's IP address
  std::string query;   ///< what follows "?" in the target, without it
  std::string acceptEncoding;  ///< the request's Accept-Encoding and If-None-Match headers
  std::string ifNoneMatch;
};

struct HttpResponse {
  int status = 200;
  std::string contentType = "application/json";
  std::string body;
  /// What happened, for the access log ("ok", "no", "update", "bad-checksum", ...). Never a secret.
  std::string outcome;
  /// The asker's address is kept out of the log (child-directed ad requests and analytics).
  bool anonymous = false;
  /// Further headers (Location, ETag, ...); a Cache-Control here replaces the default no-store.
  std::vector<std::pair<std::string, std::string>> headers;

  static HttpResponse Json(int status, std::string body, std::string outcome) {
    return {status, "application/json", std::move(body), std::move(outcome)};
  }
};

}  // namespace kelvora::server
