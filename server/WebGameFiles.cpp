// SPDX-License-Identifier: GPL-3.0-or-later
#include "server/WebGameFiles.h"

#include <sys/stat.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <vector>

#include "platform/base/Log.h"

namespace kelvora::server {

namespace fs = std::filesystem;

namespace {

// A browser may keep such a file for a year without asking again, so contents under a hashed name
// must never change. The other value lets it keep a copy but makes it ask each time, which the
// ETag answers cheaply.
constexpr const char* kHashedCache = "public, max-age=31536000, immutable";
constexpr const char* kRevalidate = "no-cache";

HttpResponse Plain(int status, std::string body, std::string outcome) {
  HttpResponse r{status, "text/plain; charset=utf-8", std::move(body) + "\n", std::move(outcome)};
  r.anonymous = true;
  return r;
}

HttpResponse Redirect(std::string location) {
  HttpResponse r = Plain(301, "moved to " + location, "redirect");
  // The location is moved only here, after the text above has been built from it.
  r.headers.emplace_back("Location", std::move(location));
  return r;
}

int Hex(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// A path as the browser sends it, "%XX" decoded ("+" stays itself in a path).
std::optional<std::string> DecodePath(std::string_view text) {
  std::string out;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] != '%') {
      out += text[i];
      continue;
    }
    // Both digits must be there: "%4" at the end is refused rather than passed on as it stands.
    if (i + 2 >= text.size()) return std::nullopt;
    int hi = Hex(text[i + 1]), lo = Hex(text[i + 2]);
    if (hi < 0 || lo < 0) return std::nullopt;
    // "%2e" gives 2 << 4 | 14 = 46, a dot. Decoding happens once, so "%252e" becomes the plain
    // text "%2e".
    out += static_cast<char>(hi << 4 | lo);
    i += 2;
  }
  return out;
}

// Serve answers Malformed with 400, but Hidden with the same 404 as a missing file, so the answer
// does not tell that a dot file exists.
enum class Refusal { None, Malformed, Hidden };

// The folder-relative path's segments: empty ones are dropped (a//b is a/b); "." and ".."
// (however they were encoded), control bytes and NUL make the path malformed, and a name
// beginning with a dot is never served.
Refusal Segments(const std::string& path, std::vector<std::string>& out) {
  // The loop variable is unsigned so that UTF-8 bytes above 0x7F pass; as a signed char they would
  // be negative and count as control bytes.
  for (unsigned char c : path)
    if (c < 0x20 || c == 0x7F || c == '\\') return Refusal::Malformed;
  std::size_t start = 0;
  while (start <= path.size()) {
    std::size_t end = path.find('/', start);
    if (end == std::string::npos) end = path.size();
    std::string segment = path.substr(start, end - start);
    // Must come before the dot-file test, which would also catch these two and report them as
    // Hidden.
    if (segment == "." || segment == "..") return Refusal::Malformed;
    if (!segment.empty() && segment[0] == '.') return Refusal::Hidden;
    if (!segment.empty()) out.push_back(std::move(segment));
    start = end + 1;
  }
  return Refusal::None;
}

// Compares whole path components, so /srv/web2 is not inside /srv/web as it would be by a text
// prefix. Both paths must already be canonical, since links and ".." are not resolved here.
bool Inside(const fs::path& root, const fs::path& p) {
  auto r = root.begin(), q = p.begin();
  for (; r != root.end(); ++r, ++q)
    if (q == p.end() || *q != *r) return false;
  return true;
}

// The real file for `p` when it resolves (through any links) to a regular file inside `root`.
std::optional<fs::path> Resolve(const fs::path& root, const fs::path& p, bool* isDirectory = nullptr) {
  std::error_code ec;
  // canonical fails for a path that does not exist, and the place it returns is checked instead of
  // the one asked for, so a link leading out of the root is refused.
  fs::path real = fs::canonical(p, ec);
  if (ec || !Inside(root, real)) return std::nullopt;
  auto status = fs::status(real, ec);
  if (ec) return std::nullopt;
  if (fs::is_directory(status)) {
    // Reported only for a folder inside the root; Serve uses it to send the browser to the address
    // with a slash.
    if (isDirectory) *isDirectory = true;
    return std::nullopt;
  }
  if (!fs::is_regular_file(status)) return std::nullopt;
  return real;
}

