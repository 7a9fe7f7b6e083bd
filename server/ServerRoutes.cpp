// SPDX-License-Identifier: GPL-3.0-or-later
#include "server/ServerRoutes.h"

#include <chrono>

#include "online/protocol/Fields.h"
#include "online/protocol/FileTime.h"
#include "online/protocol/Paths.h"

namespace kelvora::server {

using namespace kelvora::protocol;

namespace {

// Answers each HTTP request by comparing its path with the known ones in turn. Data already in
// memory is answered inside Handle. Account requests go through RunOnDatabase, Progress or Login,
// which check the method and the form first and then submit a job to the pool. The job makes the
// response and gives Deliver a callback, which sends it only when told that the work is durable. A
// job the pool refuses gets the busy answer, and Login can spare the pool through the lookup set
// with SetLinkLookup.
HttpResponse NotFound() { return HttpResponse::Json(404, R"({"result":"no"})", "not-found"); }
HttpResponse WrongMethod() { return HttpResponse::Json(405, R"({"result":"no"})", "wrong-method"); }
HttpResponse Busy() { return HttpResponse::Json(503, R"({"result":"busy"})", "busy"); }
HttpResponse BadForm() { return HttpResponse::Json(400, R"({"result":"no"})", "bad-form"); }
HttpResponse NotDurable() { return HttpResponse::Json(503, R"({"result":"error"})", "storage-error"); }
// Status and body are the same as in NotDurable; only the last argument tells the two apart.
HttpResponse MailFailed() { return HttpResponse::Json(503, R"({"result":"error"})", "mail-failed"); }
// What a device asks before anyone signs in on it (the clock, the in-house ads) logs no address.
HttpResponse Anonymous(HttpResponse r) {
  r.anonymous = true;
  return r;
}

}  // namespace

ServerRoutes::ServerRoutes(const AccountService& accounts, const AdsCatalog& ads, StoragePool& pool, MailQueue& mail,
                           const StorageHealth& health)
    : accounts_(accounts), ads_(ads), pool_(pool), mail_(mail), health_(health) {}

void ServerRoutes::RunOnDatabase(const HttpRequest& request, AccountCall call, Done done) {
  if (request.method != "POST") return done(WrongMethod());
  auto form = Form::Decode(request.body);
  if (!form) return done(BadForm());
  // The job owns the form and its own copies of client and done, because request is a reference
  // that may be gone by the time a worker runs this.
  auto run = [this, call, form = std::move(*form), client = request.client, done](Storage& storage) {
    auto answer = std::make_shared<Answer>(call(accounts_, storage, form, client));
    // The reply waits for its transaction to be durable, and then for its mail to be handed over.
    StoragePool::Deliver([this, answer, done](bool durable) {
      if (!durable) return done(NotDurable());
      if (!answer->mail) return done(std::move(answer->response));
      auto response = std::move(answer->response);
      // The mail is queued only after the change is durable, so none goes out for work that was
      // not kept. The reverse can happen: when the mail fails, the caller gets a 503 although the
      // change is stored.
      bool queued = mail_.Enqueue(std::move(*answer->mail), [done, response](bool sent) {
        done(sent ? response : MailFailed());
      });
      if (!queued) done(MailFailed());
    });
  };
  auto reject = [done] { done(Busy()); };
  // A single reply relies on Submit calling neither run nor reject when it returns false, since
  // done is called here in that case.
  if (!pool_.Submit(std::move(run), reject)) done(Busy());
}

void ServerRoutes::Progress(const HttpRequest& request, Done done) {
  // The hot path: everything that needs no database is done here, on the I/O thread, so that
  // the writer's turn is spent on the writes alone.
  if (request.method != "POST") return done(WrongMethod());
  auto form = Form::Decode(request.body);
  if (!form) return done(BadForm());
  auto prepared = accounts_.PrepareProgress(*form);
  // The variant holds either a finished error reply or the work to do; an error goes out without
  // taking a worker's time.
  if (auto* failure = std::get_if<HttpResponse>(&prepared)) return done(std::move(*failure));
  auto work = std::make_shared<AccountService::ProgressWork>(std::move(std::get<AccountService::ProgressWork>(prepared)));
  auto run = [this, work, done](Storage& storage) {
    auto response = std::make_shared<HttpResponse>(accounts_.StoreProgress(storage, *work));
    StoragePool::Deliver([response, done](bool durable) { done(durable ? std::move(*response) : NotDurable()); });
  };
  if (!pool_.Submit(std::move(run), [done] { done(Busy()); })) done(Busy());
}

void ServerRoutes::Login(const HttpRequest& request, Done done) {
  // Only the device's link needs the database; everything else is checked here.
  if (request.method != "POST") return done(WrongMethod());
  auto form = Form::Decode(request.body);
  if (!form) return done(BadForm());
  auto prepared = accounts_.PrepareLogin(*form);
  if (auto* failure = std::get_if<HttpResponse>(&prepared)) return done(std::move(*failure));
  auto work = std::make_shared<AccountService::LoginWork>(std::move(std::get<AccountService::LoginWork>(prepared)));
  // The lookup must not call its callback when it returns false, because the same work then goes
  // to the pool. Once it has accepted, a database failure arrives as an empty outer optional and
  // goes to FinishLogin; the pool is not tried as well. An outer value with an empty inner one
  // means that no link was found.
  if (linkLookup_ &&
      linkLookup_(*work, [this, work, done](std::optional<std::optional<std::int64_t>> account) {
        done(accounts_.FinishLogin(*work, account));
      }))
    return;
  auto run = [this, work, done](Storage& storage) {
    auto response = std::make_shared<HttpResponse>(
        accounts_.FinishLogin(*work, storage.AuthenticateDevice(work->mailKey, work->device, work->app, work->passkeyHash)));
    StoragePool::Deliver([response, done](bool durable) { done(durable ? std::move(*response) : NotDurable()); });
  };
  if (!pool_.SubmitRead(std::move(run), [done] { done(Busy()); })) done(Busy());
}

HttpResponse ServerRoutes::Health() {
  bool writable = !health_.LastWriteFailed();
  bool reachable = health_.Reachable();
  // With a reachable database and a write that failed 250 ms ago, the body says failing,
  // reachable, failed and 250, and the status is 503. A negative age stands for no write so far
  // and makes last_write none. Only fixed words and numbers are joined, so nothing needs escaping.
  std::string body = std::string(R"({"status":")") + (writable && reachable ? "ok" : "failing") +
                     R"(","database":")" + (reachable ? "reachable" : "unreachable") + R"(","last_write":")" +
                     (health_.LastWriteAgeMs() < 0 ? "none" : writable ? "ok" : "failed") +
                     R"(","last_write_age_ms":)" + std::to_string(health_.LastWriteAgeMs()) +
                     R"(,"queue":)" + std::to_string(pool_.QueueLength()) + R"(,"oldest_wait_ms":)" +
                     std::to_string(pool_.OldestWait().count()) + "}";
  return HttpResponse::Json(writable && reachable ? 200 : 503, body, writable && reachable ? "ok" : "unhealthy");
}

