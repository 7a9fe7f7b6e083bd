// SPDX-License-Identifier: GPL-3.0-or-later
#include "server/HttpServer.h"

#include <fcntl.h>
#include <sys/socket.h>
#include <unistd.h>

#include <boost/asio/post.hpp>
#include <cerrno>

#include "platform/base/Log.h"
#include "server/HttpSession.h"

namespace kelvora::server {

namespace net = boost::asio;
namespace ssl = net::ssl;
using tcp = net::ip::tcp;
using platform::Log;

namespace {

// Accepts connections, admits or refuses them, and starts a session on one of the I/O threads for
// those let in. Listen prepares TLS and the socket, Run starts the accept loop, the report timer
// and the threads, and Shutdown ends them. The accept loop and both timers run on the first
// context. sessions_, perPeer_ and arrivals_ are guarded by sessionsMutex_; the last hold on a
// session must not be dropped under that lock, because its unregistering takes the lock again.
thread_local int ioThread = -1;

std::vector<std::unique_ptr<net::io_context>> MakeContexts(int count) {
  std::vector<std::unique_ptr<net::io_context>> contexts;
  // The hint 1 tells Asio that a single thread runs the context. A count of 0 or less still gives
  // one, which the acceptor and timers need.
  for (int i = 0; i < std::max(count, 1); ++i) contexts.push_back(std::make_unique<net::io_context>(1));
  return contexts;
}

// Plain form of a peer address, so that IPv4 clients on a dual-stack socket count as themselves.
std::string PeerOf(const tcp::socket& socket) {
  boost::system::error_code ec;
  auto remote = socket.remote_endpoint(ec);
  // The peer may already have gone, and the socket then has no remote address to give.
  if (ec) return "unknown";
  auto address = remote.address();
  if (address.is_v6() && address.to_v6().is_v4_mapped())
    return net::ip::make_address_v4(net::ip::v4_mapped, address.to_v6()).to_string();
  return address.to_string();
}

// Sets `out` only once everything has loaded, so after a failure the caller still has what it had.
// Returns the error text, or nothing on success.
std::optional<std::string> LoadTls(const ServerSettings& s, std::shared_ptr<ssl::context>* out) {
  auto context = std::make_shared<ssl::context>(ssl::context::tls_server);
  boost::system::error_code ec;
  context->set_options(ssl::context::default_workarounds | ssl::context::no_sslv2 | ssl::context::no_sslv3 |
                           ssl::context::no_tlsv1 | ssl::context::no_tlsv1_1 | ssl::context::single_dh_use,
                       ec);
  // TLS 1.2 only with forward secrecy and authenticated encryption (TLS 1.3 has nothing else).
  if (SSL_CTX_set_cipher_list(context->native_handle(), "ECDHE+AESGCM:ECDHE+CHACHA20") != 1)
    return std::string("cannot set the TLS 1.2 cipher suites");
  // The certificate goes first: OpenSSL checks a key against the certificate already loaded, so a
  // pair that does not match is reported at the key.
  context->use_certificate_chain_file(s.tlsCertificateFile, ec);
  if (ec) return "cannot load the TLS certificate " + s.tlsCertificateFile + ": " + ec.message();
  context->use_private_key_file(s.tlsKeyFile, ssl::context::pem, ec);
  if (ec) return "cannot load the TLS key " + s.tlsKeyFile + ": " + ec.message();
  *out = std::move(context);
  return std::nullopt;
}

}  // namespace

// Proxy settings that cannot be parsed fall back to defaults. Both connection limits are raised to
// at least 1, and the reserve is held to half the total: with 10 connections and a reserve of 50
// it becomes 5.
HttpServer::HttpServer(const ServerSettings& settings, RequestHandler& handler)
    : settings_(settings),
      handler_(handler),
      proxies_(TrustedProxies::Parse(settings.trustedProxies, nullptr).value_or(TrustedProxies())),
      proxyHeader_(TrustedProxies::ParseHeader(settings.proxyHeader).value_or(TrustedProxies::Header::XForwardedFor)),
      maxConnections_(static_cast<std::size_t>(std::max(settings.maxConnections, 1))),
      perClient_(static_cast<std::size_t>(std::max(settings.maxConnectionsPerClient, 1))),
      reserve_(std::min(static_cast<std::size_t>(std::max(settings.connectionReserve, 0)), maxConnections_ / 2)),
      contexts_(MakeContexts(settings.ioThreads)),
      acceptor_(*contexts_.front()),
      acceptPause_(*contexts_.front()),
      reportTimer_(*contexts_.front()) {}

// After an explicit Shutdown the thread list is empty, so the stop is not run twice.
HttpServer::~HttpServer() {
  if (!threads_.empty()) Shutdown();
  if (spareDescriptor_ >= 0) ::close(spareDescriptor_);
}

std::optional<std::string> HttpServer::ReloadTls() {
  if (!settings_.TlsEnabled()) return std::nullopt;
  std::shared_ptr<ssl::context> fresh;
  // The files are read before the lock is taken, so accepting does not wait for the disk. OnAccept
  // takes its own share of the context, so the swap below cannot destroy one that it is using.
  if (auto error = LoadTls(settings_, &fresh)) return error;
  std::lock_guard lock(tlsMutex_);
  tls_ = std::move(fresh);
  return std::nullopt;
}

std::optional<std::string> HttpServer::Listen() {
  if (auto error = ReloadTls()) return error;
  boost::system::error_code ec;
  auto address = net::ip::make_address(settings_.bind, ec);
  if (ec) return "the bind address \"" + settings_.bind + "\" is not an IP address";
  tcp::endpoint endpoint(address, settings_.port);
  std::string where = "port " + std::to_string(settings_.port) + " on " + settings_.bind;
  acceptor_.open(endpoint.protocol(), ec);
  // Each step runs only while `ec` is clear, so the first failure is the one reported. Address
  // reuse lets a restarted server bind while old connections are still in TIME_WAIT.
  if (!ec) acceptor_.set_option(net::socket_base::reuse_address(true), ec);
  if (!ec) acceptor_.bind(endpoint, ec);
  if (ec == net::error::address_in_use) return where + " is already in use (is another server running?)";
  if (ec == net::error::access_denied) return "no permission to listen on " + where;
  if (!ec) acceptor_.listen(net::socket_base::max_listen_connections, ec);
  if (ec) return "cannot listen on " + where + ": " + ec.message();
  // ShedOneConnection calls accept4 on this socket directly; in blocking mode that would hold up
  // the I/O thread when no connection is waiting.
  acceptor_.native_non_blocking(true, ec);
  port_ = acceptor_.local_endpoint().port();
  // Kept for the moment the process runs out of descriptors: closing it makes room to shed one.
  spareDescriptor_ = ::open("/dev/null", O_RDONLY | O_CLOEXEC);
  return std::nullopt;
}

void HttpServer::Run() {
  // The guards come before the threads: run() returns at once on a context with nothing to do, and
  // its thread would end.
  for (auto& c : contexts_) work_.push_back(net::make_work_guard(*c));
  Accept();
  ScheduleReport();
  for (std::size_t i = 0; i < contexts_.size(); ++i)
    threads_.emplace_back([ctx = contexts_[i].get(), i] {
      ioThread = static_cast<int>(i);
      ctx->run();
    });
}

int HttpServer::ThisIoThread() { return ioThread; }

void HttpServer::Accept() {
  // Connections are dealt round the I/O threads.
  auto& context = *contexts_[nextContext_++ % contexts_.size()];
  // The new socket belongs to the chosen context, while OnAccept runs on the acceptor's. With 4
  // contexts the sockets go to 0, 1, 2, 3 and then 0 again. Only one accept is pending at a time,
  // so nextContext_ needs no lock.
  acceptor_.async_accept(context, [this](boost::system::error_code ec, tcp::socket socket) {
    OnAccept(ec, std::move(socket));
  });
}

// Call with sessionsMutex_ held. Entries leave the list as they are looked at, whether or not they
// can be shed, so a later call does not go over them again.
bool HttpServer::ShedOldestIdle(std::vector<std::shared_ptr<HttpSessionBase>>& seen) {
  while (!arrivals_.empty()) {
    auto session = arrivals_.front().lock();
    arrivals_.pop_front();
    if (!session) continue;
    // Without this hold, `session` could be the last one when it goes out of scope, and
    // unregistering would lock sessionsMutex_ a second time on this thread.
    seen.push_back(session);
    if (session->Shed()) {
      ++shedIdle_;
      return true;
    }
  }
  return false;
}

// Call with sessionsMutex_ held. The cap per client is checked before any shedding, so a client at
// its cap cannot push out another's waiting connection.
const char* HttpServer::Refusal(const std::string& group, bool trusted,
                                std::vector<std::shared_ptr<HttpSessionBase>>& seen) {
  std::size_t open = sessions_.size();
  auto it = perPeer_.find(group);
  std::size_t mine = it == perPeer_.end() ? 0 : it->second;
  if (!trusted && mine >= perClient_) return "per-client";
  // Full, or into the reserve kept for new clients: a connection that has said nothing yet
  // (the oldest such) goes before one that is about to.
  if (open >= maxConnections_) {
    // This limit holds for trusted proxies too, which pass the other two.
    if (!ShedOldestIdle(seen)) return "full";
  } else if (!trusted && mine > 0 && open >= maxConnections_ - reserve_) {
    // With 1000 connections and a reserve of 100, a client that already has one open gets in from
    // 900 on only if another can be shed; a client with none may still take the last 100.
    if (!ShedOldestIdle(seen)) return "reserve";
  }
  return nullptr;
}

void HttpServer::OnAccept(boost::system::error_code ec, tcp::socket socket) {
  if (ec) {
    // Shutdown has closed the acceptor or is about to: no new accept is started, and the loop ends
    // here.
    if (ec == net::error::operation_aborted || stopping_) return;
    if (ec.value() == EMFILE || ec.value() == ENFILE) {
      // Out of descriptors: accepting again at once would spin. Shed the oldest waiting
      // connection, pause, then go on.
      ++descriptorsExhausted_;
      ShedOneConnection();
      acceptPause_.expires_after(std::chrono::milliseconds(100));
      acceptPause_.async_wait([this](boost::system::error_code wec) {
        if (!wec && !stopping_) Accept();
      });
      // The timer starts the next accept; going on to the end of the method would start a second
      // chain beside it.
      return;
    }
    ++acceptErrors_;
    lastAcceptError_ = ec.message();
  } else {
    std::string peer = PeerOf(socket);
    std::string group = TrustedProxies::ClientGroup(peer, settings_.ipv6ClientPrefix);
    bool trusted = proxies_.Contains(peer);
    const char* refusal = nullptr;
    std::vector<std::shared_ptr<HttpSessionBase>> seen;  // let go after the lock
    {
      std::lock_guard lock(sessionsMutex_);
      refusal = stopping_ ? "stopping" : Refusal(group, trusted, seen);
      // Counted under the same lock as the check. Unregister takes it off again and must compute
      // the same group from the peer.
      if (!refusal) ++perPeer_[group];
    }
    if (refusal) {
      std::string_view why(refusal);
      if (why == "full") ++refusedFull_;
      else if (why == "per-client") ++refusedPerClient_;
      else if (why == "reserve") ++refusedReserve_;
      boost::system::error_code ignored;
      socket.close(ignored);
    } else {
      // Replies are written whole; waiting to coalesce them only adds latency.
      boost::system::error_code ignored;
      socket.set_option(tcp::no_delay(true), ignored);
      std::shared_ptr<HttpSessionBase> session;
      std::shared_ptr<ssl::context> tls;
      {
        std::lock_guard lock(tlsMutex_);
        tls = tls_;
      }
      if (tls)
        session = std::make_shared<TlsSession>(std::move(socket), *this, peer, std::move(tls));
      else
        session = std::make_shared<PlainSession>(std::move(socket), *this, peer);
      {
        std::lock_guard lock(sessionsMutex_);
        // Registered before Start, so that Shutdown can find the session and Unregister has an
        // entry to remove. Without that entry Unregister returns early and the count in perPeer_
        // would stay.
        sessions_.emplace(session.get(), session);
        arrivals_.push_back(session);
        // Keep the list short: those at its front that have come and gone or been served.
        while (!arrivals_.empty()) {
          auto front = arrivals_.front().lock();
          if (front) seen.push_back(front);
          // The first fresh session ends the sweep; entries behind it stay until they reach the
          // front, even if their sessions have ended.
          if (front && front->Fresh()) break;
          arrivals_.pop_front();
        }
      }
      session->Start();
    }
  }
  if (!stopping_) Accept();
}

// Closing the spare frees one descriptor, which accept4 uses to take a waiting connection off the
// queue. That connection is closed at once, so its client gets an end instead of a long wait, and
// the spare is opened again.
void HttpServer::ShedOneConnection() {
  if (spareDescriptor_ < 0) return;
  ::close(spareDescriptor_);
  int fd = ::accept4(acceptor_.native_handle(), nullptr, nullptr, SOCK_CLOEXEC | SOCK_NONBLOCK);
  if (fd >= 0) ::close(fd);
  // If this fails the spare is -1, and later calls return without shedding.
  spareDescriptor_ = ::open("/dev/null", O_RDONLY | O_CLOEXEC);
}

void HttpServer::ScheduleReport() {
  reportTimer_.expires_after(std::chrono::seconds(settings_.logIntervalSeconds));
  reportTimer_.async_wait([this](boost::system::error_code ec) {
    if (ec || stopping_) return;
    Report();
    ScheduleReport();
  });
}

void HttpServer::Report() {
  std::string interval = std::to_string(settings_.logIntervalSeconds) + " s";
  // exchange reads and clears in one step, so a refusal counted meanwhile goes into the next
  // report instead of being lost.
  auto perClient = refusedPerClient_.exchange(0), reserve = refusedReserve_.exchange(0), full = refusedFull_.exchange(0);
  if (auto shed = shedIdle_.exchange(0))
    Log::Warning("Http: all " + std::to_string(maxConnections_) + " connections in use: closed " +
                 std::to_string(shed) + " that had sent no request yet in the last " + interval +
                 " to let others in");
  if (perClient + reserve + full > 0)
    Log::Warning("Http: refused " + std::to_string(perClient + reserve + full) + " connections in the last " +
                 interval + " (" + std::to_string(perClient) + " over the cap of " + std::to_string(perClient_) +
                 " per client, " + std::to_string(reserve) + " kept for new clients, " + std::to_string(full) +
                 " with all " + std::to_string(maxConnections_) + " in use)");
  if (auto n = descriptorsExhausted_.exchange(0))
    Log::Error("Http: out of file descriptors " + std::to_string(n) + " times in the last " + interval +
               "; waiting connections were shed (raise the open-file limit or lower max_connections)");
  if (auto n = acceptErrors_.exchange(0))
    Log::Warning("Http: accept failed " + std::to_string(n) + " times in the last " + interval + ": " +
                 lastAcceptError_);
  if (auto n = failedHandshakes_.exchange(0))
    Log::Info("Http: " + std::to_string(n) + " TLS handshakes failed in the last " + interval);
}

std::size_t HttpServer::OpenConnections() {
  std::lock_guard lock(sessionsMutex_);
  return sessions_.size();
}

// A session that is not registered, or no longer, changes no count. A group is erased when it
// reaches zero, so perPeer_ does not grow with each client ever seen.
void HttpServer::Unregister(HttpSessionBase* session, const std::string& peer) {
  std::lock_guard lock(sessionsMutex_);
  if (sessions_.erase(session) == 0) return;
  auto it = perPeer_.find(TrustedProxies::ClientGroup(peer, settings_.ipv6ClientPrefix));
  if (it != perPeer_.end() && --it->second == 0) perPeer_.erase(it);
}

// threads_ is empty before Run and after a finished shutdown, so a call at either time does
// nothing.
void HttpServer::Shutdown(std::chrono::steady_clock::time_point deadline) {
  if (threads_.empty()) return;
  stopping_ = true;
  // Asio's acceptor and timers must not be used from two threads at once, so they are closed on
  // the thread that runs them.
  net::post(acceptor_.get_executor(), [this] {
    boost::system::error_code ignored;
    acceptor_.close(ignored);
    acceptPause_.cancel();
    reportTimer_.cancel();
  });
  std::vector<std::shared_ptr<HttpSessionBase>> open;
  {
    std::lock_guard lock(sessionsMutex_);
    for (auto& [ptr, weak] : sessions_)
      if (auto s = weak.lock()) open.push_back(std::move(s));
  }
  // Called outside the lock, since a session that ends unregisters itself and needs it.
  for (auto& s : open) s->RequestShutdown();
  // These holds would keep ended sessions alive, and the loop below would wait for them until the
  // deadline.
  open.clear();
  for (;;) {
    {
      std::lock_guard lock(sessionsMutex_);
      if (sessions_.empty()) break;
    }
    if (std::chrono::steady_clock::now() >= deadline) {
      Log::Warning("Http: shutdown grace time over, closing the remaining connections");
      break;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  // The timer is cancelled, so the counts since its last run are logged here.
  Report();
  work_.clear();
  // stop() makes run() return even with handlers pending, so the joins do not wait for connections
  // that outlasted the deadline. Their handlers are destroyed with the contexts.
  for (auto& c : contexts_) c->stop();
  for (auto& t : threads_) t.join();
  threads_.clear();
}

}  // namespace kelvora::server
