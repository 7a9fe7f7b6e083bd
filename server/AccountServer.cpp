#include "server/AccountServer.h"

#include "platform/base/Hash.h"
#include "platform/base/Log.h"
#include "platform/base/SecureRandom.h"
#include "server/AccountService.h"
#include "server/AdsCatalog.h"
#include "server/CachedStorage.h"
#include "server/DeviceAuthCache.h"
#include "server/HttpServer.h"
#include "server/MailQueue.h"
#include "server/OutboxMailer.h"
#include "server/ServerRoutes.h"
#include "server/SmtpMailer.h"
#include "server/StorageFactory.h"
#include "server/StoragePool.h"

namespace kelvora::server {

using platform::Log;

AccountServer::AccountServer(ServerSettings settings) : settings_(std::move(settings)) {}

AccountServer::~AccountServer() { Shutdown(); }

std::optional<std::string> AccountServer::Start() {
  std::string error;
  // SQLite is owned by this process alone, so device checks can be remembered here; instances
  // sharing PostgreSQL always ask the database, as a link may change on another instance.
  const bool ownsDatabase = settings_.databaseUrl.empty();
  auto authCache = std::make_shared<DeviceAuthCache>();
  auto open = [&](bool migrate) -> std::unique_ptr<Storage> {
    auto storage = StorageFactory::Open(settings_, migrate, &error);
    if (!storage || !ownsDatabase) return storage;
    return std::make_unique<CachedStorage>(std::move(storage), authCache);
  };
  std::vector<std::unique_ptr<Storage>> connections;
  for (int i = 0; i < settings_.dbThreads; ++i) {
    auto storage = open(i == 0);
    if (!storage) return error;
    connections.push_back(std::move(storage));
  }
  std::string codeKey = settings_.codeKey;
  if (codeKey.empty()) {
    auto key = connections.front()->Secret("code_key", [] {
      auto bytes = platform::SecureRandom::Bytes(32);
      return bytes ? platform::Hash::Hex(*bytes) : std::string();
    });
    if (!key) return std::string("cannot read or create the code key in the database");
    codeKey = *key;
  }

  std::unique_ptr<Mailer> mailer;
  if (settings_.smtpUrl.empty()) {
    Log::Info("Mail: no relay set; code mails are written to " + settings_.OutboxDir());
    mailer = std::make_unique<OutboxMailer>(settings_.OutboxDir());
  } else {
    mailer = std::make_unique<SmtpMailer>(settings_.smtpUrl, settings_.smtpUser, settings_.smtpPassword,
                                          settings_.mailFrom);
  }
  mail_ = std::make_unique<MailQueue>(std::move(mailer), 1000);
  pool_ = std::make_unique<StoragePool>(std::move(connections), static_cast<std::size_t>(settings_.dbQueueLimit));
  if (ownsDatabase) {
    std::vector<std::unique_ptr<Storage>> readers;
    for (int i = 0; i < settings_.ioThreads; ++i) {
      auto reader = open(false);
      if (!reader) return error;
      readers.push_back(std::move(reader));
    }
    pool_->AddInlineReaders(std::move(readers));
  }
  accounts_ = std::make_unique<AccountService>(settings_, *mail_, codeKey);
  ads_ = std::make_unique<AdsCatalog>();
  routes_ = std::make_unique<ServerRoutes>(*accounts_, *ads_, *pool_);
  http_ = std::make_unique<HttpServer>(settings_, *routes_);
  if (auto listenError = http_->Listen()) {
    Shutdown();
    return listenError;
  }
  if (settings_.port == 0) settings_.port = http_->Port();  // so the public address names the real port
  *ads_ = AdsCatalog::Load(settings_.adsFile, settings_.PublicBaseUrl());
  http_->Run();
  Log::Info("Server: listening on " + settings_.bind + ":" + std::to_string(http_->Port()) + " with " +
            (settings_.databaseUrl.empty() ? "SQLite " + settings_.SqlitePath() : std::string("PostgreSQL")));
  return std::nullopt;
}

void AccountServer::Shutdown() {
  // Order matters: the front stops first, then the database work it handed over, then the mail.
  if (http_) http_->Shutdown();
  if (pool_) pool_->Stop();
  if (mail_) mail_->Stop();
  http_.reset();
  routes_.reset();
  pool_.reset();
  accounts_.reset();
  ads_.reset();
  mail_.reset();
}

std::uint16_t AccountServer::Port() const { return http_ ? http_->Port() : 0; }

void AccountServer::FlushMail() {
  if (mail_) mail_->Flush();
}

}  // namespace kelvora::server
