// SPDX-License-Identifier: GPL-3.0-or-later
// Load on a real kelvora-server process, three ways, each with its figures:
//  1. a flood of idle sockets from one address, reopened as the server drops them, while
//     parents log in from another address: how many logins fail; then the same with one idle
//     socket from each of 12,000 addresses (127.x.y.z), more than the server takes;
//  2. durable progress writes a second at 64 connections, one commit per write against group
//     commit, measured in the same run, each with its latency, the CPU time of the server and of
//     the load generator, the disk's own sync time around it and the machine's load;
//  3. kill -9 in the middle of those writes, again and again: acknowledged writes lost;
// and the time of code checks and unlinks for known against unknown addresses.
//
//   build/release/bench/bench_server_load [--seconds N] [--trials N] [--connections N]
//                                         [--sockets N] [--client-threads N] [--server PATH]
//                                         [--folder DIR] [--parts flood,spread,writes,probe,kill]
#include <fcntl.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <boost/asio/ip/tcp.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/http.hpp>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <optional>
#include <random>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "online/protocol/AccountReply.h"
#include "online/protocol/Checksum.h"
#include "online/protocol/CodeRequest.h"
#include "online/protocol/Form.h"
#include "online/protocol/PasskeyRequest.h"
#include "online/protocol/Paths.h"
#include "online/protocol/ProgressRecord.h"
#include "online/protocol/ProgressReply.h"
#include "online/protocol/ProgressRequest.h"
#include "online/protocol/ProtocolDefaults.h"
#include "online/protocol/RegisterRequest.h"

namespace net = boost::asio;
namespace beast = boost::beast;
namespace http = beast::http;
using tcp = net::ip::tcp;
using Clock = std::chrono::steady_clock;
using namespace kelvora::protocol;

