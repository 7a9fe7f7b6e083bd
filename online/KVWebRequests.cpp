// SPDX-License-Identifier: GPL-3.0-or-later
#include "online/KVWebRequests.h"

#include <memory>
#include <optional>
#include <utility>

namespace kelvora {
namespace {

using platform::HttpClient;
using platform::HttpRequestId;
using platform::HttpResult;

// Lives in the routine's frame: if the routine is destroyed while the transfer runs (its component
// went away), the transfer is cancelled so its reply is never delivered.
class TransferGuard {
public:
  TransferGuard() = default;
  TransferGuard(const TransferGuard&) = delete;
  TransferGuard& operator=(const TransferGuard&) = delete;
  ~TransferGuard() {
    if (id_ != 0) HttpClient::Shared().Cancel(id_);
  }
  void Watch(HttpRequestId id) { id_ = id; }
  void Finished() { id_ = 0; }

private:
  HttpRequestId id_ = 0;
};

platform::Routine Transfer(KVWebRequests::Request::Method method, std::string url, int timeOut,
                           platform::FormFields form, ProcessSuccessCallback successCallback,
                           ProcessErrorCallback errorCallback) {
  KVWebRequests::Request request;
  request.method = method;
  request.url = std::move(url);
  request.form = std::move(form);
  if (timeOut > 0) request.options.timeoutSeconds = timeOut;
  co_await KVWebRequests::C_ProcessRequest(std::move(request), std::move(successCallback),
                                           std::move(errorCallback));
}

}  // namespace

platform::Routine KVWebRequests::C_Get(std::string url, ProcessSuccessCallback successCallback,
                                       ProcessErrorCallback errorCallback, int timeOut) {
  return Transfer(Request::Method::Get, std::move(url), timeOut, {}, std::move(successCallback),
                  std::move(errorCallback));
}

platform::Routine KVWebRequests::C_Post(std::string url, protocol::Form form, ProcessSuccessCallback successCallback,
                                        ProcessErrorCallback errorCallback, int timeOut) {
  return Transfer(Request::Method::Post, std::move(url), timeOut, form.Fields(), std::move(successCallback),
                  std::move(errorCallback));
}

platform::Routine KVWebRequests::C_ProcessRequest(Request request, ProcessSuccessCallback successCallback,
                                                  ProcessErrorCallback errorCallback) {
  // Shared with the client's callback, which may only outlive this frame if cancelling failed.
  // No server set (an empty base address leaves a bare path): nothing is sent, the caller hears
  // at once that there is no reply.
  if (!request.url.starts_with("http://") && !request.url.starts_with("https://")) {
    if (errorCallback) errorCallback(0, "no server is set up for " + request.url);
    co_return;
  }
  auto outcome = std::make_shared<std::optional<HttpResult>>();
  auto keep = [outcome](const HttpResult& result) { *outcome = result; };
  TransferGuard guard;
  HttpClient& client = HttpClient::Shared();
  guard.Watch(request.method == Request::Method::Post ? client.PostForm(request.url, request.form, request.options, keep)
                                                      : client.Get(request.url, request.options, keep));
  // A named awaiter: GCC 12 destroys a temporary awaiter in a co_await twice, which frees a
  // condition that owns heap state (this one holds a shared_ptr) a second time.
  platform::WaitUntil replied{[outcome] { return outcome->has_value(); }};
  co_await replied;
  guard.Finished();

  const HttpResult& result = **outcome;
  if (!result.Succeeded()) {  // no reply, or a status of 400 or more
    if (errorCallback) errorCallback(static_cast<std::int32_t>(result.status), result.error);
  } else if (successCallback) {
    successCallback(result.body);
  }
}

}  // namespace kelvora
