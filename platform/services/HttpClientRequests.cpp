// SPDX-License-Identifier: GPL-3.0-or-later
// The parts of HttpClient that do not depend on how a request travels: the calls that start
// one, the form encoding and the running of a reply's handler. HttpClient.cpp carries requests on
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

}  // namespace kelvora::platform
