// SPDX-License-Identifier: GPL-3.0-or-later
#include "online/protocol/CodeRequest.h"

#include "online/protocol/Checksum.h"
#include "online/protocol/FieldCheck.h"
#include "online/protocol/Fields.h"

namespace kelvora::protocol {

// Carries the one-time code request between its struct and its form, with a checksum over the
// joined fields. The sender signs in ToForm; the receiver reads with FromForm and must then call
// ChecksumMatches itself, since parsing does not compare cs.
std::string CodeRequest::ChecksumBase() const {
  return mail + otp + device + std::to_string(app);
}

bool CodeRequest::ChecksumMatches(std::string_view salt) const {
  return Checksum::Matches(ChecksumBase(), salt, cs);
}

Form CodeRequest::ToForm(std::string_view salt) const {
  Form form;
  form.Add(field::kMail, mail);
  form.Add(field::kCode, otp);
  form.Add(field::kDevice, device);
  form.Add(field::kModel, model);
  form.Add(field::kApp, static_cast<long long>(app));
  // The checksum is made afresh from the current fields; the cs member is not used.
  form.Add(field::kChecksum, Checksum::Make(ChecksumBase(), salt));
  return form;
}

std::optional<CodeRequest> CodeRequest::FromForm(const Form& form) {
  auto mail = form.Find(field::kMail);
  auto otp = form.Find(field::kCode);
  auto device = form.Find(field::kDevice);
  auto app = form.Find(field::kApp);
  auto cs = form.Find(field::kChecksum);
  // The model is not required: it is outside the checksum, and Get below reads a missing one as
  // empty.
  if (!mail || !otp || !device || !app || !cs) return std::nullopt;
  // The base is rebuilt from the number, so only its canonical text will do: "02" would come back
  // as "2" and no longer match what was signed.
  auto appId = FieldCheck::ParseCanonicalInt32(*app);
  if (!appId) return std::nullopt;
  return CodeRequest{std::string(*mail),   std::string(*otp), std::string(*device),
                     form.Get(field::kModel), *appId,          std::string(*cs)};
}

}  // namespace kelvora::protocol
