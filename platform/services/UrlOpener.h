// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Opens web and mail links in the user's browser or mail program through xdg-open, started
// directly (no shell), so nothing in a link is ever run as a command. Only http, https and
// mailto links are opened. Tests switch on recording, which opens nothing and keeps the links;
// a run without a display logs each link instead of opening it.
#include <string>
#include <string_view>
#include <vector>

namespace kelvora::platform {

class UrlOpener {
public:
  /// Starts the opener for `url` and returns at once. False (with a warning) for a refused link
  /// or when the opener cannot be started.
  static bool Open(std::string_view url);
  /// True for http://, https:// and mailto: links (any letter case) without control characters.
  static bool IsAllowed(std::string_view url);

  /// On: an accepted link is written to the log ("UrlOpener: not opened (no display): …") and
  /// no program is started.
  static void SetLogOnly(bool on);
  static void SetRecording(bool on);
  /// The links accepted while recording, oldest first.
  static std::vector<std::string> Opened();
  static void ClearOpened();
};

}  // namespace kelvora::platform
