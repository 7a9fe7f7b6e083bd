// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/services/HttpClient.h"

#include <curl/curl.h>
#include <openssl/crypto.h>

#include <atomic>
#include <exception>
#include <mutex>
#include <thread>

#include "platform/base/DynamicLibrary.h"
#include "platform/base/Log.h"

namespace kelvora::platform {

// The curl functions the client calls, from the library loaded at run time.
struct HttpClient::Curl {
  decltype(&curl_global_init) global_init = nullptr;
  decltype(&curl_easy_init) easy_init = nullptr;
  decltype(&curl_easy_setopt) setopt = nullptr;
  decltype(&curl_easy_getinfo) getinfo = nullptr;
  decltype(&curl_easy_cleanup) easy_cleanup = nullptr;
  decltype(&curl_easy_strerror) easy_strerror = nullptr;
  decltype(&curl_multi_init) multi_init = nullptr;
  decltype(&curl_multi_cleanup) multi_cleanup = nullptr;
  decltype(&curl_multi_add_handle) multi_add_handle = nullptr;
  decltype(&curl_multi_remove_handle) multi_remove_handle = nullptr;
  decltype(&curl_multi_perform) multi_perform = nullptr;
  decltype(&curl_multi_info_read) multi_info_read = nullptr;

  bool Resolve(const DynamicLibrary& lib, std::string* error) {
    return lib.Resolve(global_init, "curl_global_init", error) && lib.Resolve(easy_init, "curl_easy_init", error) &&
           lib.Resolve(setopt, "curl_easy_setopt", error) && lib.Resolve(getinfo, "curl_easy_getinfo", error) &&
           lib.Resolve(easy_cleanup, "curl_easy_cleanup", error) &&
           lib.Resolve(easy_strerror, "curl_easy_strerror", error) &&
           lib.Resolve(multi_init, "curl_multi_init", error) &&
           lib.Resolve(multi_cleanup, "curl_multi_cleanup", error) &&
           lib.Resolve(multi_add_handle, "curl_multi_add_handle", error) &&
           lib.Resolve(multi_remove_handle, "curl_multi_remove_handle", error) &&
           lib.Resolve(multi_perform, "curl_multi_perform", error) &&
           lib.Resolve(multi_info_read, "curl_multi_info_read", error);
  }
};

// Loads one curl library on a thread of its own, once per process: every client of that name
// shares it, and it stays loaded (curl and its TLS library keep exit handlers).
class HttpClient::Loader {
public:
  /// The loader of that library, started on first use.
  static Loader& For(std::string_view soname) {
    // curl initialises OpenSSL on the loading thread, and OpenSSL cleans up at exit in a handler
    // it registers then: one registered after the loaders would run before their wait and pull
    // the locks from under a load still running. Initialised here first (as curl would, with the
    // system's configuration; a third of a millisecond), its handler runs after that wait.
    static const bool openssl = OPENSSL_init_crypto(OPENSSL_INIT_LOAD_CONFIG, nullptr) == 1;
    (void)openssl;
    static std::mutex mutex;
    static std::map<std::string, std::unique_ptr<Loader>, std::less<>> loaders;
    std::lock_guard lock(mutex);
    auto it = loaders.find(soname);
    if (it == loaders.end()) it = loaders.emplace(std::string(soname), std::make_unique<Loader>(soname)).first;
    return *it->second;
  }

  explicit Loader(std::string_view soname) : soname_(soname) {
    thread_ = std::thread([this] { Load(); });
  }
  /// Waits for a load still running, so that the program never exits in the middle of one.
  ~Loader() {
    if (thread_.joinable()) thread_.join();
  }
  Loader(const Loader&) = delete;
  Loader& operator=(const Loader&) = delete;

  /// False while loading. Then the functions, or nullptr with the reason in `error`.
  bool Done(const Curl*& curl, std::string& error) const {
    const State s = state_.load(std::memory_order_acquire);
    if (s == State::Loading) return false;
    curl = s == State::Ready ? &curl_ : nullptr;
    if (!curl) error = error_;
    return true;
  }

private:
  enum class State { Loading, Ready, Failed };

  void Load() {
    std::string error;
    library_ = DynamicLibrary::Open(soname_, &error, DynamicLibrary::Lifetime::Process);
    bool ok = library_.IsOpen() && curl_.Resolve(library_, &error);
    if (ok && curl_.global_init(CURL_GLOBAL_DEFAULT) != CURLE_OK) {
      error = "curl_global_init failed";
      ok = false;
    }
    if (!ok) {
      error_ = "HTTP is unavailable: " + error;
      Log::Error("HttpClient: " + error_ + "; every request will fail");
    }
    state_.store(ok ? State::Ready : State::Failed, std::memory_order_release);
  }

  std::string soname_;
  DynamicLibrary library_;
  Curl curl_;
  std::string error_;
  std::atomic<State> state_{State::Loading};
  std::thread thread_;
};

namespace {

CURLM* Multi(void* m) { return static_cast<CURLM*>(m); }

}  // namespace

struct HttpClient::Request : RequestState {
  const Curl* curl = nullptr;
  CURL* easy = nullptr;
  std::string body;
  bool tooLarge = false;
  bool inMulti = false;
  char errorBuffer[CURL_ERROR_SIZE] = {};

  ~Request() override {
    if (easy) curl->easy_cleanup(easy);
  }

  /// Neither handed to curl nor finished: waiting for the library.
  bool Waiting() const { return !easy && !result; }