std::string_view Trim(std::string_view s) {
  while (!s.empty() && std::isspace(static_cast<unsigned char>(s.front()))) s.remove_prefix(1);
  while (!s.empty() && std::isspace(static_cast<unsigned char>(s.back()))) s.remove_suffix(1);
  return s;
}

std::string Lower(std::string_view s) {
  std::string out(s);
  for (auto& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return out;
}

// The items of a comma-separated header, trimmed; stops early when `f` returns true.
template <class F>
bool AnyItem(std::string_view header, F f) {
  // Empty items between commas are passed to `f` too.
  std::size_t start = 0;
  while (start < header.size()) {
    std::size_t end = header.find(',', start);
    if (end == std::string_view::npos) end = header.size();
    if (f(Trim(header.substr(start, end - start)))) return true;
    start = end + 1;
  }
  return false;
}

// The quality the browser gives `coding` in Accept-Encoding (0 when not acceptable).
double Quality(std::string_view header, std::string_view coding) {
  // -1 means not listed, which differs from a listed quality of 0. For "gzip;q=0, *" gzip gets 0
  // although the star allows everything else, while br gets 1 from the star.
  double star = -1, named = -1;
  AnyItem(header, [&](std::string_view item) {
    auto semi = item.find(';');
    std::string name = Lower(Trim(item.substr(0, semi)));
    double q = 1;
    if (semi != std::string_view::npos) {
      std::string params = Lower(Trim(item.substr(semi + 1)));
      if (params.starts_with("q=")) {
        try {
          q = std::stod(params.substr(2));
        } catch (...) {
          // A quality that is no number counts as 0, so that coding is not chosen.
          q = 0;
        }
      }
    }
    if (name == coding) named = q;
    if (name == "*") star = q;
    // Never stops early: the coding's own entry may come after the star and takes precedence over
    // it.
    return false;
  });
  if (named >= 0) return named;
  return star >= 0 ? star : 0;
}

// Whether one of the If-None-Match entity tags is `etag` (weak comparison, as for GET).
bool Matches(std::string_view header, const std::string& etag) {
  return AnyItem(header, [&](std::string_view tag) {
    // Serve makes its tags without "W/", so dropping it from the browser's tag is enough for the
    // weak comparison.
    if (tag.starts_with("W/")) tag.remove_prefix(2);
    return tag == "*" || tag == etag;
  });
}

std::optional<std::string> ReadAll(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  if (!in) return std::nullopt;
  std::ostringstream bytes;
  bytes << in.rdbuf();
  // The input stream is tested, not `bytes`: copying an empty file sets the fail bit on `bytes`,
  // yet an empty file is a valid result.
  if (in.bad()) return std::nullopt;
  return std::move(bytes).str();
}

}  // namespace

WebGameFiles::WebGameFiles(std::string root) : root_(std::move(root)) {
  // A missing folder is only logged. Serve looks for it again on each request, so it can appear
  // later without a restart.
  std::error_code ec;
  if (root_.empty())
    platform::Log::Warning("Web game: web_root is not set; /play/ answers 404");
  else if (!fs::is_directory(root_, ec))
    platform::Log::Warning("Web game: no folder " + root_ +
                           " (build it with scripts/web-build.sh, or set web_root); /play/ answers 404 until it exists");
  else
    platform::Log::Info("Web game: serving " + root_ + " under /play/");
}

bool WebGameFiles::Handles(std::string_view path) {
  // The prefix must end the path or be followed by a slash, so a longer name that merely begins
  // with it is not taken.
  return path == kPrefix || (path.starts_with(kPrefix) && path.size() > kPrefix.size() && path[kPrefix.size()] == '/');
}