void ServerRoutes::Handle(HttpRequest request, Done done) {
  const std::string& p = request.path;
  // Asked first, so a path that the web game claims reaches no route below, and the method is left
  // to Serve.
  if (webGame_ && WebGameFiles::Handles(p)) return done(webGame_->Serve(request));
  // AccountCall is a plain function pointer, so these lambdas can capture nothing and get the
  // service as an argument. Where a call returns a bare response, the lambda wraps it in an Answer
  // to fit that type.
  if (p == path::kMail)
    return RunOnDatabase(request, [](const AccountService& a, Storage& s, const Form& f, const std::string& c) {
      return a.Mail(s, f, c);
    }, std::move(done));
  if (p == path::kRegister)
    return RunOnDatabase(request, [](const AccountService& a, Storage& s, const Form& f, const std::string& c) {
      return a.Register(s, f, c);
    }, std::move(done));
  if (p == path::kCode)
    return RunOnDatabase(request, [](const AccountService& a, Storage& s, const Form& f, const std::string& c) {
      return Answer(a.Code(s, f, c));
    }, std::move(done));
  if (p == path::kLogin) return Login(request, std::move(done));
  if (p == path::kUnlink)
    return RunOnDatabase(request, [](const AccountService& a, Storage& s, const Form& f, const std::string& c) {
      return Answer(a.Unlink(s, f, c));
    }, std::move(done));
  if (p == path::kProgress) return Progress(request, std::move(done));

  if (p == path::kFileTime) {
    if (request.method != "GET") return done(Anonymous(WrongMethod()));
    auto now = FileTime::FromSystemTime(std::chrono::system_clock::now());
    return done(Anonymous(HttpResponse{200, "text/plain; charset=utf-8", std::to_string(now), "ok"}));
  }
  if (p == path::kInHouseAds) {
    if (request.method != "POST" && request.method != "GET") return done(Anonymous(WrongMethod()));
    auto form = Form::Decode(request.body);
    if (!form) return done(Anonymous(BadForm()));
    return done(Anonymous(HttpResponse::Json(200, ads_.ListFor(form->Get(field::kGame)).ToJson(), "ok")));
  }
  if (p.starts_with(path::kInHouseAdPictures)) {
    if (request.method != "GET") return done(Anonymous(WrongMethod()));
    // What follows the prefix serves only as the key for the catalogue's lookup; an unknown one
    // gives a 404.
    const auto* picture = ads_.FindPicture(p.substr(path::kInHouseAdPictures.size()));
    if (!picture) return done(Anonymous(NotFound()));
    return done(Anonymous(HttpResponse{200, picture->contentType, picture->bytes, "ok"}));
  }
  if (p == path::kHealth) {
    if (request.method != "GET") return done(WrongMethod());
    return done(Health());
  }
  // Ads for children and the analytics counts: nothing of the asker goes to the log.
  if (p == path::kAdServe && adServing_) {
    // The method is not checked here, so Serve gets requests of any method.
    HttpResponse r = adServing_->Serve(request);
    r.anonymous = true;
    return done(std::move(r));
  }
  if (p.starts_with(path::kAdPictures) && adServing_) {
    if (request.method != "GET") return done(WrongMethod());
    const auto* picture = adServing_->FindPicture(p.substr(path::kAdPictures.size()));
    HttpResponse r = picture ? HttpResponse{200, picture->contentType, picture->bytes, "ok"} : NotFound();
    r.anonymous = true;
    return done(std::move(r));
  }
  if (p == path::kAnalyticsBatch && analytics_) return analytics_->Handle(request, std::move(done));
  // The branches above return once they have passed done on, so this is reached only for an
  // unmatched path or one whose optional service is not set.
  done(NotFound());
}

}  // namespace kelvora::server
