/*
 * Start wraps each call in a Request, gives its curl handle to the multi handle and files it in
 * requests_ under its id. Poll moves the transfers on, turns each finished one into an HttpResult,
 * takes those out of the map and then runs their callbacks. Requests that fail to start are filed
 * with their result already set, so they go out the same way.
 */
#include "platform/services/HttpClient.h"

#include "platform/base/FormEncoding.h"

#include <curl/curl.h>
#include <mutex>

#include "platform/base/Log.h"

namespace kelvora::platform {
namespace {

CURLM* Multi(void* m) { return static_cast<CURLM*>(m); }

void GlobalInit() {
  static std::once_flag once;
  std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

}  // namespace

// curl keeps raw pointers to this object and its buffers while the transfer lives, so it stays at
// one heap address behind a unique_ptr, and the easy handle must leave the multi handle before the
// destructor cleans it up.
struct HttpClient::Request {
  HttpRequestId id = 0;
  CURL* easy = nullptr;
  HttpCallback callback;
  std::string body;
  std::string postBody;
  std::size_t maxBody = 0;
  bool tooLarge = false;
  bool inMulti = false;
  std::optional<HttpResult> result;  // set once finished
  char errorBuffer[CURL_ERROR_SIZE] = {};

  ~Request() {
    if (easy) curl_easy_cleanup(easy);
  }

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

HttpClient::HttpClient() {
  GlobalInit();
  multi_ = curl_multi_init();
  if (!multi_) Log::Error("HttpClient: cannot start the transfer engine; every request will fail");
}

HttpClient::~HttpClient() {
  for (auto& [id, r] : requests_)
    if (r->inMulti) curl_multi_remove_handle(Multi(multi_), r->easy);
  // Order matters: the easy handles are detached above, freed here with their requests, and the
  // multi handle goes last.
  requests_.clear();
  if (multi_) curl_multi_cleanup(Multi(multi_));
}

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

HttpRequestId HttpClient::Start(std::string_view url, const std::string* postBody, std::size_t maxBody,
                                const HttpOptions& options, HttpCallback callback) {
  auto r = std::make_unique<Request>();
  r->id = nextId_++;
  r->callback = std::move(callback);
  r->maxBody = maxBody;
  r->easy = curl_easy_init();
  // Moves r into the map, so the code that calls this must return at once; the id is read before
  // the move.
  auto fail = [&](std::string error) {
    // Reported from the next Poll, like every other outcome, never from inside this call.
    r->result = HttpResult{0, {}, std::move(error)};
    HttpRequestId id = r->id;
    requests_.emplace(id, std::move(r));
    return id;
  };
  if (!r->easy || !multi_) return fail("HttpClient: cannot create a request");

  CURL* e = r->easy;
  // A string_view need not end in the zero byte that curl looks for; curl keeps its own copy of
  // the URL.
  std::string urlText(url);
  curl_easy_setopt(e, CURLOPT_URL, urlText.c_str());
  curl_easy_setopt(e, CURLOPT_PRIVATE, r.get());
  curl_easy_setopt(e, CURLOPT_ERRORBUFFER, r->errorBuffer);
  curl_easy_setopt(e, CURLOPT_WRITEFUNCTION, &Request::OnData);
  curl_easy_setopt(e, CURLOPT_WRITEDATA, r.get());
  curl_easy_setopt(e, CURLOPT_NOSIGNAL, 1L);
  curl_easy_setopt(e, CURLOPT_PROTOCOLS_STR, "http,https");
  curl_easy_setopt(e, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
  curl_easy_setopt(e, CURLOPT_FOLLOWLOCATION, 1L);
  curl_easy_setopt(e, CURLOPT_MAXREDIRS, 5L);
  curl_easy_setopt(e, CURLOPT_SSL_VERIFYPEER, 1L);
  curl_easy_setopt(e, CURLOPT_SSL_VERIFYHOST, 2L);
  curl_easy_setopt(e, CURLOPT_ACCEPT_ENCODING, "");
  if (options.timeoutSeconds && *options.timeoutSeconds > 0)
    curl_easy_setopt(e, CURLOPT_TIMEOUT, static_cast<long>(*options.timeoutSeconds));
  if (postBody) {
    // curl does not copy POSTFIELDS, so the body has to live in the Request, not in the caller's
    // string.
    r->postBody = *postBody;
    curl_easy_setopt(e, CURLOPT_POST, 1L);
    curl_easy_setopt(e, CURLOPT_POSTFIELDS, r->postBody.c_str());
    curl_easy_setopt(e, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(r->postBody.size()));
  }
  if (curl_multi_add_handle(Multi(multi_), e) != CURLM_OK) return fail("HttpClient: cannot start the request");
  r->inMulti = true;
  HttpRequestId id = r->id;
  requests_.emplace(id, std::move(r));
  return id;
}

bool HttpClient::Cancel(HttpRequestId id) {
  // During dispatch a finished request is no longer in requests_; clearing its callback keeps Poll
  // from running it. One whose callback is running or done has none left and falls through to
  // false.
  if (dispatching_) {
    for (auto& r : *dispatching_)
      if (r && r->id == id && r->callback) {
        r->callback = nullptr;
        return true;
      }
  }
  auto it = requests_.find(id);
  if (it == requests_.end()) return false;
  if (it->second->inMulti) curl_multi_remove_handle(Multi(multi_), it->second->easy);
  requests_.erase(it);
  return true;
}

std::size_t HttpClient::Pending() const { return requests_.size(); }

void HttpClient::Poll() {
  // A callback that calls Poll again returns at once, which keeps the outer call's finished list
  // and dispatching_ intact.
  if (polling_) return;
  polling_ = true;
  if (multi_) {
    int running = 0;
    curl_multi_perform(Multi(multi_), &running);
    int left = 0;
    while (CURLMsg* msg = curl_multi_info_read(Multi(multi_), &left)) {
      if (msg->msg != CURLMSG_DONE) continue;
      Request* r = nullptr;
      curl_easy_getinfo(msg->easy_handle, CURLINFO_PRIVATE, &r);
      HttpResult result;
      CURLcode code = msg->data.result;
      if (code == CURLE_OK) {
        long status = 0;
        curl_easy_getinfo(r->easy, CURLINFO_RESPONSE_CODE, &status);
        result.status = static_cast<int>(status);
        result.body = std::move(r->body);
        // The body stays in the result, so a callback can read what the server sent along with the
        // error.
        if (status >= 400) result.error = "HTTP status " + std::to_string(status);
      } else if (r->tooLarge) {
        result.error = "reply larger than " + std::to_string(r->maxBody) + " bytes";
      } else {
        result.error = r->errorBuffer[0] ? r->errorBuffer : curl_easy_strerror(code);
      }
      r->result = std::move(result);
    }
  }
  // Finished requests leave the map before any callback runs, so callbacks see a settled client.
  std::vector<std::unique_ptr<Request>> finished;
  for (auto it = requests_.begin(); it != requests_.end();) {
    if (it->second->result) {
      // Detached here, not in the loop above, because removing a handle invalidates the message
      // curl_multi_info_read returned.
      if (it->second->inMulti) curl_multi_remove_handle(Multi(multi_), it->second->easy);
      it->second->inMulti = false;
      finished.push_back(std::move(it->second));
      it = requests_.erase(it);
    } else {
      ++it;
    }
  }
  dispatching_ = &finished;
  for (auto& r : finished) {
    // Moved out first, so a callback that cancels its own id finds nothing to clear and gets
    // false.
    HttpCallback callback = std::move(r->callback);
    r->callback = nullptr;
    // Requests started in here go into requests_ and wait for a later Poll.
    if (callback) callback(*r->result);
  }
  dispatching_ = nullptr;
  polling_ = false;
}

}  // namespace kelvora::platform