std::string WebGameFiles::ContentType(std::string_view name) {
  // The array size must match the rows: spare entries would be empty, and a name ending in a dot
  // would match them and get an empty type.
  static constexpr std::array<std::pair<std::string_view, std::string_view>, 24> kTypes{{
      {"html", "text/html; charset=utf-8"},
      {"js", "text/javascript; charset=utf-8"},
      {"mjs", "text/javascript; charset=utf-8"},
      {"wasm", "application/wasm"},
      {"data", "application/octet-stream"},
      {"webmanifest", "application/manifest+json"},
      {"json", "application/json"},
      {"map", "application/json"},
      {"css", "text/css; charset=utf-8"},
      {"txt", "text/plain; charset=utf-8"},
      {"png", "image/png"},
      {"svg", "image/svg+xml"},
      {"ico", "image/x-icon"},
      {"jpg", "image/jpeg"},
      {"jpeg", "image/jpeg"},
      {"webp", "image/webp"},
      {"ttf", "font/ttf"},
      {"otf", "font/otf"},
      {"ttc", "font/collection"},
      {"woff", "font/woff"},
      {"woff2", "font/woff2"},
      {"ogg", "audio/ogg"},
      {"wav", "audio/wav"},
      {"mp3", "audio/mpeg"},
  }};
  auto dot = name.rfind('.');
  if (dot == std::string_view::npos) return "application/octet-stream";
  std::string ext = Lower(name.substr(dot + 1));
  for (const auto& [e, type] : kTypes)
    if (ext == e) return std::string(type);
  return "application/octet-stream";
}

