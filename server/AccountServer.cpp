// SPDX-License-Identifier: GPL-3.0-or-later
#include "server/AccountServer.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>

#include "platform/base/Log.h"
#include "server/AccountService.h"
#include "server/AdServing.h"
#include "server/AdsCatalog.h"
#include "server/AnalyticsStore.h"
#include "server/CachedStorage.h"
#include "server/DeviceAuthCache.h"
#include "server/HttpServer.h"
#include "server/LogThrottle.h"
#include "server/MailQueue.h"
#include "server/OutboxMailer.h"
#include "server/PostgresReader.h"
#include "server/ServerRoutes.h"
#include "server/SmtpMailer.h"
#include "server/SqlStorage.h"
#include "server/StorageFactory.h"
#include "server/StorageHealth.h"
#include "server/StoragePool.h"

namespace kelvora::server {

using platform::Log;

namespace {
// Threads that wait for the disk on behalf of the group commits. The kernel folds syncs that
// wait behind one in flight into the next, so a few spare ones let every batch committed
// meanwhile join that next sync.
constexpr int kSyncThreads = 4;
}  // namespace

AccountServer::AccountServer(ServerSettings settings) : settings_(std::move(settings)) {}

// A std::thread destroyed while joinable ends the process, so the probe thread must be joined here
// even if nobody called Shutdown().
AccountServer::~AccountServer() { Shutdown(); }

// Returns an error text, or nullopt once the lock is held. The lock lives as long as the
// descriptor in folderLock_, which Shutdown() closes.
std::optional<std::string> AccountServer::LockDataFolder() {
  std::string folder = settings_.SqliteFolder();
  std::error_code ec;
  if (!std::filesystem::exists(folder)) {
    std::filesystem::create_directories(folder, ec);
    if (ec) return "cannot create the data folder " + folder + ": " + ec.message();
  }
  // Only its owner may enter the folder that holds the accounts.
  struct stat st {};
  // Changes the mode only when group or others have some right and the folder belongs to this
  // user: 0755 & 077 is 055, not zero, so it becomes 0700. A folder of another user is left as it
  // is.
  if (::stat(folder.c_str(), &st) == 0 && (st.st_mode & 077) != 0 && st.st_uid == ::geteuid())
    ::chmod(folder.c_str(), 0700);
  std::string path = folder + "/kelvora.lock";
  // O_CLOEXEC keeps a program started from here from inheriting the descriptor, which would hold
  // the lock after this server has gone.
  folderLock_ = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
  if (folderLock_ < 0) return "cannot create the lock file " + path;
  // LOCK_NB makes a second server fail at once with a message instead of waiting for the first one
  // to end.
  if (::flock(folderLock_, LOCK_EX | LOCK_NB) != 0) {
    ::close(folderLock_);
    folderLock_ = -1;
    return "another kelvora-server is already using the data folder " + folder;
  }
  std::string pid = std::to_string(::getpid()) + "\n";
  // The file is emptied first, so that a shorter pid leaves no digits of a longer one behind.
  if (::ftruncate(folderLock_, 0) == 0 && ::write(folderLock_, pid.data(), pid.size()) < 0) {
    // the pid is only a hint for the operator
  }
  return std::nullopt;
}

// Raises the soft limit of open files to the hard one, then lowers maxConnections to what is left
// after the server's own files. With a limit of 1024, 4 database, 4 I/O and 2 mail threads, the
// others take 64 + 4 × 12 + 2 × 2 = 116, which leaves 908 connections.
void AccountServer::FitOpenFileLimit() {
  rlimit limit{};
  if (::getrlimit(RLIMIT_NOFILE, &limit) != 0) return;
  if (limit.rlim_cur < limit.rlim_max) {
    rlimit raised = limit;
    raised.rlim_cur = limit.rlim_max;
    if (::setrlimit(RLIMIT_NOFILE, &raised) == 0) limit = raised;
  }
  if (limit.rlim_cur == RLIM_INFINITY) return;
  // Beside the connections: the database files and connections, the log, the mail relays.
  long long others = 64 + 4LL * (settings_.dbThreads + settings_.ioThreads + kSyncThreads) + 2LL * settings_.mailThreads;
  long long fit = static_cast<long long>(limit.rlim_cur) - others;
  // A very low limit could make the difference zero or negative; one connection is the least that
  // is kept.
  if (fit < 1) fit = 1;
  if (settings_.maxConnections > fit) {
    Log::Warning("Server: the open-file limit is " + std::to_string(limit.rlim_cur) + ", so max_connections is " +
                 std::to_string(fit) + " instead of " + std::to_string(settings_.maxConnections) +
                 " (raise LimitNOFILE or ulimit -n to allow more)");
    settings_.maxConnections = static_cast<int>(fit);
  }
}

// On an early error return the parts made so far stay in place; Shutdown(), at the latest from the
// destructor, takes them down.
std::optional<std::string> AccountServer::Start() {
  auto problems = settings_.Problems();
  if (!problems.empty()) {
    std::string text = "the settings are not complete: " + problems.front();
    for (std::size_t i = 1; i < problems.size(); ++i) text += "; " + problems[i];
    return text;
  }
  // Comes before HttpServer is given the settings, since it may lower maxConnections.
  FitOpenFileLimit();
  LogThrottle::SetDefaultInterval(std::chrono::seconds(settings_.logIntervalSeconds));
  // SQLite is owned by this process alone, so device checks can be remembered here; instances
  // sharing PostgreSQL always ask the database, as a link may change on another instance.
  const bool ownsDatabase = settings_.databaseUrl.empty();
  if (ownsDatabase) {
    if (auto error = LockDataFolder()) return error;
  }
  std::string error;
  auto codeKey = settings_.LoadCodeKey(&error);
  if (!codeKey) return error;

  health_ = std::make_shared<StorageHealth>();
  auto authCache = std::make_shared<DeviceAuthCache>();
  // `open` writes its reason into the shared `error`, which the callers below return. With SQLite
  // each connection is wrapped to share the one authCache, so that what one connection remembers
  // or drops counts for the others too.
  auto open = [&](bool migrate) -> std::unique_ptr<Storage> {
    auto storage = StorageFactory::Open(settings_, migrate, &error, health_.get());
    if (!storage || !ownsDatabase) return storage;
    return std::make_unique<CachedStorage>(std::move(storage), authCache);
  };
  std::vector<std::unique_ptr<Storage>> connections;
  for (int i = 0; i < settings_.dbThreads; ++i) {
    // Only the first connection migrates, and it is opened before the rest, so the others find the
    // schema already up to date.
    auto storage = open(i == 0);
    if (!storage) return error;
    connections.push_back(std::move(storage));
  }
  // The probe thread gets a connection outside the pool and without the cache, so a full queue of
  // database work does not hold up its pings.
  probeStorage_ = StorageFactory::Open(settings_, false, &error);
  if (!probeStorage_) return error;

  std::unique_ptr<Mailer> mailer;
  if (settings_.smtpUrl.empty()) {
    mailer = std::make_unique<OutboxMailer>(settings_.OutboxDir(), std::chrono::seconds(settings_.codeTtlSeconds));
  } else {
    mailer = std::make_unique<SmtpMailer>(settings_.smtpUrl, settings_.smtpUser, settings_.smtpPassword,
                                          settings_.mailFrom);
  }
  Log::Info("Mail: code mails go to " + settings_.MailDestination());
  mail_ = std::make_unique<MailQueue>(std::move(mailer), static_cast<std::size_t>(settings_.mailQueueLimit),
                                      settings_.mailThreads);
  pool_ = std::make_unique<StoragePool>(std::move(connections), static_cast<std::size_t>(settings_.dbQueueLimit),
                                        std::chrono::seconds(settings_.dbWaitSeconds),
                                        static_cast<std::size_t>(settings_.groupCommitMax));
  if (ownsDatabase) {
    std::vector<std::unique_ptr<Storage>> readers;
    for (int i = 0; i < settings_.ioThreads; ++i) {
      auto reader = open(false);
      if (!reader) return error;
      readers.push_back(std::move(reader));
    }
    pool_->AddInlineReaders(std::move(readers));
    std::vector<std::unique_ptr<Storage>> syncers;
    for (int i = 0; i < kSyncThreads; ++i) {
      auto syncer = open(false);
      if (!syncer) return error;
      syncers.push_back(std::move(syncer));
    }
    pool_->AddSyncers(std::move(syncers));
  }
  accounts_ = std::make_unique<AccountService>(settings_, *codeKey);
  ads_ = std::make_unique<AdsCatalog>();
  routes_ = std::make_unique<ServerRoutes>(*accounts_, *ads_, *pool_, *mail_, *health_);
  analytics_ = AnalyticsStore::Open(settings_, &error);
  if (!analytics_) return "analytics: " + error;
  routes_->SetAnalytics(analytics_.get());
  webGame_ = std::make_unique<WebGameFiles>(settings_.webRoot);
  routes_->SetWebGame(webGame_.get());
  http_ = std::make_unique<HttpServer>(settings_, *routes_);
  // The port is bound before the advertisements are loaded, because their public address may need
  // the port number that the system picks for port 0.
  if (auto listenError = http_->Listen()) {
    Shutdown();
    return listenError;
  }
  if (settings_.port == 0) settings_.port = http_->Port();  // so the public address names the real port
  *ads_ = AdsCatalog::Load(settings_.adsFile, settings_.PublicBaseUrl());
  adServing_ = AdServing::Load(settings_.adsFile.empty()
                                   ? std::string()
                                   : (std::filesystem::path(settings_.adsFile).parent_path() / "network").string());
  routes_->SetAdServing(adServing_.get());
  if (!ownsDatabase) {
    // A login needs one read: it goes from the I/O thread itself, on a connection of its own.
    for (std::size_t i = 0; i < http_->IoThreads(); ++i) {
      // The readers are added in the order of the I/O threads, since the lookup below uses the
      // thread's number as index into readers_.
      readers_.push_back(std::make_unique<PostgresReader>(
          http_->IoContext(i), settings_.databaseUrl, std::vector<std::string>{SqlStorage::kAuthenticateDeviceSql},
          std::chrono::seconds(settings_.dbWaitSeconds)));
      // At start an unreachable database is an error; a connection lost later is renewed by
      // Probe().
      if (auto readerError = readers_.back()->Reconnect()) {
        Shutdown();
        return readerError;
      }
    }
    routes_->SetLinkLookup([this](const AccountService::LoginWork& work, ServerRoutes::LinkFound found) {
      int thread = HttpServer::ThisIoThread();
      // On a thread without a reader the lookup returns false and leaves `found` uncalled.
      if (thread < 0 || static_cast<std::size_t>(thread) >= readers_.size()) return false;
      return readers_[static_cast<std::size_t>(thread)]->Run(
          0, {work.mailKey, work.device, std::to_string(work.app)},
          [found = std::move(found), hash = work.passkeyHash](std::optional<SqlRows> rows) {
            if (!rows) return found(std::nullopt);
            // The outer optional says whether the read worked, the inner one whether a link was
            // found. Building it in place keeps "no link" apart from the nullopt of a failed read,
            // a difference FinishLogin() answers with two replies.
            found(std::optional<std::optional<std::int64_t>>(std::in_place, SqlStorage::LinkedAccount(*rows, hash)));
          });
    });
  }
  // The thread starts only after readers_ is filled: Probe() walks that vector without a lock, so
  // it must not grow or shrink while the thread runs.
  prober_ = std::thread([this] { Probe(); });
  http_->Run();
  Log::Info("Server: listening on " + settings_.bind + ":" + std::to_string(http_->Port()) + " with " +
            (settings_.databaseUrl.empty() ? "SQLite " + settings_.SqlitePath() : std::string("PostgreSQL")) +
            (settings_.TlsEnabled() ? ", HTTPS" : ", plain HTTP") + ", up to " +
            std::to_string(settings_.maxConnections) + " connections" +
            (settings_.development ? " (development)" : ""));
  return std::nullopt;
}

// Runs on its own thread about twice a second until probeStop_ is set. probeMutex_ guards only
// that flag; it is released during the database calls, so Shutdown() can set the flag while one of
// them blocks.
void AccountServer::Probe() {
  std::unique_lock lock(probeMutex_);
  for (int round = 0; !probeStop_; ++round) {
    lock.unlock();
    probeStorage_->Maintain();
    if (round % 2 == 0) mail_->Sweep();  // every second
    bool reachable = probeStorage_->Ping();
    // The warning is written only when the state changes, not on each round of a long outage.
    if (health_->Reachable() != reachable)
      Log::Warning(reachable ? "Server: the database answers again" : "Server: the database does not answer");
    health_->SetReachable(reachable);
    // Readers that lost their connection get a new one (a blocking connect, kept off the I/O
    // threads) once the database answers again.
    if (reachable)
      for (auto& reader : readers_)
        if (!reader->Connected())
          if (auto error = reader->Reconnect()) readerTrouble_.Warning("Server: " + *error);
    lock.lock();
    // The predicate ends the pause at once when Shutdown() sets the flag, and also when it was set
    // before the wait began.
    probeWake_.wait_for(lock, std::chrono::milliseconds(500), [this] { return probeStop_; });
  }
}

// Before Start() has made the HTTP front, or after Shutdown(), there is nothing to reload and no
// error.
std::optional<std::string> AccountServer::ReloadTls() {
  if (!http_) return std::nullopt;
  return http_->ReloadTls();
}

// Also called by Start() when it fails halfway, and again by the destructor, so each step copes
// with parts that were never made or are already gone.
void AccountServer::Shutdown() {
  // Order matters: the front stops first, then the database work it handed over, then the mail;
  // nothing of it may run past the grace time.
  auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(settings_.shutdownGraceSeconds);
  // Pool and mail queue learn the deadline before the front stops, so all three share one grace
  // period instead of each starting its own.
  if (pool_) pool_->SetShutdownDeadline(deadline);
  if (mail_) mail_->SetShutdownDeadline(deadline);
  if (http_) http_->Shutdown(deadline);
  if (pool_) pool_->Stop();
  if (mail_) mail_->Stop();
  {
    std::lock_guard lock(probeMutex_);
    // Set under the mutex so that the change cannot fall between the probe's check of the flag and
    // its wait, where the notification would be missed.
    probeStop_ = true;
  }
  probeWake_.notify_all();
  // The probe uses mail_, readers_, health_ and probeStorage_, so it must have ended before the
  // resets below.
  if (prober_.joinable()) prober_.join();
  // The readers were built on the I/O contexts of http_, so they go first.
  readers_.clear();
  http_.reset();
  routes_.reset();
  analytics_.reset();
  pool_.reset();
  accounts_.reset();
  ads_.reset();
  mail_.reset();
  probeStorage_.reset();
  // The folder is released last, when the connections are closed, so that the next server does not
  // open a database still in use here.
  if (folderLock_ >= 0) {
    ::close(folderLock_);
    folderLock_ = -1;
  }
}

// Gives 0 before the front exists and after Shutdown().
std::uint16_t AccountServer::Port() const { return http_ ? http_->Port() : 0; }

void AccountServer::FlushMail() {
  if (mail_) mail_->Flush();
}

}  // namespace kelvora::server
