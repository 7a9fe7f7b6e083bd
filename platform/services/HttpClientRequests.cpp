// SPDX-License-Identifier: GPL-3.0-or-later
// The parts of HttpClient that do not depend on how a request travels: the calls that start
// one, the form encoding, cancelling, and Poll's running of the replies' handlers. HttpClient.cpp carries requests on
// curl, HttpClientWeb.cpp on the browser's own.
#include "platform/services/HttpClient.h"

#include <exception>

#include "platform/base/FormEncoding.h"
#include "platform/base/Log.h"

namespace kelvora::platform {

HttpClient& HttpClient::Shared() {
  static HttpClient client;
  return client;
}

std::string HttpClient::EncodeForm(const FormFields& fields) {
  std::string body;
  for (const auto& [name, value] : fields) {
    if (!body.empty()) body += '&';
    AppendFormEncoded(body, name);
    body += '=';
    AppendFormEncoded(body, value);
  }
  return body;
}

HttpRequestId HttpClient::Get(std::string_view url, const HttpOptions& options, HttpCallback callback) {
  return Start(url, nullptr, options.maxBodyBytes ? options.maxBodyBytes : kMaxBody, options,
               std::move(callback));
}

HttpRequestId HttpClient::PostForm(std::string_view url, const FormFields& fields, const HttpOptions& options,
                                   HttpCallback callback) {
  std::string body = EncodeForm(fields);
  return Start(url, &body, options.maxBodyBytes ? options.maxBodyBytes : kMaxBody, options,
               std::move(callback));
}

HttpRequestId HttpClient::Download(std::string_view url, const HttpOptions& options, HttpCallback callback) {
  return Start(url, nullptr, options.maxBodyBytes ? options.maxBodyBytes : kMaxDownload, options,
               std::move(callback));
}

void HttpClient::Describe(RequestState& r, std::string_view url, const std::string* postBody, std::size_t maxBody,
                          const HttpOptions& options, HttpCallback callback) {
  r.id = nextId_++;
  r.callback = std::move(callback);
  r.maxBody = maxBody;
  r.url = std::string(url);
  r.timeoutSeconds = options.timeoutSeconds;
  if (postBody) {
    r.post = true;
    r.postBody = *postBody;
  }
}

std::size_t HttpClient::Pending() const { return requests_.size(); }

void HttpClient::RunCallback(const HttpCallback& callback, const HttpResult& result) {
  // A handler that fails is its own fault: it is told, and the other replies still arrive.
  try {
    callback(result);
  } catch (const std::exception& e) {
    Log::Error(std::string("HttpClient: a reply's handler failed: ") + e.what());
  } catch (...) {
    Log::Error("HttpClient: a reply's handler failed");
  }
}

bool HttpClient::Cancel(HttpRequestId id) {
  if (dispatching_) {
    for (auto& r : *dispatching_)
      if (r && r->id == id && r->callback) {
        r->callback = nullptr;
        return true;
      }
  }
  auto it = requests_.find(id);
  if (it == requests_.end()) return false;
  Release(*it->second);
  requests_.erase(it);
  return true;
}

void HttpClient::Poll() {
  if (polling_) return;
  polling_ = true;
  // Cleared however this ends, so that one bad moment never stops every later request.
  struct PollingFlag {
    HttpClient& client;
    ~PollingFlag() {
      client.dispatching_ = nullptr;
      client.polling_ = false;
    }
  } flag{*this};
  Advance();
  // Finished requests leave the map before any callback runs, so callbacks see a settled client.
  std::vector<std::unique_ptr<RequestState>> finished;
  for (auto it = requests_.begin(); it != requests_.end();) {
    if (it->second->result) {
      Release(*it->second);
      finished.push_back(std::move(it->second));
      it = requests_.erase(it);
    } else {
      ++it;
    }
  }
  dispatching_ = &finished;
  for (auto& r : finished) {
    HttpCallback callback = std::move(r->callback);
    r->callback = nullptr;
    if (callback) RunCallback(callback, *r->result);
  }
}

}  // namespace kelvora::platform
