// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/AppOptions.h"

#include <charconv>

namespace kelvora {
namespace {

// Succeeds only when the whole string is a number, so "12x" is refused. By then `out` may already
// hold 12; callers must rely on the result, not on `out` being untouched.
template <class T>
bool ParseNumber(const std::string& s, T& out) {
  if constexpr (std::is_floating_point_v<T>) {
    try {
      size_t used = 0;
      // stod throws on text that is no number and on values out of range; the catch turns both
      // into a plain false.
      out = static_cast<T>(std::stod(s, &used));
      return used == s.size();
    } catch (...) {
      return false;
    }
  } else {
    // from_chars reports overflow through `ec`, accepts no leading space or plus sign, and takes a
    // minus only for signed types, so "-5" fails as a seed.
    auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
    return ec == std::errc{} && p == s.data() + s.size();
  }
}

}  // namespace

std::string AppUsage() {
  return "Usage: kelvora [flags]\n"
         "  --headless           no window and no sound; with --screenshot, draws off-screen\n"
         "  --frames N           run N frames, then quit\n"
         "  --fixed-dt S         every frame lasts S seconds (default: real time; headless 1/60)\n"
         "  --scene NAME         start in scene NAME instead of the start-up scene\n"
         "  --level ID           the level to play in the \"Gameplay\" scene (e.g. 1-1, 2-mj)\n"
         "  --autoplay           bots play: with --level that level, alone the whole game from the\n"
         "                       start-up scene; the result is printed as one JSON line\n"
         "  --autoplay-account ADDRESS  with --autoplay alone: the bot also signs in with this\n"
         "                       address, reading the code from the server's mail outbox (--outbox)\n"
         "  --outbox DIR         the folder where the account server writes its code mails\n"
         "  --sign-in STATE      the forest with the sign-in panel held in STATE (a window, LOADING\n"
         "                       or a pop-up such as MAIL_NOT_VALID), for screenshots\n"
         "  --mode F|N           with --level: easy or normal mode (saved as the game mode)\n"
         "  --character N        with --level: the character 0..3 (saved)\n"
         "  --kind N             with a zone scene: the exercise kind (1 tiles, 2-4 puzzles, 3-5 sums)\n"
         "  --delivery P:S       the forest menu opens on the delivery of P points and S stars to the\n"
         "                       saved witch, as back from her level\n"
         "  --input FILE         scripted touches and keys (see platform/input/Input.h)\n"
         "  --screenshot FILE    save a PNG of the last frame\n"
         "  --touch-areas FILE   after the last frame, write every touch target on screen as JSON\n"
         "  --frame-times FILE   write each frame's work and interval in milliseconds, one line a\n"
         "                       frame (frame,work_ms,interval_ms), to read the pacing of a run\n"
         "  --size WxH           window or screenshot size in pixels (default 1280x720)\n"
         "  --renderer auto|software  draw with the graphics card when there is one (auto), or\n"
         "                       always with the software renderer\n"
         "  --seed N             draw every random number of the run from seed N, so that a\n"
         "                       headless run repeats frame for frame (screenshots, reports)\n"
         "  --data-dir DIR       the game's data (XML/, pictures/, sounds/, settings.json);\n"
         "                       default: $KELVORA_ASSETS_DIR, then ../share/kelvora beside the program\n"
         "  --version            the program's version\n"
         "  --help               this text\n"
         "\n"
         "Environment: KELVORA_DATA_DIR (saved progress and settings), KELVORA_ASSETS_DIR (game data),\n"
         "KELVORA_SETTINGS_FILE and KELVORA_<KEY> (settings, e.g. KELVORA_SERVER_BASE_URL).\n";
}

ParsedOptions ParseAppOptions(const std::vector<std::string>& args) {
  ParsedOptions r;
  AppOptions& o = r.options;
  for (size_t i = 1; i < args.size(); ++i) {
    const std::string& a = args[i];
    auto value = [&](std::string& out) {
      if (i + 1 >= args.size()) {
        r.error = a + " needs a value";
        return false;
      }
      out = args[++i];
      return true;
    };
    std::string v;
    if (a == "--headless") {
      o.headless = true;
    } else if (a == "--autoplay") {
      o.autoplay = true;
    } else if (a == "--help" || a == "-h") {
      o.help = true;
    } else if (a == "--version") {
      o.version = true;
    } else if (a == "--autoplay-account") {
      if (!value(o.autoplayAccount)) break;
    } else if (a == "--sign-in") {
      if (!value(o.signIn)) break;
    } else if (a == "--outbox") {
      if (!value(o.outbox)) break;
    } else if (a == "--data-dir") {
      if (!value(o.dataDir)) break;
    } else if (a == "--frames") {
      if (!value(v)) break;
      if (!ParseNumber(v, o.frames) || o.frames < 0) r.error = "--frames takes a whole number >= 0";
    } else if (a == "--fixed-dt") {
      if (!value(v)) break;
      if (!ParseNumber(v, o.fixedDt) || o.fixedDt < 0 || o.fixedDt > 1)
        r.error = "--fixed-dt takes seconds between 0 and 1";
    } else if (a == "--scene") {
      if (!value(o.scene)) break;
    } else if (a == "--level") {
      if (!value(o.level)) break;
    } else if (a == "--mode") {
      if (!value(v)) break;
      if (v == "F" || v == "0")
        o.mode = 0;
      else if (v == "N" || v == "1")
        o.mode = 1;
      else
        r.error = "--mode takes F (easy) or N (normal)";
    } else if (a == "--character") {
      if (!value(v)) break;
      if (!ParseNumber(v, o.character) || o.character < 0 || o.character > 3)
        r.error = "--character takes 0, 1, 2 or 3";
    } else if (a == "--kind") {
      if (!value(v)) break;
      if (!ParseNumber(v, o.kind)) r.error = "--kind takes a whole number";
    } else if (a == "--delivery") {
      if (!value(v)) break;
      const auto dos = v.find(':');
      int puntos = 0, estrellas = 0;
      if (dos == std::string::npos || !ParseNumber(v.substr(0, dos), puntos) ||
          !ParseNumber(v.substr(dos + 1), estrellas) || puntos < 0 || estrellas < 0)
        r.error = "--delivery takes POINTS:STARS, whole numbers >= 0";
      else
        o.delivery = std::pair{puntos, estrellas};
    } else if (a == "--input") {
      if (!value(o.inputFile)) break;
    } else if (a == "--screenshot") {
      if (!value(o.screenshot)) break;
    } else if (a == "--renderer") {
      if (!value(o.renderer)) break;
      if (o.renderer != "auto" && o.renderer != "software") r.error = "--renderer takes auto or software";
    } else if (a == "--seed") {
      if (!value(v)) break;
      std::uint64_t seed = 0;
      if (!ParseNumber(v, seed)) r.error = "--seed takes a whole number >= 0";
      else o.seed = seed;
    } else if (a == "--touch-areas") {
      if (!value(o.touchAreas)) break;
    } else if (a == "--frame-times") {
      if (!value(o.frameTimes)) break;
    } else if (a == "--size") {
      if (!value(v)) break;
      auto x = v.find('x');
      if (x == std::string::npos || !ParseNumber(v.substr(0, x), o.width) ||
          !ParseNumber(v.substr(x + 1), o.height) || o.width < 64 || o.height < 64 ||
          o.width > 8192 || o.height > 8192)
        r.error = "--size takes WxH, each from 64 to 8192";
    } else {
      r.error = "unknown flag " + a;
    }
    if (!r.error.empty()) break;
  }
  if (r.error.empty() && !o.autoplayAccount.empty() && o.outbox.empty())
    r.error = "--autoplay-account needs --outbox DIR (where the server writes its code mails)";
  return r;
}

}  // namespace kelvora
