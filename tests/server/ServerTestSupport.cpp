// SPDX-License-Identifier: GPL-3.0-or-later
#include "ServerTestSupport.h"

#include <gtest/gtest.h>

#include <boost/asio/connect.hpp>
#include <boost/asio/ip/tcp.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/http.hpp>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

#include "online/protocol/AccountReply.h"
#include "online/protocol/Checksum.h"
#include "online/protocol/CodeRequest.h"
#include "online/protocol/MailRequest.h"
#include "online/protocol/Paths.h"
#include "online/protocol/ProgressRecord.h"
#include "online/protocol/ProgressRequest.h"
#include "online/protocol/RegisterRequest.h"
#include "server/OutboxMailer.h"
#include "tests/support/MailCode.h"

namespace kelvora::server::test {

namespace beast = boost::beast;
namespace http = beast::http;
namespace net = boost::asio;
using tcp = net::ip::tcp;

// The optional stream stands for the connection: while it is empty, the next request has to
// connect first.
struct TestClient::Impl {
  std::uint16_t port;
  std::string source;
  net::io_context ioc;
  std::optional<beast::tcp_stream> stream;
  // Kept between requests on one connection, since a read may take in bytes past the end of a
  // reply.
  beast::flat_buffer buffer;

  // Replaces any earlier stream. With a source address the socket must be opened before it can be
  // bound; without one, connect opens it. Binding to port 0 lets the system pick the local port.
  bool Connect() {
    stream.emplace(ioc);
    beast::error_code ec;
    if (!source.empty()) {
      stream->socket().open(tcp::v4(), ec);
      if (!ec) stream->socket().bind(tcp::endpoint(net::ip::make_address(source), 0), ec);
    }
    if (!ec) stream->socket().connect(tcp::endpoint(net::ip::make_address("127.0.0.1"), port), ec);
    if (ec) stream.reset();
    // Bytes left over from the previous connection would be parsed as the start of the next reply.
    buffer.clear();
    return stream.has_value();
  }

