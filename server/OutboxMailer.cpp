// SPDX-License-Identifier: GPL-3.0-or-later
#include "server/OutboxMailer.h"

#include <sys/stat.h>

#include <chrono>
#include <cstdio>
#include <filesystem>

#include "platform/base/Log.h"

namespace kelvora::server {

using platform::Log;

// Stores each mail under a temporary name and renames it once it is completely written, so a
// reader does not meet a partial .eml file. Sweep removes files by age, once from the constructor
// and then whenever it is called. Send takes no lock: the atomic sequence_ gives each call its own
// file name.
OutboxMailer::OutboxMailer(std::string folder, std::chrono::seconds codeLife)
    : folder_(std::move(folder)), codeLife_(codeLife) {
  std::error_code ec;
  std::filesystem::create_directories(folder_, ec);
  if (!ec) std::filesystem::permissions(folder_, std::filesystem::perms::owner_all, ec);
  if (ec) Log::Error("Mail: cannot create the outbox folder " + folder_ + ": " + ec.message());
  // Starting at the current time in milliseconds keeps new names clear of mails left by an earlier
  // run, since numbers then grow by only one per mail.
  sequence_ = std::chrono::duration_cast<std::chrono::milliseconds>(
                  std::chrono::system_clock::now().time_since_epoch())
                  .count();
  Sweep();
}

void OutboxMailer::Sweep() {
  std::lock_guard lock(sweepMutex_);
  namespace fs = std::filesystem;
  std::error_code ec;
  const auto now = fs::file_time_type::clock::now();
  std::size_t deleted = 0;
  for (fs::directory_iterator it(folder_, ec), end; !ec && it != end; it.increment(ec)) {
    const auto& path = it->path();
    if (path.extension() != ".eml" && path.extension() != ".tmp") continue;
    std::error_code timeError;
    auto written = fs::last_write_time(path, timeError);
    // With its own error code, one unreadable file is skipped without ending the loop.
    if (!timeError && now - written >= codeLife_ && fs::remove(path, timeError)) ++deleted;
  }
  if (deleted > 0) Log::Info("Mail: deleted " + std::to_string(deleted) + " outbox mails whose codes have expired");
}

// Slashes become underscores, so an address cannot point outside the folder: `a/b@c` gives
// `a_b@c`. Addresses that end up alike still get different files through the sequence number.
std::string OutboxMailer::SafeName(const std::string& address) {
  std::string out;
  for (unsigned char c : address) {
    bool safe = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '@' ||
                c == '.' || c == '-' || c == '_' || c == '+';
    out += safe ? static_cast<char>(c) : '_';
  }
  if (out.size() > 100) out.resize(100);
  return out;
}

bool OutboxMailer::Send(const CodeMail& mail) {
  std::string path = folder_ + "/" + std::to_string(++sequence_) + "-" + SafeName(mail.to) + ".eml";
  std::string tmp = path + ".tmp";
  // Readable by its owner only: it holds a live code.
  mode_t old = umask(077);
  std::FILE* f = std::fopen(tmp.c_str(), "wb");
  umask(old);
  if (!f) {
    writeFailures_.Error("Mail: cannot write into the outbox folder " + folder_);
    return false;
  }
  std::string text = "To: " + mail.to + "\r\nSubject: " + mail.Subject() + "\r\n\r\n" + mail.Body();
  bool ok = std::fwrite(text.data(), 1, text.size(), f) == text.size();
  // fclose writes out buffered data, so a full disk may show up only here. It stands before `&&
  // ok` so that the file is closed even after a failed fwrite.
  ok = std::fclose(f) == 0 && ok;
  std::error_code ec;
  if (ok) std::filesystem::rename(tmp, path, ec);
  if (!ok || ec) {
    std::filesystem::remove(tmp, ec);  // no half-written mail left behind
    writeFailures_.Error("Mail: cannot write into the outbox folder " + folder_);
    return false;
  }
  // The file name holds the address: the line names the folder only.
  Log::Info("Mail: no relay set, a code mail was written into the outbox folder " + folder_);
  return true;
}

}  // namespace kelvora::server
