// SPDX-License-Identifier: GPL-3.0-or-later
// The web game under /play/ as a browser meets it, through a real kelvora-server: the right media
// types, precompressed copies chosen by Accept-Encoding, a year's cache on hashed names and
// revalidation on the rest, 304 for a known ETag, HEAD, and nothing outside the folder.
#include <gtest/gtest.h>
#include <unistd.h>

#include <boost/asio/connect.hpp>
#include <boost/asio/ip/tcp.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/http.hpp>
#include <filesystem>
#include <fstream>
#include <map>

#include "ServerTestSupport.h"

using namespace kelvora::server::test;
namespace fs = std::filesystem;
namespace beast = boost::beast;
namespace http = beast::http;
namespace net = boost::asio;

namespace {

// The hex part between the dots marks a hashed name; the tests expect the year's cache for names
// of this form and no-cache for plain ones such as sw.js.
constexpr const char* kWasm = "kelvora.0123456789abcdef.wasm";

// A status of 0 means no complete answer could be read. No test expects 0, so a dropped connection
// shows up as a failed check.
struct Answer {
  int status = 0;
  // If a header comes twice, the later value replaces the earlier one.
  std::map<std::string, std::string> headers;  ///< lower-case names
  std::string body;
  // A missing header reads as an empty string, which is how the table below says that no
  // Content-Encoding is expected.
  std::string Header(const std::string& name) const {
    auto it = headers.find(name);
    return it == headers.end() ? std::string() : it->second;
  }
};

// A connection that sends each request as raw bytes, exactly as written (no client-side
// normalising of the path), and reads the answers one after another on the same connection.
class RawClient {
public:
  explicit RawClient(std::uint16_t port) : socket_(ioc_) {
    net::ip::tcp::endpoint at(net::ip::make_address("127.0.0.1"), port);
    socket_.connect(at);
  }
  // Each line in extraHeaders must bring its own \r\n; the \r\n added at the end closes the
  // request head.
  Answer Send(const std::string& method, const std::string& target, const std::string& extraHeaders = "") {
    std::string bytes = method + " " + target + " HTTP/1.1\r\nHost: 127.0.0.1\r\n" + extraHeaders + "\r\n";
    net::write(socket_, net::buffer(bytes));
    http::response_parser<http::string_body> parser;
    parser.body_limit(64 * 1024 * 1024);
    // An answer to HEAD may announce a Content-Length but carries no body. Without the skip the
    // parser would wait for bytes that never come.
    if (method == "HEAD") parser.skip(true);
    beast::error_code ec;
    // A read may pull in bytes past the end of this answer. They stay in buffer_, a member, for
    // the next Send on the connection.
    http::read(socket_, buffer_, parser, ec);
    Answer a;
    if (ec) return a;
    auto& res = parser.get();
    a.status = static_cast<int>(res.result_int());
    for (const auto& field : res) {
      std::string name(field.name_string());
      // tolower is undefined for negative values, hence the detour through unsigned char.
      for (auto& c : name) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
      a.headers[name] = std::string(field.value());
    }
    a.body = res.body();
    return a;
  }

private:
  // Declared before socket_, which is built on it; members are constructed in this order.
  net::io_context ioc_;
  net::ip::tcp::socket socket_;
  beast::flat_buffer buffer_;
};

// Creates missing parent folders and replaces an existing file. The tests also use it while the
// server runs, to stand for a new build.
void Write(const fs::path& p, const std::string& bytes) {
  fs::create_directories(p.parent_path());
  // The stream is a temporary that closes at the end of the statement, so the bytes are written
  // before the next request goes out.
  std::ofstream(p, std::ios::binary) << bytes;
}

// A packaged web game in miniature, with a secret beside it that must never be served.
struct Site {
  // Comes first because root and secret are built from its path. The web root is a subfolder,
  // which leaves room beside it for files that lie outside the served tree.
  TempFolder dir;
  fs::path root = fs::path(dir.String()) / "web";
  fs::path secret = fs::path(dir.String()) / "secret.txt";
  Site() {
    Write(root / "index.html", "<!doctype html><title>Kelvora</title>");
    Write(root / kWasm, "raw wasm bytes");
    // Not real Brotli or gzip data: each copy has its own text, so the body alone tells which file
    // was served.
    Write(root / (std::string(kWasm) + ".br"), "brotli bytes");
    Write(root / (std::string(kWasm) + ".gz"), "gzip bytes");
    // Has no .br or .gz beside it, so a client that accepts br must still get the plain file,
    // without a Content-Encoding.
    Write(root / "kelvora.0123456789abcdef.js", "console.log('game')");
    Write(root / "kelvora.fedcba9876543210.data", "data");
    Write(root / "manifest.webmanifest", "{}");
    Write(root / "sw.js", "self.addEventListener('fetch', () => {})");
    Write(root / "icon-192.0011223344556677.png", "png");
    Write(root / "fonts/index.html", "fonts");
    Write(root / ".hidden", "hidden");
    Write(secret, "TOP-SECRET");
    // One link leads out of the root and must be refused, one stays inside and must be served, and
    // the folder link leads to the parent, where the secret and the server's data lie.
    fs::create_symlink(secret, root / "link-out");
    fs::create_symlink(root / "sw.js", root / "link-in.js");
    fs::create_directory_symlink(dir.String(), root / "dir-out");
  }
};

}  // namespace

