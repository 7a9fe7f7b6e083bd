// SPDX-License-Identifier: GPL-3.0-or-later
#include "online/protocol/ProgressRequest.h"

#include "online/protocol/Checksum.h"
#include "online/protocol/FieldCheck.h"
#include "online/protocol/Fields.h"

namespace kelvora::protocol {

// Carries a device's progress offer to and from form fields under a salted checksum. ToForm signs
// the fields as they stand, and FromForm keeps the received cs for ChecksumMatches to compare.
// Progress enters the base as raw text, so reformatting the JSON before the check, even by one
// space, changes the base.
std::string ProgressRequest::ChecksumBase() const {
  return mail + passkey + device + std::to_string(app) + progress + timestamp +
         (setup ? "true" : "false");
}

bool ProgressRequest::ChecksumMatches(std::string_view salt) const {
  return Checksum::Matches(ChecksumBase(), salt, cs);
}

Form ProgressRequest::ToForm(std::string_view salt) const {
  Form form;
  form.Add(field::kMail, mail);
  form.Add(field::kPasskey, passkey);
  form.Add(field::kDevice, device);
  form.Add(field::kApp, static_cast<long long>(app));
  form.Add(field::kProgress, progress);
  form.Add(field::kTimestamp, timestamp);
  // These must be the same two words ChecksumBase uses, since the receiver rebuilds the base from
  // the parsed flag.
  form.Add(field::kSetup, setup ? "true" : "false");
  form.Add(field::kChecksum, Checksum::Make(ChecksumBase(), salt));
  return form;
}

std::optional<ProgressRequest> ProgressRequest::FromForm(const Form& form) {
  auto mail = form.Find(field::kMail);
  auto passkey = form.Find(field::kPasskey);
  auto device = form.Find(field::kDevice);
  auto app = form.Find(field::kApp);
  auto progress = form.Find(field::kProgress);
  auto timestamp = form.Find(field::kTimestamp);
  auto setup = form.Find(field::kSetup);
  auto cs = form.Find(field::kChecksum);
  // This tests presence, not content: progress isn't parsed as JSON here and timestamp isn't
  // checked to be a number.
  if (!mail || !passkey || !device || !app || !progress || !timestamp || !setup || !cs)
    return std::nullopt;
  auto appId = FieldCheck::ParseCanonicalInt32(*app);
  auto flag = FieldCheck::ParseFlag(*setup);
  if (!appId || !flag) return std::nullopt;
  ProgressRequest r;
  r.mail = *mail;
  r.passkey = *passkey;
  r.device = *device;
  r.app = *appId;
  r.progress = *progress;
  r.timestamp = *timestamp;
  r.setup = *flag;
  r.cs = *cs;
  return r;
}

}  // namespace kelvora::protocol
