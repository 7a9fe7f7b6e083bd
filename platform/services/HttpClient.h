// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// HTTP(S) requests on libcurl's multi interface without threads: the frame loop calls Poll() once
// per frame, which moves every transfer on without blocking and runs the callbacks of finished
// ones, so callbacks always run on the polling (main) thread and may touch game state.
// Only http and https are spoken (redirects too), certificates are always verified, and each
// reply body is bounded in size. A POST is sent once, on a fresh connection, and never resent by
// the client itself. A callback that throws is logged and the client carries on.
// libcurl is not linked: it is loaded on a thread of its own when the first client is made, and
// requests started before it is ready wait in the queue. When it cannot be loaded (logged once)
// every request ends with a failure result.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/base/RuntimeLibraries.h"

namespace kelvora::platform {

struct HttpOptions {
  /// Whole-transfer limit in seconds; nullopt, 0 or less: none (the transfer may wait forever).
  std::optional<int> timeoutSeconds;
  /// Largest reply body accepted, in bytes; 0: the call's default (kMaxBody or kMaxDownload).
  std::size_t maxBodyBytes = 0;
};

struct HttpResult {
  /// The reply's HTTP status; 0 when no complete reply came (network failure, time-out, too large).
  int status = 0;
  /// The reply body as received (bytes; a picture for Download).
  std::string body;
  /// Empty on success; the transport's description on failure, "HTTP status N" for N >= 400.
  std::string error;
  /// A complete reply with a status below 400.
  bool Succeeded() const { return status > 0 && status < 400 && error.empty(); }
};

using HttpCallback = std::function<void(const HttpResult&)>;
/// Form fields in the order they are sent.
using FormFields = std::vector<std::pair<std::string, std::string>>;
/// Identifies a request for Cancel; 0 is never used.
using HttpRequestId = std::uint64_t;

class HttpClient {
public:
  static constexpr std::size_t kMaxBody = 4u << 20;
  static constexpr std::size_t kMaxDownload = 16u << 20;

  /// The name the curl library is loaded by.
  static constexpr std::string_view kCurlLibrary = RuntimeLibrarySoname(RuntimeLibrary::Curl);

  HttpClient();
  /// A client on the curl library of that name (tests give one that does not exist).
  explicit HttpClient(std::string_view curlLibrary);
  /// Abandons every transfer; no callback runs.
  ~HttpClient();
  HttpClient(const HttpClient&) = delete;
  HttpClient& operator=(const HttpClient&) = delete;

  /// The client the game's frame loop polls.
  static HttpClient& Shared();

  /// Starts a GET. The callback runs exactly once, inside a later Poll(), unless cancelled.
  HttpRequestId Get(std::string_view url, const HttpOptions& options, HttpCallback callback);
  /// Starts a POST of `fields` as application/x-www-form-urlencoded, in their order.
  HttpRequestId PostForm(std::string_view url, const FormFields& fields, const HttpOptions& options,
                         HttpCallback callback);
  /// A GET for a picture or other bytes, bounded by kMaxDownload unless the options say less.
  HttpRequestId Download(std::string_view url, const HttpOptions& options, HttpCallback callback);

  /// Stops a request; its callback will not run. False when it had already finished.
  bool Cancel(HttpRequestId id);
  /// Moves transfers on and runs the callbacks of finished ones. Never blocks. A callback may
  /// start or cancel requests, but must not destroy this client.
  void Poll();
  /// Requests started and neither finished nor cancelled.
  std::size_t Pending() const;

  /// "name=value&..." with each name and value percent-encoded (space as "+").
  static std::string EncodeForm(const FormFields& fields);

private:
  /// What a request is, however it travels: the queue, Cancel and Poll's dispatch see only this.
  struct RequestState {
    HttpRequestId id = 0;
    HttpCallback callback;
    std::string url;
    std::optional<int> timeoutSeconds;
    bool post = false;
    std::string postBody;
    std::size_t maxBody = 0;
    std::optional<HttpResult> result;  // set once finished
    virtual ~RequestState() = default;
  };
  /// The transport's request (HttpClient.cpp: curl's; HttpClientWeb.cpp: the browser's).
  struct Request;
  struct Curl;
  class Loader;
  HttpRequestId Start(std::string_view url, const std::string* postBody, std::size_t maxBody,
                      const HttpOptions& options, HttpCallback callback);
  /// Gives a new request its id and what it asks for (the part of Start every transport shares).
  void Describe(RequestState& r, std::string_view url, const std::string* postBody, std::size_t maxBody,
                const HttpOptions& options, HttpCallback callback);
  /// Takes the loaded library once the loader is done, and starts or fails the waiting requests.
  void CheckLoaded();
  /// Hands a request to curl; on failure sets its result.
  void Begin(Request& r);
  /// Moves the transfers on, setting the result of each one that has ended.
  void Advance();
  /// Takes a request out of the transport before it is dropped (finished or cancelled).
  void Release(RequestState& r);
  static void RunCallback(const HttpCallback& callback, const HttpResult& result);

  Loader* loader_ = nullptr;
  const Curl* curl_ = nullptr;  // set once loaded
  std::string unavailable_;     // why no request can run; empty while loading or once loaded
  void* multi_ = nullptr;
  HttpRequestId nextId_ = 1;
  std::map<HttpRequestId, std::unique_ptr<RequestState>> requests_;
  std::vector<std::unique_ptr<RequestState>>* dispatching_ = nullptr;
  bool polling_ = false;
};

}  // namespace kelvora::platform