TEST(WebGameFiles, ServesEachFileWithItsTypeEncodingAndCacheRule) {
  Site site;
  ServerProcess server(site.dir.String() + "/data", {.env = {{"KELVORA_SERVER_WEB_ROOT", site.root.string()}}});
  // Port 0 means the server did not come up; its log then explains the failure.
  ASSERT_NE(server.Port(), 0) << server.Log();
  RawClient client(server.Port());

  // 31536000 is 365 days of 86400 seconds.
  const std::string year = "public, max-age=31536000, immutable";
  struct Case {
    std::string target, acceptEncoding;
    int status;
    std::string type, encoding, cache, body;
  };
  const std::string wasm = std::string("/play/") + kWasm;
  // The wasm rows fix the choice of copy: br wins when both are equally welcome or under "*", q=0
  // rules br out, and 0.5 against 0.4 turns the choice to gzip. "identity" or no header gives the
  // raw file.
  const Case cases[] = {
      {"/play/", "", 200, "text/html; charset=utf-8", "", "no-cache", "<!doctype html><title>Kelvora</title>"},
      {"/play/index.html", "gzip, br", 200, "text/html; charset=utf-8", "", "no-cache", "<!doctype html><title>Kelvora</title>"},
      {"/play//index.html", "", 200, "text/html; charset=utf-8", "", "no-cache", "<!doctype html><title>Kelvora</title>"},
      {wasm, "gzip, deflate, br", 200, "application/wasm", "br", year, "brotli bytes"},
      {wasm, "gzip", 200, "application/wasm", "gzip", year, "gzip bytes"},
      {wasm, "br;q=0, gzip", 200, "application/wasm", "gzip", year, "gzip bytes"},
      {wasm, "gzip;q=0.5, br;q=0.4", 200, "application/wasm", "gzip", year, "gzip bytes"},
      {wasm, "*", 200, "application/wasm", "br", year, "brotli bytes"},
      {wasm, "identity", 200, "application/wasm", "", year, "raw wasm bytes"},
      {wasm, "", 200, "application/wasm", "", year, "raw wasm bytes"},
      {"/play/kelvora.0123456789abcdef.js", "br", 200, "text/javascript; charset=utf-8", "", year, "console.log('game')"},
      {"/play/kelvora.fedcba9876543210.data", "", 200, "application/octet-stream", "", year, "data"},
      {"/play/icon-192.0011223344556677.png", "", 200, "image/png", "", year, "png"},
      {"/play/manifest.webmanifest", "", 200, "application/manifest+json", "", "no-cache", "{}"},
      {"/play/sw.js", "", 200, "text/javascript; charset=utf-8", "", "no-cache", "self.addEventListener('fetch', () => {})"},
      {"/play/link-in.js", "", 200, "text/javascript; charset=utf-8", "", "no-cache", "self.addEventListener('fetch', () => {})"},
      {"/play/fonts/", "", 200, "text/html; charset=utf-8", "", "no-cache", "fonts"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.target + " [" + c.acceptEncoding + "]");
    // An empty entry sends no Accept-Encoding header at all, which is not the same as sending an
    // empty one.
    Answer a = client.Send("GET", c.target, c.acceptEncoding.empty() ? "" : "Accept-Encoding: " + c.acceptEncoding + "\r\n");
    EXPECT_EQ(a.status, c.status);
    EXPECT_EQ(a.Header("content-type"), c.type);
    EXPECT_EQ(a.Header("content-encoding"), c.encoding);
    EXPECT_EQ(a.Header("cache-control"), c.cache);
    // Expected even where no compressed copy was served: a shared cache has to know that the
    // answer can depend on this header.
    EXPECT_EQ(a.Header("vary"), "Accept-Encoding");
    EXPECT_FALSE(a.Header("etag").empty());
    EXPECT_EQ(a.body, c.body);
  }

  // The bare address and a folder without its slash move to the slash, keeping the run flags.
  for (auto [target, location] : {std::pair{"/play", "/play/"}, std::pair{"/play?autoplay=1&lang=de", "/play/?autoplay=1&lang=de"},
                                  std::pair{"/play/fonts", "/play/fonts/"}}) {
    Answer a = client.Send("GET", target);
    EXPECT_EQ(a.status, 301) << target;
    EXPECT_EQ(a.Header("location"), location) << target;
  }
  EXPECT_EQ(client.Send("GET", "/play/nothing.js").status, 404);
  // The explicit zero length tells the server that no body follows.
  EXPECT_EQ(client.Send("POST", "/play/", "Content-Length: 0\r\n").status, 405);
  // The prefix must end at a path segment; sharing its first letters with /play is not enough.
  EXPECT_EQ(client.Send("GET", "/playground").status, 404);
  // The account routes are still there beside it.
  EXPECT_EQ(client.Send("GET", "/health").status, 200);
}

