// SPDX-License-Identifier: GPL-3.0-or-later
#include "online/protocol/RegisterRequest.h"

#include "online/protocol/Checksum.h"
#include "online/protocol/FieldCheck.h"
#include "online/protocol/Fields.h"

namespace kelvora::protocol {

// Converts a registration request to and from form fields, with a salted checksum over the mail
// and the privacy answer. ToForm signs, FromForm only reads, and ChecksumMatches is the separate
// step that compares the received cs.
std::string RegisterRequest::ChecksumBase() const {
  return mail + (acceptsPrivacy ? "true" : "false");
}

bool RegisterRequest::ChecksumMatches(std::string_view salt) const {
  return Checksum::Matches(ChecksumBase(), salt, cs);
}

Form RegisterRequest::ToForm(std::string_view salt) const {
  Form form;
  form.Add(field::kMail, mail);
  form.Add(field::kAcceptsPrivacy, acceptsPrivacy ? "true" : "false");
  form.Add(field::kChecksum, Checksum::Make(ChecksumBase(), salt));
  // lang is outside the checksum base, so changing it doesn't affect cs.
  form.Add(field::kLang, lang);
  return form;
}

std::optional<RegisterRequest> RegisterRequest::FromForm(const Form& form) {
  auto mail = form.Find(field::kMail);
  auto privacy = form.Find(field::kAcceptsPrivacy);
  auto cs = form.Find(field::kChecksum);
  if (!mail || !privacy || !cs) return std::nullopt;
  // The flag only has to be readable: "false" gives a request with acceptsPrivacy off, not a
  // refusal, so the caller has to look at it.
  auto flag = FieldCheck::ParseFlag(*privacy);
  if (!flag) return std::nullopt;
  return RegisterRequest{std::string(*mail), *flag, form.Get(field::kLang), std::string(*cs)};
}

}  // namespace kelvora::protocol
