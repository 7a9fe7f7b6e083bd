// SPDX-License-Identifier: GPL-3.0-or-later
#include "server/AdServing.h"

#include <filesystem>
#include <fstream>
#include <sstream>


#include "online/protocol/Form.h"
#include "online/protocol/AdServeReply.h"
#include "online/protocol/Paths.h"
#include "platform/base/Log.h"

namespace kelvora::server {

using platform::Log;

namespace {

// Serves the server's own banners and interstitials from memory, one per request in rotation. Load
// reads the picture files of a folder at start and fills three maps that belong together: bytes by
// file name, names by format, and a turn counter by format. Serve picks the next name for the
// asked format and answers with its address; FindPicture hands out the bytes kept under that name.
// After Load only the atomic counters change, so requests on several threads need no lock.
constexpr const char* kFormats[] = {"banner", "interstitial"};

// Tags go to the log as they came, but short and printable.
std::string Tag(const std::string& value) {
  // Cut to 64 bytes, with spaces, control bytes and non-ASCII bytes turned into "?", so a value
  // stays one word on its log line: "a b" becomes "a?b".
  std::string out;
  for (unsigned char c : value.substr(0, 64)) out += (c >= 0x20 && c < 0x7f && c != ' ') ? static_cast<char>(c) : '?';
  return out.empty() ? "-" : out;
}

}  // namespace

std::unique_ptr<AdServing> AdServing::Load(const std::string& folder) {
  auto serving = std::make_unique<AdServing>();
  std::error_code ec;
  if (folder.empty() || !std::filesystem::is_directory(folder, ec)) {
    Log::Warning("Ads: no network creatives in " + (folder.empty() ? std::string("(none set)") : folder));
    return serving;
  }
  std::vector<std::filesystem::path> files;
  for (const auto& entry : std::filesystem::directory_iterator(folder, ec))
    if (entry.is_regular_file()) files.push_back(entry.path());
  // Directory order is unspecified; sorting keeps the rotation order the same from one start to
  // the next.
  std::sort(files.begin(), files.end());
  for (const auto& path : files) {
    const std::string name = path.filename().string();
    if (!AdsCatalog::IsPlainPictureName(name)) continue;
    std::string format;
    // The dash is part of the match: "banner-1.svg" is a banner, "banner1.svg" has no format and
    // is skipped.
    for (const char* f : kFormats)
      if (name.rfind(std::string(f) + "-", 0) == 0) format = f;
    if (format.empty()) continue;
    std::ifstream in(path, std::ios::binary);
    std::stringstream bytes;
    bytes << in.rdbuf();
    if (!in && !in.eof()) {
      Log::Warning("Ads: cannot read " + path.string());
      continue;
    }
    const bool svg = path.extension() == ".svg";
    serving->pictures_[name] = {svg ? "image/svg+xml" : "image/png", bytes.str()};
    serving->byFormat_[format].push_back(name);
    // Made along with the format's first name, so next_.at in Serve finds a counter for any format
    // in byFormat_.
    if (!serving->next_.count(format)) serving->next_[format] = std::make_unique<std::atomic<unsigned>>(0);
  }
  Log::Info("Ads: " + std::to_string(serving->Count("banner")) + " banners and " +
            std::to_string(serving->Count("interstitial")) + " interstitials from " + folder);
  return serving;
}

std::size_t AdServing::Count(const std::string& format) const {
  auto it = byFormat_.find(format);
  return it == byFormat_.end() ? 0 : it->second.size();
}

const AdsCatalog::Picture* AdServing::FindPicture(const std::string& name) const {
  auto it = pictures_.find(name);
  return it == pictures_.end() ? nullptr : &it->second;
}

HttpResponse AdServing::Serve(const HttpRequest& request) const {
  HttpResponse bad = HttpResponse::Json(400, R"({"result":"no"})", "bad-form");
  if (request.method != "POST") return HttpResponse::Json(405, R"({"result":"no"})", "wrong-method");
  auto form = protocol::Form::Decode(request.body);
  if (!form) return bad;
  const std::string format = form->Get("format");
  const std::string unit = form->Get("unit");
  Log::Info("Ads: " + Tag(format) + " request for unit " + Tag(unit) + ", child_directed=" +
            Tag(form->Get("child_directed")) + ", rdp=" + Tag(form->Get("rdp")));
  auto it = byFormat_.find(format);
  if (it == byFormat_.end() || it->second.empty()) return HttpResponse::Json(404, R"({"result":"no"})", "no-fill");
  // Each caller gets its own turn: with 3 banners, turns 0, 1, 2, 3 pick indexes 0, 1, 2, 0.
  // Relaxed order is enough, as the counter guards no other data.
  const unsigned turn = next_.at(format)->fetch_add(1, std::memory_order_relaxed);
  const std::string& name = it->second[turn % it->second.size()];
  return HttpResponse::Json(200, protocol::AdServeReply::Ok(format, std::string(protocol::path::kAdPictures) + name).ToJson(), "ok");
}

}  // namespace kelvora::server
