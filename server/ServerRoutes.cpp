#include "server/ServerRoutes.h"

#include <chrono>

#include "online/protocol/Fields.h"
#include "online/protocol/FileTime.h"
#include "online/protocol/Paths.h"

namespace kelvora::server {

using namespace kelvora::protocol;

namespace {

HttpResponse NotFound() { return HttpResponse::Json(404, R"({"result":"no"})", "not-found"); }
HttpResponse WrongMethod() { return HttpResponse::Json(405, R"({"result":"no"})", "wrong-method"); }
HttpResponse Busy() { return HttpResponse::Json(503, R"({"result":"busy"})", "busy"); }
HttpResponse BadForm() { return HttpResponse::Json(400, R"({"result":"no"})", "bad-form"); }

}  // namespace

ServerRoutes::ServerRoutes(const AccountService& accounts, const AdsCatalog& ads, StoragePool& pool)
    : accounts_(accounts), ads_(ads), pool_(pool) {}

void ServerRoutes::RunOnDatabase(const HttpRequest& request, AccountCall call, Done done, bool readOnly) {
  if (request.method != "POST") return done(WrongMethod());
  auto form = Form::Decode(request.body);
  if (!form) return done(BadForm());
  auto job = [this, call, form = std::move(*form), client = request.client, done](Storage& storage) {
    done(call(accounts_, storage, form, client));
  };
  if (!(readOnly ? pool_.SubmitRead(std::move(job)) : pool_.Submit(std::move(job)))) done(Busy());
}

void ServerRoutes::Handle(HttpRequest request, Done done) {
  const std::string& p = request.path;
  if (p == path::kMail)
    return RunOnDatabase(request, [](const AccountService& a, Storage& s, const Form& f, const std::string& c) {
      return a.Mail(s, f, c);
    }, std::move(done));
  if (p == path::kRegister)
    return RunOnDatabase(request, [](const AccountService& a, Storage& s, const Form& f, const std::string& c) {
      return a.Register(s, f, c);
    }, std::move(done));
  if (p == path::kCode)
    return RunOnDatabase(request, [](const AccountService& a, Storage& s, const Form& f, const std::string&) {
      return a.Code(s, f);
    }, std::move(done));
  if (p == path::kLogin)
    return RunOnDatabase(request, [](const AccountService& a, Storage& s, const Form& f, const std::string&) {
      return a.Login(s, f);
    }, std::move(done), true);
  if (p == path::kUnlink)
    return RunOnDatabase(request, [](const AccountService& a, Storage& s, const Form& f, const std::string&) {
      return a.Unlink(s, f);
    }, std::move(done));
  if (p == path::kProgress)
    return RunOnDatabase(request, [](const AccountService& a, Storage& s, const Form& f, const std::string&) {
      return a.Progress(s, f);
    }, std::move(done));

  if (p == path::kFileTime) {
    if (request.method != "GET") return done(WrongMethod());
    auto now = FileTime::FromSystemTime(std::chrono::system_clock::now());
    return done(HttpResponse{200, "text/plain; charset=utf-8", std::to_string(now), "ok"});
  }
  if (p == path::kInHouseAds) {
    if (request.method != "POST" && request.method != "GET") return done(WrongMethod());
    auto form = Form::Decode(request.body);
    if (!form) return done(BadForm());
    return done(HttpResponse::Json(200, ads_.ListFor(form->Get(field::kGame)).ToJson(), "ok"));
  }
  if (p.starts_with(path::kInHouseAdPictures)) {
    if (request.method != "GET") return done(WrongMethod());
    const auto* picture = ads_.FindPicture(p.substr(path::kInHouseAdPictures.size()));
    if (!picture) return done(NotFound());
    return done(HttpResponse{200, picture->contentType, picture->bytes, "ok"});
  }
  if (p == path::kHealth) {
    if (request.method != "GET") return done(WrongMethod());
    auto job = [done](Storage& storage) {
      done(storage.Ping() ? HttpResponse::Json(200, R"({"status":"ok"})", "ok")
                          : HttpResponse::Json(503, R"({"status":"database unreachable"})", "storage-error"));
    };
    if (!pool_.Submit(std::move(job))) done(Busy());
    return;
  }
  done(NotFound());
}

}  // namespace kelvora::server
