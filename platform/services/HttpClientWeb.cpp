// SPDX-License-Identifier: GPL-3.0-or-later
// The browser's HTTP client: the same queue, callbacks, time-outs and failures as the curl
// client (HttpClient.cpp), on the browser's own requests (emscripten_fetch, an XMLHttpRequest).
// The browser runs the transfers; their ends are noted as they come and reported from Poll, on
// the main thread, like curl's. The page's origin needs no cross-origin rules; another server
// must allow them (CORS).
#include "platform/services/HttpClient.h"

#include <emscripten.h>
#include <emscripten/fetch.h>

#include <cstring>

#include <emscripten/emscripten.h>

#include "platform/base/Log.h"

// The curl client's loader and transfer engine (HttpClient.h) have no use here.
#pragma clang diagnostic ignored "-Wunused-private-field"

namespace kelvora::platform {

struct HttpClient::Request : RequestState {
  emscripten_fetch_t* fetch = nullptr;  // in flight
  double startedMs = 0;

  ~Request() override { Abort(); }

  // Stops a transfer still running. emscripten_fetch_close alone frees the request but leaves
  // the browser's transfer going, which would later write into the freed memory: the transfer is
  // aborted first (that raises none of the callbacks), then closed.
  void Abort() {
    if (!fetch) return;
    fetch->userData = nullptr;
    EM_ASM(
        {
          var xhr = Fetch.xhrs[$0 - 1];
          if (xhr) xhr.abort();
        },
        fetch->id);
    emscripten_fetch_close(fetch);
    fetch = nullptr;
  }

  static void OnDone(emscripten_fetch_t* f) {
    auto* r = static_cast<Request*>(f->userData);
    if (!r) return;  // closed by Abort
    r->fetch = nullptr;
    HttpResult result;
    const unsigned short status = f->status;
    // Status 0: no reply (refused, unreachable, blocked by the browser, timed out).
    if (status > 0 && status != static_cast<unsigned short>(-1)) {
      result.status = status;
      if (f->numBytes > r->maxBody) {
        result.status = 0;
        result.error = "reply larger than " + std::to_string(r->maxBody) + " bytes";
      } else {
        if (f->data && f->numBytes > 0) result.body.assign(f->data, static_cast<std::size_t>(f->numBytes));
        if (status >= 400) result.error = "HTTP status " + std::to_string(status);
      }
    } else if (r->timeoutSeconds && *r->timeoutSeconds > 0 &&
               emscripten_get_now() - r->startedMs >= *r->timeoutSeconds * 1000.0 - 50) {
      result.error = "the request timed out after " + std::to_string(*r->timeoutSeconds) + " s";
    } else {
      result.error = std::string("cannot reach ") + r->url + (f->statusText[0] ? std::string(": ") + f->statusText : "");
    }
    r->result = std::move(result);
    emscripten_fetch_close(f);
  }

  // A reply that announces more than the bound is stopped as soon as its size is known.
  static void OnProgress(emscripten_fetch_t* f) {
    auto* r = static_cast<Request*>(f->userData);
    if (!r || f->totalBytes <= r->maxBody) return;
    r->Abort();
    r->result = HttpResult{0, {}, "reply larger than " + std::to_string(r->maxBody) + " bytes"};
  }
};

HttpClient::HttpClient() : HttpClient(kCurlLibrary) {}

HttpClient::HttpClient(std::string_view) {}

HttpClient::~HttpClient() { requests_.clear(); }

HttpRequestId HttpClient::Start(std::string_view url, const std::string* postBody, std::size_t maxBody,
                                const HttpOptions& options, HttpCallback callback) {
  auto r = std::make_unique<Request>();
  Describe(*r, url, postBody, maxBody, options, std::move(callback));
  // Every outcome, failures too, is reported from a later Poll, never from inside this call.
  Begin(*r);
  HttpRequestId id = r->id;
  requests_.emplace(id, std::move(r));
  return id;
}

void HttpClient::CheckLoaded() {}

void HttpClient::Begin(Request& r) {
  const bool web = r.url.rfind("http://", 0) == 0 || r.url.rfind("https://", 0) == 0;
  if (!web) {
    r.result = HttpResult{0, {}, "HttpClient: only http and https are spoken: " + r.url};
    return;
  }
  emscripten_fetch_attr_t attr;
  emscripten_fetch_attr_init(&attr);
  std::strcpy(attr.requestMethod, r.post ? "POST" : "GET");
  attr.attributes = EMSCRIPTEN_FETCH_LOAD_TO_MEMORY;
  attr.userData = &r;
  attr.onsuccess = &Request::OnDone;
  attr.onerror = &Request::OnDone;
  attr.onprogress = &Request::OnProgress;
  if (r.timeoutSeconds && *r.timeoutSeconds > 0)
    attr.timeoutMSecs = static_cast<unsigned>(*r.timeoutSeconds) * 1000u;
  static const char* const kFormHeaders[] = {"Content-Type", "application/x-www-form-urlencoded", nullptr};
  if (r.post) {
    attr.requestHeaders = kFormHeaders;
    attr.requestData = r.postBody.data();
    attr.requestDataSize = r.postBody.size();
  }
  r.startedMs = emscripten_get_now();
  r.fetch = emscripten_fetch(&attr, r.url.c_str());
  if (!r.fetch && !r.result) r.result = HttpResult{0, {}, "HttpClient: cannot start the request"};
}

// The browser's callbacks set the results as transfers end; a request dropped while still running
// is aborted by its destructor.
void HttpClient::Advance() {}

void HttpClient::Release(RequestState&) {}

}  // namespace kelvora::platform
