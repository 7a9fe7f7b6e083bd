// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The in-house ads: read once at start from the ads file (JSON) with the pictures it names, which
// sit in the "pictures" folder beside it. Only those pictures are ever served, from memory, so no
// request can reach another file.
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "online/protocol/AdList.h"

namespace kelvora::server {

class AdsCatalog {
public:
  struct Picture {
    std::string contentType;
    std::string bytes;
  };

  /// Reads the ads file; a missing or broken file, or a picture that cannot be read, is logged
  /// and left out (the list may end up empty). `publicBaseUrl` prefixes the picture addresses.
  static AdsCatalog Load(const std::string& adsFile, const std::string& publicBaseUrl);

  /// The list for a game (empty for a game we have no ads for). Thread-safe (read only).
  protocol::AdList ListFor(const std::string& game) const;
  /// A picture by its file name, or nothing.
  const Picture* FindPicture(const std::string& name) const;
  /// True for names we would ever serve: letters, digits, "-", "_", one dot, .svg or .png.
  static bool IsPlainPictureName(const std::string& name);

private:
  double percentageToDisplay_ = 0.0;
  protocol::AdList list_;
  std::map<std::string, Picture> pictures_;
};

}  // namespace kelvora::server