  // A kept-alive connection may have been closed by the server while idle, which shows up as an
  // error on the next write or read. With `retry` set, the request is sent once more on a new
  // connection; a second failure gives a Reply with status 0.
  Reply Exchange(http::request<http::string_body>& req, bool retry) {
    if (!stream && !Connect()) return {};
    stream->expires_after(std::chrono::seconds(20));
    beast::error_code ec;
    http::write(*stream, req, ec);
    http::response<http::string_body> res;
    if (!ec) http::read(*stream, buffer, res, ec);
    if (ec) {
      stream.reset();
      if (retry) return Exchange(req, false);
      return {};
    }
    Reply reply{static_cast<int>(res.result_int()), res.body(), std::string(res[http::field::content_type])};
    if (!res.keep_alive()) stream.reset();
    return reply;
  }
};

// Connects to nothing yet: the first request does that, so a client can be made before its server
// listens.
TestClient::TestClient(std::uint16_t port, std::string source) : impl_(std::make_unique<Impl>()) {
  impl_->port = port;
  impl_->source = std::move(source);
}
// Defined here because unique_ptr needs the complete Impl to delete it, and the header only
// declares that type.
TestClient::~TestClient() = default;

Reply TestClient::Post(std::string_view path, const std::string& body, const Headers& headers) {
  http::request<http::string_body> req(http::verb::post, beast::string_view(path.data(), path.size()), 11);
  req.set(http::field::host, "127.0.0.1");
  for (const auto& [name, value] : headers) req.set(name, value);
  req.set(http::field::content_type, "application/x-www-form-urlencoded");
  req.keep_alive(true);
  req.body() = body;
  req.prepare_payload();
  return impl_->Exchange(req, true);
}

Reply TestClient::Get(std::string_view path) {
  http::request<http::string_body> req(http::verb::get, beast::string_view(path.data(), path.size()), 11);
  req.set(http::field::host, "127.0.0.1");
  req.keep_alive(true);
  return impl_->Exchange(req, true);
}

// Bypasses the HTTP serializer, so malformed requests reach the server as written. It uses a
// connection of its own, dropped afterwards, and does not retry: a server that closes without a
// reply must show as status 0.
Reply TestClient::Raw(const std::string& bytes) {
  impl_->stream.reset();
  if (!impl_->Connect()) return {};
  impl_->stream->expires_after(std::chrono::seconds(20));
  beast::error_code ec;
  net::write(impl_->stream->socket(), net::buffer(bytes), ec);
  http::response<http::string_body> res;
  if (!ec) http::read(*impl_->stream, impl_->buffer, res, ec);
  impl_->stream.reset();
  if (ec) return {};
  return {static_cast<int>(res.result_int()), res.body(), std::string(res[http::field::content_type])};
}

ServerSettings TestSettings(const std::string& dataDir) {
  ServerSettings s;
  s.port = 0;
  s.dataDir = dataDir;
  s.ioThreads = 2;
  s.dbThreads = 2;
  s.accessLog = false;
  s.shutdownGraceSeconds = 5;
  s.development = true;  // the built-in salt, and a code key made in the data folder
  // An absolute path from the build, so the tests do not depend on the working directory.
  s.adsFile = std::string(KELVORA_SOURCE_DIR) + "/assets/server/ads.json";
  return s;
}

// A constructor cannot use the ASSERT macros, which return from the function. A failed start is
// therefore recorded, but the test carries on with this object.
RunningServer::RunningServer(ServerSettings settings) : settings_(std::move(settings)) {
  server_ = std::make_unique<AccountServer>(settings_);
  auto error = server_->Start();
  EXPECT_FALSE(error.has_value()) << error.value_or("");
}

RunningServer::~RunningServer() { server_->Shutdown(); }

// Takes the last path in sorted order as the newest, so it relies on outbox file names beginning
// with something that sorts by time. A missing folder reads as empty and gives no code.
std::optional<std::string> LatestCodeIn(const std::string& outbox, const std::string& mail) {
  // The leading dash keeps an address from matching a longer one that merely ends the same way.
  std::string suffix = "-" + OutboxMailer::SafeName(mail) + ".eml";
  std::vector<std::string> files;
  std::error_code ec;
  for (const auto& entry : std::filesystem::directory_iterator(outbox, ec)) {
    std::string name = entry.path().filename().string();
    if (name.size() > suffix.size() && name.compare(name.size() - suffix.size(), suffix.size(), suffix) == 0)
      files.push_back(entry.path().string());
  }
  if (files.empty()) return std::nullopt;
  std::sort(files.begin(), files.end());
  return test_support::CodeInMail(files.back());
}

int MailCountIn(const std::string& outbox, const std::string& mail) {
  std::string suffix = "-" + OutboxMailer::SafeName(mail) + ".eml";
  int n = 0;
  std::error_code ec;
  for (const auto& entry : std::filesystem::directory_iterator(outbox, ec)) {
    std::string name = entry.path().filename().string();
    if (name.size() > suffix.size() && name.compare(name.size() - suffix.size(), suffix.size(), suffix) == 0) ++n;
  }
  return n;
}

ServerProcess::ServerProcess(const std::string& dataDir, ProcessOptions options)
    : log_(dataDir + "/server-" + std::to_string(++started_) + ".log") {
  std::error_code ec;
  std::filesystem::create_directories(dataDir, ec);
  pid_ = fork();
  if (pid_ == 0) {
    std::FILE* f = std::freopen(log_.c_str(), "a", stderr);
    (void)f;
    setenv("KELVORA_SERVER_ACCESS_LOG", "false", 1);
    setenv("KELVORA_SERVER_DEVELOPMENT", "true", 1);
    for (const auto& [name, value] : options.env) setenv(name.c_str(), value.c_str(), 1);
    if (options.inChild) options.inChild();
    std::vector<std::string> args = {KELVORA_SERVER_BINARY, "--data", dataDir, "--port", "0", "--bind",
                                     options.bindAddress};
    args.insert(args.end(), options.args.begin(), options.args.end());
    std::vector<char*> argv;
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    execv(KELVORA_SERVER_BINARY, argv.data());
    _exit(127);
  }
  bindAddress_ = options.bindAddress;
  if (options.waitForPort) WaitListening();
}

std::uint16_t ServerProcess::WaitListening() {
  // The port is in the start-up line.
  std::string marker = "listening on " + bindAddress_ + ":";
  for (int i = 0; i < 2000 && port_ == 0 && pid_ > 0; ++i) {
    std::string text = Log();
    auto at = text.rfind(marker);
    if (at != std::string::npos) {
      port_ = static_cast<std::uint16_t>(std::stoi(text.substr(at + marker.size())));
      break;
    }
    int status = 0;
    if (waitpid(pid_, &status, WNOHANG) == pid_) {
      exitStatus_ = WIFEXITED(status) ? WEXITSTATUS(status) : -WTERMSIG(status);
      pid_ = -1;
      break;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  return port_;
}

ServerProcess::~ServerProcess() {
  if (pid_ > 0) Signal(SIGKILL);
}

// A normal exit gives 0 to 255 and death by a signal its negative number, so SIGKILL gives -9.
// -1000 lies outside both and means there was no process to signal.
int ServerProcess::Signal(int sig) {
  if (pid_ <= 0) return -1000;
  kill(pid_, sig);
  int status = 0;
  waitpid(pid_, &status, 0);
  pid_ = -1;
  return WIFEXITED(status) ? WEXITSTATUS(status) : -WTERMSIG(status);
}

// Leaves the process unreaped and pid_ set, so WaitExit can collect the status later.
void ServerProcess::Send(int sig) {
  if (pid_ > 0) kill(pid_, sig);
}

// Checks the process before the deadline, so even a timeout of zero looks once.
std::optional<int> ServerProcess::WaitExit(std::chrono::milliseconds timeout) {
  if (exitStatus_) return exitStatus_;
  auto end = std::chrono::steady_clock::now() + timeout;
  while (pid_ > 0) {
    int status = 0;
    if (waitpid(pid_, &status, WNOHANG) == pid_) {
      pid_ = -1;
      return WIFEXITED(status) ? WEXITSTATUS(status) : -WTERMSIG(status);
    }
    if (std::chrono::steady_clock::now() >= end) return std::nullopt;
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  return std::nullopt;
}

std::string ServerProcess::Log() const {
  std::ifstream in(log_);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

std::optional<std::string> RunningServer::LatestCode(const std::string& mail) {
  server_->FlushMail();
  return LatestCodeIn(settings_.OutboxDir(), mail);
}

int RunningServer::MailCount(const std::string& mail) {
  server_->FlushMail();
  return MailCountIn(settings_.OutboxDir(), mail);
}

// The passkey starts empty and is filled in by SignIn.
Device Device::Named(const std::string& platformId, const std::string& mail) {
  return {protocol::Checksum::DeviceId(platformId), mail, ""};
}

// The answer "no" to the mail request means the address is unknown and leads to registration;
// another answer than "ok" ends the attempt. The device changes only on success.
bool SignIn(RunningServer& server, TestClient& client, Device& device, const std::string& salt) {
  using namespace protocol;
  auto mail = AccountReply::Parse(client.PostForm(path::kMail, MailRequest{device.mail, "en", ""}.ToForm(salt)).body);
  if (!mail) return false;
  if (mail->result == "no") {
    auto reg = AccountReply::Parse(
        client.PostForm(path::kRegister, RegisterRequest{device.mail, true, "en", ""}.ToForm(salt)).body);
    if (!reg || reg->result != "ok") return false;
  } else if (mail->result != "ok") {
    return false;
  }
  auto code = server.LatestCode(device.mail);
  if (!code) return false;
  CodeRequest otp{device.mail, *code, device.device, "Test tablet", 2, ""};
  auto reply = AccountReply::Parse(client.PostForm(path::kCode, otp.ToForm(salt)).body);
  // An "ok" without a passkey counts as failure, so true guarantees that the device holds one.
  if (!reply || reply->result != "ok" || reply->passkey.empty()) return false;
  device.passkey = reply->passkey;
  return true;
}

// The mail queue of another process cannot be flushed from here, so this polls the outbox folder
// instead, for about five seconds at most (500 rounds of 10 ms).
bool SignIn(ServerProcess&, TestClient& client, Device& device, const std::string& outbox, const std::string& salt) {
  using namespace protocol;
  int before = MailCountIn(outbox, device.mail);
  auto mail = AccountReply::Parse(client.PostForm(path::kMail, MailRequest{device.mail, "en", ""}.ToForm(salt)).body);
  if (!mail) return false;
  if (mail->result == "no") {
    auto reg = AccountReply::Parse(
        client.PostForm(path::kRegister, RegisterRequest{device.mail, true, "en", ""}.ToForm(salt)).body);
    if (!reg || reg->result != "ok") return false;
  } else if (mail->result != "ok") {
    return false;
  }
  std::optional<std::string> code;
  for (int i = 0; i < 500 && (!code || MailCountIn(outbox, device.mail) <= before); ++i) {
    code = LatestCodeIn(outbox, device.mail);
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  if (!code) return false;
  CodeRequest otp{device.mail, *code, device.device, "Test tablet", 2, ""};
  auto reply = AccountReply::Parse(client.PostForm(path::kCode, otp.ToForm(salt)).body);
  if (!reply || reply->result != "ok" || reply->passkey.empty()) return false;
  device.passkey = reply->passkey;
  return true;
}

std::string Stars(int stars) {
  protocol::ProgressRecord r;
  r.stars = stars;
  return r.ToJson();
}

// Mail, passkey and device come from the Device as they are; a test can alter them beforehand to
// build a request that does not match the sign-in.
protocol::Form ProgressForm(const Device& device, const std::string& progress, const std::string& timestamp,
                            bool setup, const std::string& salt, int app) {
  protocol::ProgressRequest r;
  r.mail = device.mail;
  r.passkey = device.passkey;
  r.device = device.device;
  r.app = app;
  r.progress = progress;
  r.timestamp = timestamp;
  r.setup = setup;
  return r.ToForm(salt);
}

}  // namespace kelvora::server::test