namespace {

const std::string kSalt(defaults::kSalt);

// Gives an empty string when the file cannot be opened. Server relies on that for a log that does
// not exist yet, and CpuSeconds for a process that is gone.
std::string ReadFile(const std::string& path) {
  std::ifstream in(path);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

// Owns one server process: the constructor starts it and waits for its port, the destructor ends
// it. Port() stays 0 when the server did not come up in time, which callers check before anything
// else.
class Server {
public:
  Server(const std::string& binary, const std::string& data, std::vector<std::string> env) : log_(data + ".log") {
    std::filesystem::create_directories(data);
    // The size is taken before the fork because a restart on the same folder finds the old port
    // line in the log. With 900 bytes seen, a line at 850 is ignored and one at 920 is accepted.
    std::size_t seen = ReadFile(log_).size();  // the log goes on across restarts
    pid_ = fork();
    if (pid_ == 0) {
      if (!std::freopen(log_.c_str(), "a", stderr)) _exit(126);
      setenv("KELVORA_SERVER_DEVELOPMENT", "true", 1);
      setenv("KELVORA_SERVER_ACCESS_LOG", "false", 1);
      // One machine plays all the clients here, so the allowances per client are set far above
      // what the runs send.
      setenv("KELVORA_SERVER_CODE_REQUESTS_PER_CLIENT", "100000", 1);
      setenv("KELVORA_SERVER_OTP_REQUESTS_PER_CLIENT", "100000", 1);
      setenv("KELVORA_SERVER_UNLINK_REQUESTS_PER_CLIENT", "100000", 1);
      // These come last so that a caller's setting replaces one of the same name above. putenv
      // keeps the pointer instead of copying, which works because the strings live until exec
      // replaces the child.
      for (const auto& e : env) putenv(const_cast<char*>(e.c_str()));
      // Port 0 lets the system pick a free port; the parent learns it from the log. If exec fails,
      // _exit leaves without running the exit handlers and buffers copied from the parent.
      execl(binary.c_str(), binary.c_str(), "--data", data.c_str(), "--port", "0", static_cast<char*>(nullptr));
      _exit(127);
    }
    // Polls up to 3000 times, 5 ms apart, so a server that never reports its port costs about 15
    // seconds and leaves port_ at 0.
    for (int i = 0; i < 3000 && port_ == 0; ++i) {
      std::string text = ReadFile(log_);
      auto at = text.rfind("listening on 127.0.0.1:");
      // 23 is the length of the searched text, so the number starts right behind it; stoi stops at
      // the first character that is not a digit.
      if (at != std::string::npos && at >= seen) port_ = static_cast<std::uint16_t>(std::stoi(text.substr(at + 23)));
      else std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
  }
  ~Server() { Stop(SIGTERM); }
  // Waits until the process is gone, so the next server on the same folder never overlaps this
  // one. Clearing pid_ makes a second call do nothing, as when the destructor runs after an
  // explicit SIGKILL.
  void Stop(int sig) {
    if (pid_ <= 0) return;
    kill(pid_, sig);
    waitpid(pid_, nullptr, 0);
    pid_ = -1;
  }
  std::uint16_t Port() const { return port_; }
  pid_t Pid() const { return pid_; }

private:
  std::string log_;
  pid_t pid_ = -1;
  std::uint16_t port_ = 0;
};

// One keep-alive connection, reopened when the server closes it.
class Client {
public:
  // Connects only at the first Post. A source address makes the connection leave from that local
  // address; an empty one leaves the choice to the system.
  Client(std::uint16_t port, std::string source = "") : port_(port), source_(std::move(source)) {}
  // Status and body; status 0 when no answer came.
  std::pair<int, std::string> Post(std::string_view path, const std::string& body) {
    // A kept connection may have been closed by the server since the last request, which shows
    // only when it is used. The second attempt reconnects and sends the whole request again, so
    // the server can see one request twice.
    for (int attempt = 0; attempt < 2; ++attempt) {
      if (!stream_ && !Connect()) return {0, ""};
      http::request<http::string_body> req(http::verb::post, beast::string_view(path.data(), path.size()), 11);
      req.set(http::field::host, "127.0.0.1");
      req.set(http::field::content_type, "application/x-www-form-urlencoded");
      req.body() = body;
      req.prepare_payload();
      beast::error_code ec;
      http::write(*stream_, req, ec);
      http::response<http::string_body> res;
      if (!ec) http::read(*stream_, buffer_, res, ec);
      if (!ec) {
        // The server announced that it will close, so the next Post starts on a new connection at
        // once and does not spend an attempt on the dead one.
        if (!res.keep_alive()) stream_.reset();
        return {static_cast<int>(res.result_int()), res.body()};
      }
      stream_.reset();
      // Only a closed or reset connection is worth the second attempt; other errors are reported
      // as status 0 straight away.
      if (ec != http::error::end_of_stream && ec != net::error::connection_reset && ec != net::error::eof) return {0, ""};
    }
    return {0, ""};
  }

private:
  bool Connect() {
    stream_.emplace(ioc_);
    beast::error_code ec;
    if (!source_.empty()) {
      stream_->socket().open(tcp::v4(), ec);
      if (!ec) stream_->socket().bind({net::ip::make_address(source_), 0}, ec);
    }
    if (!ec) stream_->socket().connect({net::ip::make_address("127.0.0.1"), port_}, ec);
    // Bytes left from the previous connection would otherwise be parsed as the start of the next
    // response.
    buffer_.clear();
    if (ec) stream_.reset();
    return stream_.has_value();
  }
  std::uint16_t port_;
  std::string source_;
  net::io_context ioc_;
  std::optional<beast::tcp_stream> stream_;
  beast::flat_buffer buffer_;
};

// The identity of one signed-in parent, reused by every later request. The passkey is empty until
// the server hands it out for a correct code.
struct Device {
  std::string mail, device, passkey;
};

std::optional<std::string> NewestCode(const std::string& outbox, const std::string& mail) {
  std::string newest;
  std::error_code ec;
  for (const auto& e : std::filesystem::directory_iterator(outbox, ec)) {
    std::string name = e.path().filename().string();
    if (name.find("-" + mail + ".eml") != std::string::npos && name > newest) newest = name;
  }
  if (newest.empty()) return std::nullopt;
  std::string text = ReadFile(outbox + "/" + newest);
  auto at = text.find("code is ");
  if (at == std::string::npos) return std::nullopt;
  // Skips the 8 characters of the searched text and takes the six of the code.
  return text.substr(at + 8, 6);
}

// Registers, reads the code from the outbox folder and trades it for a passkey. The number n gives
// each parent an address and device of its own; a failure at any step gives no device.
std::optional<Device> SignIn(Client& client, const std::string& outbox, int n) {
  Device d{"parent" + std::to_string(n) + "@example.org", Checksum::DeviceId("bench-device-" + std::to_string(n)), ""};
  if (client.Post(path::kRegister, RegisterRequest{d.mail, true, "en", ""}.ToForm(kSalt).Encode()).first != 200) return std::nullopt;
  std::optional<std::string> code;
  // The mail file may appear after the registration was answered, so this polls for about 2.5
  // seconds at most.
  for (int i = 0; i < 500 && !code; ++i) {
    code = NewestCode(outbox, d.mail);
    if (!code) std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  if (!code) return std::nullopt;
  auto reply = AccountReply::Parse(
      client.Post(path::kCode, CodeRequest{d.mail, *code, d.device, "bench", 2, ""}.ToForm(kSalt).Encode()).second);
  if (!reply || reply->result != "ok") return std::nullopt;
  d.passkey = reply->passkey;
  return d;
}

std::string ProgressBody(const Device& d, int stars, std::int64_t stamp) {
  ProgressRequest r;
  r.mail = d.mail;
  r.passkey = d.passkey;
  r.device = d.device;
  r.app = 2;
  ProgressRecord record;
  record.stars = stars;
  r.progress = record.ToJson();
  r.timestamp = std::to_string(stamp);
  r.setup = false;
  return r.ToForm(kSalt).Encode();
}

// Signs in one after another over a single connection. Failures are left out, so the result can be
// shorter than count and callers have to compare the sizes.
std::vector<Device> SignInMany(std::uint16_t port, const std::string& outbox, int count, int offset = 0) {
  std::vector<Device> devices;
  Client client(port);
  for (int i = 0; i < count; ++i)
    if (auto d = SignIn(client, outbox, offset + i)) devices.push_back(*d);
  return devices;
}

// A socket to the server from `source` (empty: the default address).
bool ConnectFrom(tcp::socket& s, const std::string& source, std::uint16_t port) {
  boost::system::error_code ec;
  if (!source.empty()) {
    s.open(tcp::v4(), ec);
    if (!ec) s.bind({net::ip::make_address(source), 0}, ec);
  }
  if (!ec) s.connect({net::ip::make_address("127.0.0.1"), port}, ec);
  return !ec;
}

// The i-th of many loopback addresses, none of them 127.0.0.x.
std::string SpreadAddress(int i) {
  return "127." + std::to_string(1 + i / 62500) + "." + std::to_string(i / 250 % 250) + "." + std::to_string(1 + i % 250);
}

// 1. The idle-socket flood, from one address or one socket per address of `addresses`.
void Flood(const std::string& binary, const std::string& work, int sockets, int seconds, int addresses = 1) {
  const std::string folder = work + (addresses > 1 ? "/spread" : "/flood");
  Server server(binary, folder, {});
  if (!server.Port()) return void(std::printf("flood: the server did not start\n"));
  auto parent = SignInMany(server.Port(), folder + "/outbox", 1);
  if (parent.empty()) return void(std::printf("flood: sign-in failed\n"));
  std::atomic<bool> stop{false};
  std::atomic<long> connects{0}, reopened{0};
  std::thread flood([&] {
    net::io_context ioc;
    std::vector<std::unique_ptr<tcp::socket>> open;
    std::size_t next = 0;
    while (!stop) {
      if (open.size() < static_cast<std::size_t>(sockets)) {
        auto s = std::make_unique<tcp::socket>(ioc);
        std::string source = addresses > 1 ? SpreadAddress(static_cast<int>(open.size()) % addresses) : "";
        bool ok = ConnectFrom(*s, source, server.Port());
        ++connects;
        if (ok) open.push_back(std::move(s));
        continue;
      }
      // Reopen the ones the server has dropped.
      auto& s = open[next++ % open.size()];
      s->non_blocking(true);
      char byte;
      boost::system::error_code ec;
      s->read_some(net::buffer(&byte, 1), ec);
      if (ec && ec != net::error::would_block) {
        std::size_t at = (next - 1) % open.size();
        s = std::make_unique<tcp::socket>(ioc);
        ConnectFrom(*s, addresses > 1 ? SpreadAddress(static_cast<int>(at) % addresses) : "", server.Port());
        ++connects;
        ++reopened;
      }
    }
  });
  std::this_thread::sleep_for(std::chrono::seconds(1));
  const int logins = 159;
  std::atomic<int> failed{0};
  std::vector<std::thread> parents;
  auto body = PasskeyRequest{parent[0].mail, parent[0].passkey, parent[0].device, 2, ""}.ToForm(kSalt).Encode();
  auto end = Clock::now() + std::chrono::seconds(seconds);
  for (int t = 0; t < 3; ++t)
    parents.emplace_back([&, t] {
      for (int i = t; i < logins; i += 3) {
        Client c(server.Port(), "127.0.0.2");  // each login on a new connection, as a new app start
        auto reply = AccountReply::Parse(c.Post(path::kLogin, body).second);
        if (!reply || reply->result != "ok") ++failed;
        auto left = end - Clock::now();
        if (left > Clock::duration::zero()) std::this_thread::sleep_for(left / ((logins - i) / 3 + 1));
      }
    });
  for (auto& p : parents) p.join();
  stop = true;
  flood.join();
  std::printf("flood: %d idle sockets from %s (%ld connects, %ld reopened): %d of %d logins from another address failed\n",
              sockets, addresses > 1 ? (std::to_string(addresses) + " addresses").c_str() : "one address", connects.load(),
              reopened.load(), failed.load(), logins);
}

// 2. Durable progress writes a second. The writers are asynchronous keep-alive connections on a
// few client threads (one request in flight on each, as a game sends them), so that the client
// costs little beside the server; its CPU time is reported beside the server's.

// How long one durable 4 KiB overwrite takes in `folder` now: the floor under every commit.
double FsyncMillis(const std::string& folder) {
  // Gives the median of up to 40 syncs, or 0 when none could be measured, which main takes as
  // unknown.
  std::string path = folder + "/fsync-probe";
  int fd = ::open(path.c_str(), O_CREAT | O_WRONLY | O_TRUNC | O_CLOEXEC, 0600);
  if (fd < 0) return 0;
  char block[4096] = {};
  std::vector<double> ms;
  for (int i = 0; i < 40; ++i) {
    // Cycles through eight blocks: the first eight writes extend the file and the other 32
    // overwrite it, so the median reflects overwrites. The write itself stays outside the timed
    // span.
    if (::pwrite(fd, block, sizeof block, (i % 8) * 4096) < 0) break;
    auto start = Clock::now();
    if (::fdatasync(fd) != 0) break;
    ms.push_back(std::chrono::duration<double, std::milli>(Clock::now() - start).count());
  }
  ::close(fd);
  ::unlink(path.c_str());
  if (ms.empty()) return 0;
  std::sort(ms.begin(), ms.end());
  return ms[ms.size() / 2];
}

double CpuSeconds(pid_t pid) {
  std::string text = ReadFile("/proc/" + std::to_string(pid) + "/stat");
  // The command name stands in brackets and may itself hold spaces or brackets, so only the last
  // closing one marks where the plain fields begin.
  auto close = text.rfind(')');
  if (close == std::string::npos) return 0;
  // Skipping the bracket and the space lands on field 3, which is why the loop below starts
  // counting at 3.
  std::istringstream in(text.substr(close + 2));
  std::string field;
  double ticks = 0;
  for (int i = 3; i <= 15 && in >> field; ++i)
    if (i == 14 || i == 15) ticks += std::stod(field);  // utime, stime
  // Clock ticks become seconds: 250 ticks at 100 per second are 2.5 s.
  return ticks / static_cast<double>(sysconf(_SC_CLK_TCK));
}

// Covers all threads of this process, user and system time together, so a difference of two calls
// shows what the load generator cost in between.
double OwnCpuSeconds() {
  rusage u{};
  getrusage(RUSAGE_SELF, &u);
  return static_cast<double>(u.ru_utime.tv_sec + u.ru_stime.tv_sec) +
         static_cast<double>(u.ru_utime.tv_usec + u.ru_stime.tv_usec) / 1e6;
}

// The first number in the file is the average over the last minute, so it still carries load from
// before a short run.
double LoadAverage() {
  double one = 0;
  std::istringstream(ReadFile("/proc/loadavg")) >> one;
  return one;
}

// One keep-alive connection writing progress over and over, asynchronously.
class AsyncWriter : public std::enable_shared_from_this<AsyncWriter> {
public:
  AsyncWriter(net::io_context& ioc, std::uint16_t port, Device device, const std::atomic<bool>& stop,
              const std::atomic<bool>& counting)
      : socket_(ioc), port_(port), device_(std::move(device)), stop_(stop), counting_(counting) {
    // Room for 262,144 values, 1 MiB per writer, so that the vector need not grow and copy in the
    // middle of a normal run.
    latencies_.reserve(1 << 18);
    ProgressRecord record;
    record.stars = 42;
    std::string progress = record.ToJson();
    // Everything that stays the same is joined once, in the order of the form's fields. Next then
    // only adds the stamp and the setup value to get the text for the checksum.
    base_ = device_.mail + device_.passkey + device_.device + "2" + progress;
    Form fields;
    fields.Add("mail", device_.mail);
    fields.Add("passkey", device_.passkey);
    fields.Add("device", device_.device);
    fields.Add("app", 2);
    fields.Add("progress", progress);
    // The fixed fields are encoded once; the stamp appended later is plain digits and needs no
    // escaping.
    prefix_ = fields.Encode() + "&timestamp=";
    request_ = http::request<http::string_body>(http::verb::post, beast::string_view(path::kProgress.data(), path::kProgress.size()), 11);
    request_.set(http::field::host, "127.0.0.1");
    request_.set(http::field::content_type, "application/x-www-form-urlencoded");
  }
  // Connects while no client thread runs yet and queues the first write, which starts moving when
  // the context is run. A writer that cannot connect queues nothing and adds nothing to the
  // figures.
  void Start() {
    beast::error_code ec;
    socket_.connect({net::ip::make_address("127.0.0.1"), port_}, ec);
    // Stops the system from holding small packets back to merge them, which would show up as
    // latency.
    socket_.set_option(tcp::no_delay(true), ec);
    if (!ec) Next();
  }
  // Plain counters are enough: each writer belongs to one context with one thread, and Writes
  // reads them after joining it.
  long ok = 0, other = 0;
  std::vector<float> latencies_;  // milliseconds, while counting

private:
  // Each reply calls this again, so exactly one request is in flight per connection. Returning on
  // stop queues no more work, and once all writers of a context have done so its run() returns and
  // the thread can be joined.
  void Next() {
    if (stop_) return;
    ++stamp_;
    // The same record with a newer time stamp each time: only the stamp and the checksum change,
    // and every write is stored.
    std::string stamp = std::to_string(stamp_);
    request_.body().assign(prefix_).append(stamp).append("&setup=false&cs=");
    request_.body().append(Checksum::Make(base_ + stamp + "false", kSalt));
    request_.prepare_payload();
    // Taken after the checksum and the headers are ready, so the latency holds only the exchange
    // with the server.
    sent_ = Clock::now();
    // The captured pointer keeps the writer alive until the handler has run. Request, response and
    // buffer are members because the operation refers to them after this method has returned.
    http::async_write(socket_, request_, [self = shared_from_this()](beast::error_code ec, std::size_t) {
      if (ec) return;
      // The response object is reused, so the previous reply is cleared before the next one is
      // read into it.
      self->response_ = {};
      http::async_read(self->socket_, self->buffer_, self->response_,
                       [self](beast::error_code rec, std::size_t) { self->OnReply(rec); });
    });
  }
  void OnReply(beast::error_code ec) {
    if (ec) return;
    // Read once, so that a reply arriving as counting flips gets both a latency and a tally or
    // neither.
    bool counted = counting_.load(std::memory_order_relaxed);
    if (counted) latencies_.push_back(std::chrono::duration<float, std::milli>(Clock::now() - sent_).count());
    if (counted) {
      // Comparing with the known text is cheaper than parsing and keeps the client's share of CPU
      // low. Only a body that differs is parsed.
      bool stored = response_.result_int() == 200 && response_.body() == OkJson();
      if (!stored) {
        auto reply = ProgressReply::Parse(response_.body());
        stored = response_.result_int() == 200 && reply && reply->result == "ok";
      }
      (stored ? ok : other) += 1;
    }
    Next();
  }
  static const std::string& OkJson() {
    static const std::string json = ProgressReply::Ok().ToJson();
    return json;
  }
  tcp::socket socket_;
  std::uint16_t port_;
  Device device_;
  std::string base_, prefix_;  // the checksum's text and the body up to the time stamp
  // Both flags belong to Writes, which joins the client threads before they go out of scope.
  const std::atomic<bool>& stop_;
  const std::atomic<bool>& counting_;
  std::int64_t stamp_ = 1000;
  http::request<http::string_body> request_;
  http::response<http::string_body> response_;
  beast::flat_buffer buffer_;
  Clock::time_point sent_;
};

// All zeros when the server did not start or a sign-in failed.
struct WriteFigures {
  double perSecond = 0;
  double p50 = 0, p99 = 0;             // milliseconds from request to reply
  double serverCpu = 0, clientCpu = 0;  // cores busy, on average
  double fsyncBefore = 0, fsyncAfter = 0, load = 0;
  long notOk = 0;
};

WriteFigures Writes(const std::string& binary, const std::string& data, int groupMax, int connections, int seconds,
                    int clientThreads) {
  WriteFigures f;
  // All writers come from this one host.
  Server server(binary, data, {"KELVORA_SERVER_GROUP_COMMIT_MAX=" + std::to_string(groupMax),
                               // One host carries every connection, as a classroom behind one address:
                               // two per device, as the operator's manual sizes it.
                               "KELVORA_SERVER_MAX_CONNECTIONS_PER_CLIENT=" + std::to_string(2 * connections)});
  if (!server.Port()) return f;
  auto devices = SignInMany(server.Port(), data + "/outbox", connections);
  if (static_cast<int>(devices.size()) != connections) return f;
  std::atomic<bool> stop{false}, counting{false};
  std::vector<std::unique_ptr<net::io_context>> contexts;
  for (int t = 0; t < clientThreads; ++t) contexts.push_back(std::make_unique<net::io_context>(1));
  std::vector<std::shared_ptr<AsyncWriter>> writers;
  for (int i = 0; i < connections; ++i) {
    writers.push_back(std::make_shared<AsyncWriter>(*contexts[i % clientThreads], server.Port(), devices[i], stop,
                                                    counting));
    writers.back()->Start();
  }
  f.fsyncBefore = FsyncMillis(data);
  std::vector<std::thread> threads;
  for (auto& c : contexts) threads.emplace_back([ctx = c.get()] { ctx->run(); });
  std::this_thread::sleep_for(std::chrono::milliseconds(500));  // warm up
  double serverCpu = CpuSeconds(server.Pid()), clientCpu = OwnCpuSeconds(), load = LoadAverage();
  auto start = Clock::now();
  counting = true;
  std::this_thread::sleep_for(std::chrono::seconds(seconds));
  counting = false;
  double elapsed = std::chrono::duration<double>(Clock::now() - start).count();
  f.serverCpu = (CpuSeconds(server.Pid()) - serverCpu) / elapsed;
  f.clientCpu = (OwnCpuSeconds() - clientCpu) / elapsed;
  f.load = (load + LoadAverage()) / 2;
  stop = true;
  for (auto& t : threads) t.join();
  f.fsyncAfter = FsyncMillis(data);
  std::vector<float> all;
  for (auto& w : writers) {
    f.perSecond += static_cast<double>(w->ok);
    f.notOk += w->other;
    all.insert(all.end(), w->latencies_.begin(), w->latencies_.end());
  }
  f.perSecond /= elapsed;
  std::sort(all.begin(), all.end());
  if (!all.empty()) {
    f.p50 = all[all.size() / 2];
    f.p99 = all[all.size() * 99 / 100];
  }
  return f;
}

void PrintWrites(const char* name, const WriteFigures& f) {
  std::printf("  %-22s %7.0f/s  p50 %.2f ms  p99 %.2f ms  server %.2f cores  client %.2f cores  "
              "fdatasync %.2f/%.2f ms  load %.1f%s\n",
              name, f.perSecond, f.p50, f.p99, f.serverCpu, f.clientCpu, f.fsyncBefore, f.fsyncAfter, f.load,
              f.notOk ? ("  (" + std::to_string(f.notOk) + " not ok)").c_str() : "");
}

// Known against unknown addresses on the code check and the unlink: the answer is the same, and
// so should the time be. Medians of interleaved requests.
void KnownAndUnknown(const std::string& binary, const std::string& work, int rounds) {
  Server server(binary, work + "/probe", {});
  if (!server.Port()) return;
  auto devices = SignInMany(server.Port(), work + "/probe/outbox", 1);
  if (devices.empty()) return;
  Device known = devices[0];
  // Only the address differs from the known device, so a difference in time cannot come from the
  // other fields.
  Device unknown{"stranger@example.org", known.device, known.passkey};
  // One connection serves all requests. Opening it falls into the first measurement only, which
  // the median absorbs.
  Client c(server.Port());
  for (bool otp : {true, false}) {
    std::vector<double> times[2];
    int differing = 0;
    // Alternating the two addresses lets a slow phase of the machine hit both alike.
    for (int i = 0; i < rounds; ++i) {
      std::string bodies[2];
      for (int k = 0; k < 2; ++k) {
        const Device& d = k == 0 ? known : unknown;
        std::string body = otp ? CodeRequest{d.mail, "123456", d.device, "bench", 2, ""}.ToForm(kSalt).Encode()
                               : PasskeyRequest{d.mail, "0000", d.device, 2, ""}.ToForm(kSalt).Encode();
        auto start = Clock::now();
        bodies[k] = c.Post(otp ? path::kCode : path::kUnlink, body).second;
        times[k].push_back(std::chrono::duration<double, std::micro>(Clock::now() - start).count());
      }
      differing += bodies[0] != bodies[1];
    }
    for (auto& t : times) std::sort(t.begin(), t.end());
    std::printf("%s: known address %.0f us, unknown %.0f us (medians of %d), %d answers differed\n",
                otp ? "kv-otp" : "kv-unlink", times[0][times[0].size() / 2], times[1][times[1].size() / 2], rounds,
                differing);
  }
}

// 3. kill -9 in the middle of the writes. What the server holds is read back by sending an old
// copy that no writer ever sends (stars beyond what they write), so the answer is always "update".
constexpr int kProbeStars = 123456;

void KillTrials(const std::string& binary, const std::string& work, int connections, int trials) {
  std::string data = work + "/kill";
  std::vector<Device> devices;
  std::vector<std::int64_t> acked(connections, 0), sent(connections, 0);
  std::mt19937 random(42);
  long lost = 0, acknowledged = 0;
  int ran = 0;
  for (int trial = 0; trial < trials; ++trial) {
    Server server(binary, data, {"KELVORA_SERVER_MAX_CONNECTIONS_PER_CLIENT=" + std::to_string(2 * connections)});
    if (!server.Port()) break;
    if (devices.empty()) devices = SignInMany(server.Port(), data + "/outbox", connections);
    if (static_cast<int>(devices.size()) != connections) break;
    // What the restarted server holds must not be older than what was acknowledged before.
    if (trial > 0) {
      Client c(server.Port());
      for (int i = 0; i < connections; ++i) {
        auto reply = ProgressReply::Parse(c.Post(path::kProgress, ProgressBody(devices[i], kProbeStars, 1)).second);
        std::int64_t stored = reply && reply->result == "update" ? std::stoll(reply->timestamp) : 0;
        if (stored < acked[i]) ++lost;
      }
    }
    std::atomic<bool> stop{false};
    std::vector<std::thread> writers;
    std::mutex m;
    for (int i = 0; i < connections; ++i)
      writers.emplace_back([&, i] {
        Client c(server.Port());
        while (!stop) {
          std::int64_t stamp;
          {
            std::lock_guard lock(m);
            stamp = 1000 + (++sent[i]) + 1000000LL * trial;
          }
          auto [status, body] = c.Post(path::kProgress, ProgressBody(devices[i], static_cast<int>(stamp % 1000), stamp));
          if (status == 0) return;
          auto reply = ProgressReply::Parse(body);
          if (status == 200 && reply && reply->result == "ok") {
            std::lock_guard lock(m);
            acked[i] = std::max(acked[i], stamp);
            ++acknowledged;
          }
        }
      });
    std::this_thread::sleep_for(std::chrono::milliseconds(300 + random() % 700));
    server.Stop(SIGKILL);
    stop = true;
    for (auto& w : writers) w.join();
    ++ran;
  }
  // The last trial's writes, checked on one more start.
  Server server(binary, data, {});
  if (server.Port() && !devices.empty()) {
    Client c(server.Port());
    for (int i = 0; i < connections; ++i) {
      auto reply = ProgressReply::Parse(c.Post(path::kProgress, ProgressBody(devices[i], kProbeStars, 1)).second);
      std::int64_t stored = reply && reply->result == "update" ? std::stoll(reply->timestamp) : 0;
      if (stored < acked[i]) ++lost;
    }
  }
  std::printf("kill -9: %d trials at %d connections, %ld writes acknowledged, %ld acknowledged writes lost\n", ran,
              connections, acknowledged, lost);
}

}  // namespace

int main(int argc, char** argv) {
  std::string binary, folder = "/tmp", parts = "flood,spread,writes,probe,kill";
  int seconds = 5, trials = 25, connections = 64, sockets = 10000, clientThreads = 4;
  for (int i = 1; i + 1 < argc; i += 2) {
    std::string a = argv[i];
    if (a == "--server") binary = argv[i + 1];
    else if (a == "--seconds") seconds = std::stoi(argv[i + 1]);
    else if (a == "--trials") trials = std::stoi(argv[i + 1]);
    else if (a == "--connections") connections = std::stoi(argv[i + 1]);
    else if (a == "--sockets") sockets = std::stoi(argv[i + 1]);
    else if (a == "--client-threads") clientThreads = std::max(1, std::stoi(argv[i + 1]));
    else if (a == "--parts") parts = argv[i + 1];  // some of flood,writes,probe,kill
    else if (a == "--folder") folder = argv[i + 1];  // where the databases go (its disk sets the pace)
  }
  auto part = [&](const char* name) { return ("," + parts + ",").find("," + std::string(name) + ",") != std::string::npos; };
  if (binary.empty()) {
    // Beside this program in the build tree: bench/../server/kelvora-server.
    binary = (std::filesystem::canonical("/proc/self/exe").parent_path().parent_path() / "server/kelvora-server").string();
  }
  signal(SIGPIPE, SIG_IGN);
  rlimit limit{};
  getrlimit(RLIMIT_NOFILE, &limit);
  limit.rlim_cur = limit.rlim_max;
  setrlimit(RLIMIT_NOFILE, &limit);
  if (limit.rlim_cur != RLIM_INFINITY && static_cast<long>(limit.rlim_cur) < sockets + 200) sockets = static_cast<int>(limit.rlim_cur) - 200;

  std::string pattern = folder + "/kelvora-load-XXXXXX";
  std::string work = mkdtemp(pattern.data());
  std::printf("kelvora-server load, %s, %u cores, load average %.1f\n", binary.c_str(),
              std::thread::hardware_concurrency(), LoadAverage());
  if (part("flood")) Flood(binary, work, sockets, seconds);
  if (part("spread")) Flood(binary, work, std::min(12000, sockets + 2000), seconds, 12000);
  if (part("writes")) {
    // The yardstick first, then group commit, on fresh databases in the same folder.
    auto single = Writes(binary, work + "/single", 1, connections, seconds, clientThreads);
    auto grouped = Writes(binary, work + "/grouped", 256, connections, seconds, clientThreads);
    std::printf("durable progress writes at %d connections (%d client threads):\n", connections, clientThreads);
    PrintWrites("one commit per write", single);
    PrintWrites("group commit", grouped);
    std::printf("  group commit / one commit per write: %.1fx\n",
                single.perSecond > 0 ? grouped.perSecond / single.perSecond : 0.0);
    // Each connection waits for a sync before it sends again: the disk's sync time bounds them all.
    double sync = std::max(grouped.fsyncBefore, grouped.fsyncAfter);
    if (sync > 0)
      std::printf("  at most %.0f/s while one sync takes %.2f ms (%d connections, one write in flight each)\n",
                  connections * 1000.0 / sync, sync, connections);
  }
  if (part("probe")) KnownAndUnknown(binary, work, 25);
  if (part("kill")) KillTrials(binary, work, connections, trials);
  std::error_code ec;
  std::filesystem::remove_all(work, ec);
  return 0;
}