TEST(WebGameFiles, NoPathLeavesTheFolder) {
  Site site;
  // The server's own data folder lies beside the web root, so dir-out/data would lead to it.
  const std::string data = site.dir.String() + "/data";
  ServerProcess server(data, {.env = {{"KELVORA_SERVER_WEB_ROOT", site.root.string()}}});
  ASSERT_NE(server.Port(), 0) << server.Log();
  // The targets try plain and percent-encoded dots, encoded slashes and backslashes, a zero byte,
  // a broken escape, links leading out and hidden names. "/play/./index.html" is refused although
  // it stays inside, while the doubled slash in the test above is served.
  const std::string targets[] = {
      "/play/../secret.txt",          "/play/../../etc/passwd",        "/play/%2e%2e/secret.txt",
      "/play/%2E%2e%2fsecret.txt",    "/play/.%2e/secret.txt",         "/play/fonts/..%2f..%2fsecret.txt",
      "/play/./index.html",           "/play/index.html%00.png",       "/play/%00",
      "/play/..%5csecret.txt",        "/play/%zz",                     "/play/link-out",
      "/play/dir-out/secret.txt",     "/play/dir-out/data/kelvora.db", "/play/.hidden",
      "/play/%2ehidden",              "/play/fonts/%2e%2e/%2e%2e/secret.txt",
  };
  for (const auto& target : targets) {
    RawClient client(server.Port());  // a refusal may close the connection
    Answer a = client.Send("GET", target);
    // Either code counts as a refusal, since a malformed path and a missing file may be answered
    // differently. Status 0 fails here too.
    EXPECT_TRUE(a.status == 400 || a.status == 404) << target << " gave " << a.status;
    EXPECT_EQ(a.body.find("TOP-SECRET"), std::string::npos) << target;
    // Compared as a whole body, so an error text that merely quotes the path would not trip it.
    EXPECT_NE(a.body, "hidden") << target;
  }
}