bool WebGameFiles::IsContentHashed(std::string_view name) {
  // name.HASH.ext: a middle part of 8 to 64 lower-case hex digits.
  auto first = name.find('.');
  auto last = name.rfind('.');
  // With a single dot there is no middle part: "app.js" and "app.0123abcd" are both not hashed.
  if (first == std::string_view::npos || first == last) return false;
  std::string_view middle = name.substr(first + 1, last - first - 1);
  // Each dot-separated part of the middle is tried, so "game.0123abcd.wasm.map" counts as hashed.
  // Decimal digits alone pass as well ("a.12345678.txt"), and such a file is then cached for a
  // year.
  for (std::size_t start = 0; start <= middle.size();) {
    std::size_t end = middle.find('.', start);
    if (end == std::string_view::npos) end = middle.size();
    std::string_view part = middle.substr(start, end - start);
    if (part.size() >= 8 && part.size() <= 64 &&
        std::all_of(part.begin(), part.end(), [](char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'); }))
      return true;
    start = end + 1;
  }
  return false;
}

HttpResponse WebGameFiles::Serve(const HttpRequest& request) const {
  if (request.method != "GET" && request.method != "HEAD") {
    HttpResponse r = Plain(405, "only GET and HEAD", "wrong-method");
    r.headers.emplace_back("Allow", "GET, HEAD");
    return r;
  }
  std::string query = request.query.empty() ? std::string() : "?" + request.query;
  // Without the final slash the browser would resolve the page's relative links one level too
  // high. The query is carried along.
  if (request.path == kPrefix) return Redirect(std::string(kPrefix) + "/" + query);

  // Relies on Handles having accepted the path: the prefix and its slash are skipped unchecked,
  // and substr throws on a shorter path.
  auto decoded = DecodePath(std::string_view(request.path).substr(kPrefix.size() + 1));
  std::vector<std::string> segments;
  Refusal refusal = decoded ? Segments(*decoded, segments) : Refusal::Malformed;
  if (refusal == Refusal::Malformed) return Plain(400, "bad path", "bad-path");
  if (refusal == Refusal::Hidden) return Plain(404, "not found", "not-found");

  std::error_code ec;
  // Resolved on each request, so a folder replaced while the server runs is picked up. Inside
  // needs this link-free form of the root.
  fs::path root = root_.empty() ? fs::path() : fs::canonical(root_, ec);
  if (root_.empty() || ec || !fs::is_directory(root, ec)) return Plain(404, "the web game is not installed", "no-web-game");

  fs::path wanted = root;
  for (const auto& s : segments) wanted /= s;
  // Segments drops the empty part after a final slash, so the raw path has to be asked.
  bool wantsIndex = segments.empty() || request.path.ends_with('/');
  if (wantsIndex) wanted /= "index.html";
  bool isDirectory = false;
  auto file = Resolve(root, wanted, &isDirectory);
  if (!file) {
    // The undecoded request path is sent back, as a Location must stay encoded. When index.html
    // was already wanted, a redirect would only add slashes, so that case is a 404.
    if (isDirectory && !wantsIndex) return Redirect(request.path + "/" + query);
    return Plain(404, "not found", "not-found");
  }

  // Type and caching follow the name asked for, not a link's target or the compressed copy, whose
  // ".br" ending has no type of its own.
  std::string name = wanted.filename().string();
  // The precompressed copy the browser likes best (brotli before gzip when it likes both).
  struct Variant {
    const char* coding;
    const char* suffix;
  };
  fs::path chosen = *file;
  std::string coding;
  double best = 0;
  for (Variant v : {Variant{"br", ".br"}, Variant{"gzip", ".gz"}}) {
    double q = Quality(request.acceptEncoding, v.coding);
    // Starting from 0 leaves out codings the browser refuses, and a tie keeps the earlier one. For
    // "gzip, br;q=0.5" br sets 0.5 and gzip then wins with 1.
    if (q <= best) continue;
    fs::path candidate = wanted;
    candidate += v.suffix;
    // The copy goes through the same check as the file itself. When it is missing, `best` stays as
    // it was, so the next coding still has its chance.
    if (auto real = Resolve(root, candidate)) {
      chosen = *real;
      coding = v.coding;
      best = q;
    }
  }

  struct stat st {};
  if (::stat(chosen.c_str(), &st) != 0) return Plain(404, "not found", "not-found");
  char tag[64];
  // Size and modification time in nanoseconds, both in hex, so a rewritten file gets a new tag
  // without its contents being read. The coding is added because the compressed and plain forms
  // are different bytes: 4096 bytes of brotli give a tag beginning "1000- and ending -br".
  std::snprintf(tag, sizeof tag, "\"%llx-%llx%s%s\"", static_cast<unsigned long long>(st.st_size),
                static_cast<unsigned long long>(st.st_mtim.tv_sec) * 1000000000ull +
                    static_cast<unsigned long long>(st.st_mtim.tv_nsec),
                coding.empty() ? "" : "-", coding.c_str());
  std::string etag = tag;

  HttpResponse r{200, ContentType(name), std::string(), "ok"};
  r.anonymous = true;  // the game's own files: nothing of the child's device is logged
  // Vary tells caches between here and the browser to keep one copy for each Accept-Encoding;
  // otherwise a brotli body could reach a browser that cannot read it.
  r.headers = {{"Cache-Control", IsContentHashed(name) ? kHashedCache : kRevalidate},
               {"ETag", etag},
               {"Vary", "Accept-Encoding"},
               {"X-Content-Type-Options", "nosniff"}};
  if (!coding.empty()) r.headers.emplace_back("Content-Encoding", coding);
  // Answered before the file is read, with the same headers and an empty body.
  if (!request.ifNoneMatch.empty() && Matches(request.ifNoneMatch, etag)) {
    r.status = 304;
    r.outcome = "not-modified";
    return r;
  }
  auto bytes = ReadAll(chosen);
  if (!bytes) {
    platform::Log::Warning("Web game: cannot read " + chosen.string());
    return Plain(500, "cannot read the file", "read-error");
  }
  r.body = std::move(*bytes);
  return r;
}

}  // namespace kelvora::server
