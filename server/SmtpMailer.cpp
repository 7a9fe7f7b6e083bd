// SPDX-License-Identifier: GPL-3.0-or-later
#include "server/SmtpMailer.h"

#include <curl/curl.h>

#include <chrono>
#include <cstring>
#include <ctime>

#include "platform/base/Base64.h"
#include "platform/base/Log.h"
#include "server/LogThrottle.h"

namespace kelvora::server {

using platform::Log;

namespace {

// Read position in a message the caller owns; the text must stay alive and unchanged until the
// transfer ends.
struct Reader {
  const std::string* text;
  std::size_t offset = 0;
};

// libcurl calls this repeatedly until it returns 0, which ends the message. With 100 bytes of text
// and a 64-byte buffer the calls return 64, 36 and then 0.
std::size_t ReadChunk(char* buffer, std::size_t size, std::size_t count, void* user) {
  auto* r = static_cast<Reader*>(user);
  std::size_t n = std::min(size * count, r->text->size() - r->offset);
  std::memcpy(buffer, r->text->data() + r->offset, n);
  r->offset += n;
  return n;
}

// Base64 keeps the header line plain ASCII, whatever characters or line breaks the text holds.
std::string EncodedWord(const std::string& text) { return "=?UTF-8?B?" + platform::Base64::Encode(text) + "?="; }

}  // namespace

SmtpMailer::SmtpMailer(std::string url, std::string user, std::string password, std::string from)
    : url_(std::move(url)), user_(std::move(user)), password_(std::move(password)), from_(std::move(from)) {}

std::string SmtpMailer::Message(const CodeMail& mail) const {
  char date[64];
  std::time_t now = std::time(nullptr);
  std::tm tm{};
  // UTC, to match the fixed +0000 in the format below; the _r form fills a local struct instead of
  // a shared one.
  gmtime_r(&now, &tm);
  std::strftime(date, sizeof date, "%a, %d %b %Y %H:%M:%S +0000", &tm);
  // The address was checked for CR, LF and other header-breaking characters before it got here.
  return std::string("Date: ") + date + "\r\nFrom: " + from_ + "\r\nTo: " + mail.to +
         "\r\nSubject: " + EncodedWord(mail.Subject()) +
         "\r\nMIME-Version: 1.0\r\nContent-Type: text/plain; charset=UTF-8\r\nContent-Transfer-Encoding: 8bit\r\n\r\n" +
         mail.Body();
}

bool SmtpMailer::Send(const CodeMail& mail) {
  CURL* curl = curl_easy_init();
  if (!curl) return false;
  std::string message = Message(mail);
  Reader reader{&message};
  // Envelope recipient, separate from the To header. libcurl does not copy this list, so it is
  // freed only after the transfer.
  curl_slist* recipients = curl_slist_append(nullptr, ("<" + mail.to + ">").c_str());
  std::string from = "<" + from_ + ">";
  curl_easy_setopt(curl, CURLOPT_URL, url_.c_str());
  // Credentials never travel in the clear: with them, TLS is a must (smtps:// from the start,
  // smtp:// through STARTTLS, and a relay that does not offer it gets nothing).
  curl_easy_setopt(curl, CURLOPT_USE_SSL, static_cast<long>(user_.empty() && password_.empty() ? CURLUSESSL_TRY : CURLUSESSL_ALL));
  // A password without a user name is not sent, though it still makes TLS mandatory above.
  if (!user_.empty()) {
    curl_easy_setopt(curl, CURLOPT_USERNAME, user_.c_str());
    curl_easy_setopt(curl, CURLOPT_PASSWORD, password_.c_str());
  }
  curl_easy_setopt(curl, CURLOPT_MAIL_FROM, from.c_str());
  curl_easy_setopt(curl, CURLOPT_MAIL_RCPT, recipients);
  curl_easy_setopt(curl, CURLOPT_READFUNCTION, ReadChunk);
  curl_easy_setopt(curl, CURLOPT_READDATA, &reader);
  // Upload mode makes libcurl send a mail, drawing its text from ReadChunk.
  curl_easy_setopt(curl, CURLOPT_UPLOAD, 1L);
  curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT, 5L);
  // Bounds the whole blocking call, the 5 seconds for connecting included.
  curl_easy_setopt(curl, CURLOPT_TIMEOUT, 10L);
  // Keeps libcurl from using signals for timeouts, which is unsafe with several threads.
  curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
  CURLcode rc = curl_easy_perform(curl);
  curl_slist_free_all(recipients);
  curl_easy_cleanup(curl);
  if (rc != CURLE_OK) {
    // Static, so all mailers share one throttle.
    static LogThrottle failures;
    failures.Error(std::string("Mail: the relay did not take a code mail: ") + curl_easy_strerror(rc));
    return false;
  }
  // Success means the relay accepted the mail, not that it was delivered.
  Log::Info("Mail: code mail handed to the relay");
  return true;
}

}  // namespace kelvora::server