TEST(WebGameFiles, KnownVersionGets304AndHeadGivesTheLengthWithoutTheBody) {
  Site site;
  ServerProcess server(site.dir.String() + "/data", {.env = {{"KELVORA_SERVER_WEB_ROOT", site.root.string()}}});
  ASSERT_NE(server.Port(), 0) << server.Log();
  RawClient client(server.Port());
  const std::string wasm = std::string("/play/") + kWasm;

  Answer brotli = client.Send("GET", wasm, "Accept-Encoding: br\r\n");
  Answer plain = client.Send("GET", wasm);
  ASSERT_EQ(brotli.status, 200);
  // If both copies shared an ETag, a cache could confirm one encoding while holding the other.
  EXPECT_NE(brotli.Header("etag"), plain.Header("etag")) << "each encoding is its own version";

  // If-None-Match may list several tags; one match among them is enough for a 304.
  Answer again = client.Send("GET", wasm, "Accept-Encoding: br\r\nIf-None-Match: \"other\", " + brotli.Header("etag") + "\r\n");
  EXPECT_EQ(again.status, 304);
  EXPECT_TRUE(again.body.empty());
  // The 304 repeats the ETag and the cache rule, so the browser can renew the copy it holds.
  EXPECT_EQ(again.Header("etag"), brotli.Header("etag"));
  EXPECT_EQ(again.Header("cache-control"), "public, max-age=31536000, immutable");
  // If-None-Match uses weak comparison, so the W/ prefix does not stop the match.
  EXPECT_EQ(client.Send("GET", wasm, "Accept-Encoding: br\r\nIf-None-Match: W/" + brotli.Header("etag") + "\r\n").status, 304);
  // Without Accept-Encoding the server picks the raw file, whose ETag differs from the one sent,
  // so a full answer is due.
  EXPECT_EQ(client.Send("GET", wasm, "If-None-Match: " + brotli.Header("etag") + "\r\n").status, 200)
      << "the plain copy is another version than the brotli one";

  // A new index after a deploy is a new version: the old ETag no longer holds.
  Answer index = client.Send("GET", "/play/");
  // Replaced under the running server, so the ETag must follow the file on disk and not a value
  // kept from the first request.
  Write(site.root / "index.html", "<!doctype html><title>Kelvora, new build</title>");
  Answer fresh = client.Send("GET", "/play/", "If-None-Match: " + index.Header("etag") + "\r\n");
  EXPECT_EQ(fresh.status, 200);
  EXPECT_EQ(fresh.body, "<!doctype html><title>Kelvora, new build</title>");

  Answer head = client.Send("HEAD", wasm, "Accept-Encoding: gzip\r\n");
  EXPECT_EQ(head.status, 200);
  // The length is that of the chosen gzip copy, 10 bytes, not the 14 of the raw file.
  EXPECT_EQ(head.Header("content-length"), std::to_string(std::string("gzip bytes").size()));
  EXPECT_EQ(head.Header("content-encoding"), "gzip");
  EXPECT_TRUE(head.body.empty());
  // The connection is still in step: the next answer is whole.
  EXPECT_EQ(client.Send("GET", "/play/sw.js").body, "self.addEventListener('fetch', () => {})");
}

// A missing web folder must not stop the server: /play/ answers 404 while /health still works.
TEST(WebGameFiles, MissingFolderAnswers404AndSaysSoOnceAtStart) {
  TempFolder dir;
  const std::string missing = dir.String() + "/no-web-build";
  ServerProcess server(dir.String() + "/data", {.env = {{"KELVORA_SERVER_WEB_ROOT", missing}}});
  ASSERT_NE(server.Port(), 0) << server.Log();
  RawClient client(server.Port());
  EXPECT_EQ(client.Send("GET", "/play/").status, 404);
  EXPECT_EQ(client.Send("GET", "/play/kelvora.wasm").status, 404);
  EXPECT_EQ(client.Send("GET", "/health").status, 200);
  // Read after two requests under /play/, so a line logged per request would already be there.
  std::string log = server.Log();
  auto first = log.find("Web game: no folder " + missing);
  EXPECT_NE(first, std::string::npos) << log;
  // The search starts just past the first hit, so any further "Web game:" line is found.
  EXPECT_EQ(log.find("Web game:", first + 1), std::string::npos) << "one line, not one per request:\n" << log;

  // Built after the server started: served without a restart.
  Write(fs::path(missing) / "index.html", "late build");
  // Asked on the same connection that got the 404 earlier, so the missing folder must not be
  // remembered.
  EXPECT_EQ(client.Send("GET", "/play/").body, "late build");
}
