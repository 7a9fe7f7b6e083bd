// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The ad network's side on this server: banners and interstitials of our own (pictures for the
// game's own activities, never a link), read once at start from the "network" folder beside the
// ads file: banner-*.svg|png and interstitial-*.svg|png, served from memory in turn. A request
// tells the ad unit, the format, the child-directed tag and its extras; the tags are logged, and
// nothing of the asker is kept: no cookie, no identifier, no address (the access log leaves the
// address out for these requests).
#include <atomic>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "server/AdsCatalog.h"
#include "server/HttpExchange.h"

namespace kelvora::server {

class AdServing {
public:
  /// Reads the creatives in `folder`; a missing folder gives a network with nothing to show.
  static std::unique_ptr<AdServing> Load(const std::string& folder);

  /// POST kAdServe. Thread-safe.
  HttpResponse Serve(const HttpRequest& request) const;
  /// GET kAdPictures + name, or nothing.
  const AdsCatalog::Picture* FindPicture(const std::string& name) const;

  std::size_t Count(const std::string& format) const;

private:
  std::map<std::string, std::vector<std::string>> byFormat_;
  std::map<std::string, AdsCatalog::Picture> pictures_;
  /// Per format, the next creative to serve (each format takes its turns on its own).
  std::map<std::string, std::unique_ptr<std::atomic<unsigned>>> next_;
};

}  // namespace kelvora::server