  static size_t OnData(char* data, size_t size, size_t count, void* user) {
    auto* r = static_cast<Request*>(user);
    size_t n = size * count;
    // Checked before appending, so body never exceeds the limit: with 4096 allowed and 4000 held,
    // a chunk of 200 is refused whole.
    if (r->body.size() + n > r->maxBody) {
      r->tooLarge = true;
      return 0;  // makes curl abort the transfer
    }
    r->body.append(data, n);
    return n;
  }
};

HttpClient::HttpClient() : HttpClient(kCurlLibrary) {}

HttpClient::HttpClient(std::string_view curlLibrary) : loader_(&Loader::For(curlLibrary)) {}

HttpClient::~HttpClient() {
  for (auto& [id, r] : requests_) Release(*r);
  requests_.clear();
  if (multi_) curl_->multi_cleanup(Multi(multi_));
}

HttpRequestId HttpClient::Start(std::string_view url, const std::string* postBody, std::size_t maxBody,
                                const HttpOptions& options, HttpCallback callback) {
  auto r = std::make_unique<Request>();
  Describe(*r, url, postBody, maxBody, options, std::move(callback));
  // Every outcome, failures too, is reported from a later Poll, never from inside this call.
  if (!curl_ && unavailable_.empty()) CheckLoaded();
  if (curl_ && multi_) Begin(*r);
  else if (!unavailable_.empty()) r->result = HttpResult{0, {}, unavailable_};
  HttpRequestId id = r->id;
  requests_.emplace(id, std::move(r));
  return id;
}

void HttpClient::CheckLoaded() {
  const Curl* curl = nullptr;
  std::string error;
  if (!loader_->Done(curl, error)) return;
  if (curl) {
    curl_ = curl;
    multi_ = curl_->multi_init();
    if (!multi_) {
      error = "HttpClient: cannot start the transfer engine";
      Log::Error(error + "; every request will fail");
    }
  }
  if (!multi_) unavailable_ = error;
  for (auto& [id, state] : requests_) {
    auto& r = static_cast<Request&>(*state);
    if (!r.Waiting()) continue;
    if (multi_) Begin(r);
    else r.result = HttpResult{0, {}, unavailable_};
  }
}

void HttpClient::Begin(Request& r) {
  r.curl = curl_;
  r.easy = curl_->easy_init();
  if (!r.easy) {
    r.result = HttpResult{0, {}, "HttpClient: cannot create a request"};
    return;
  }
  CURL* e = r.easy;
  auto setopt = curl_->setopt;
  setopt(e, CURLOPT_URL, r.url.c_str());
  setopt(e, CURLOPT_PRIVATE, &r);
  setopt(e, CURLOPT_ERRORBUFFER, r.errorBuffer);
  setopt(e, CURLOPT_WRITEFUNCTION, &Request::OnData);
  setopt(e, CURLOPT_WRITEDATA, &r);
  setopt(e, CURLOPT_NOSIGNAL, 1L);
  setopt(e, CURLOPT_PROTOCOLS_STR, "http,https");
  setopt(e, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
  setopt(e, CURLOPT_FOLLOWLOCATION, 1L);
  setopt(e, CURLOPT_MAXREDIRS, 5L);
  setopt(e, CURLOPT_SSL_VERIFYPEER, 1L);
  setopt(e, CURLOPT_SSL_VERIFYHOST, 2L);
  setopt(e, CURLOPT_ACCEPT_ENCODING, "");
  if (r.timeoutSeconds && *r.timeoutSeconds > 0) setopt(e, CURLOPT_TIMEOUT, static_cast<long>(*r.timeoutSeconds));
  if (r.post) {
    // A POST changes something on the server, so it goes out once: on a connection of its own,
    // never a kept-alive one that the server may have just closed (curl sends a request again
    // by itself when a reused connection dies before any reply). Whether to try again is the
    // caller's decision.
    setopt(e, CURLOPT_FRESH_CONNECT, 1L);
    setopt(e, CURLOPT_FORBID_REUSE, 1L);
    setopt(e, CURLOPT_POST, 1L);
    setopt(e, CURLOPT_POSTFIELDS, r.postBody.c_str());
    setopt(e, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(r.postBody.size()));
  }
  if (curl_->multi_add_handle(Multi(multi_), e) != CURLM_OK) {
    r.result = HttpResult{0, {}, "HttpClient: cannot start the request"};
    return;
  }
  r.inMulti = true;
}

void HttpClient::Release(RequestState& state) {
  auto& r = static_cast<Request&>(state);
  if (r.inMulti) curl_->multi_remove_handle(Multi(multi_), r.easy);
  r.inMulti = false;
}

void HttpClient::Advance() {
  if (!curl_ && unavailable_.empty()) CheckLoaded();
  if (!multi_) return;
  int running = 0;
  curl_->multi_perform(Multi(multi_), &running);
  int left = 0;
  while (CURLMsg* msg = curl_->multi_info_read(Multi(multi_), &left)) {
    if (msg->msg != CURLMSG_DONE) continue;
    Request* r = nullptr;
    curl_->getinfo(msg->easy_handle, CURLINFO_PRIVATE, &r);
    HttpResult result;
    CURLcode code = msg->data.result;
    if (code == CURLE_OK) {
      long status = 0;
      curl_->getinfo(r->easy, CURLINFO_RESPONSE_CODE, &status);
      result.status = static_cast<int>(status);
      result.body = std::move(r->body);
      if (status >= 400) result.error = "HTTP status " + std::to_string(status);
    } else if (r->tooLarge) {
      result.error = "reply larger than " + std::to_string(r->maxBody) + " bytes";
    } else {
      result.error = r->errorBuffer[0] ? r->errorBuffer : curl_->easy_strerror(code);
    }
    r->result = std::move(result);
  }
}

}  // namespace kelvora::platform
