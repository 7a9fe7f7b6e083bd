// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The web game's files under /play/, from one folder (the packaged web build). GET and HEAD only.
// A file is sent precompressed (name.br, name.gz beside it) when the browser accepts that
// encoding; content-hashed names (kelvora.0123456789abcdef.wasm) may be cached for a year, every
// other name (index.html, the manifest, the service worker) is revalidated through its ETag.
// No request reaches anything outside the folder: dot segments, NUL and control bytes are
// refused, hidden names are not served and symbolic links must stay inside the folder.
#include <string>
#include <string_view>

#include "server/HttpExchange.h"

namespace kelvora::server {

class WebGameFiles {
public:
  static constexpr std::string_view kPrefix = "/play";

  /// `root` may be missing (or empty): then every file answers 404 and the start-up log says so
  /// once. The folder is looked up again on each request, so a build made later is served.
  explicit WebGameFiles(std::string root);

  /// Whether `path` belongs here: "/play" itself or anything under "/play/".
  static bool Handles(std::string_view path);
  /// Thread-safe; reads the file on the calling thread.
  HttpResponse Serve(const HttpRequest& request) const;

  /// The file kind's media type by the name's last extension (application/octet-stream when unknown).
  static std::string ContentType(std::string_view name);
  /// Whether the name carries a content hash, i.e. its bytes never change under that name.
  static bool IsContentHashed(std::string_view name);

private:
  std::string root_;
};

}  // namespace kelvora::server
