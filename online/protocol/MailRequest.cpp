// SPDX-License-Identifier: GPL-3.0-or-later
#include "online/protocol/MailRequest.h"

#include "online/protocol/Checksum.h"
#include "online/protocol/Fields.h"

namespace kelvora::protocol {

// Turns a mail request into form fields and back, signing it on the way out with a salted checksum
// over the mail alone, so a different lang leaves cs unchanged.
std::string MailRequest::ChecksumBase() const { return mail; }

bool MailRequest::ChecksumMatches(std::string_view salt) const {
  return Checksum::Matches(ChecksumBase(), salt, cs);
}

Form MailRequest::ToForm(std::string_view salt) const {
  Form form;
  form.Add(field::kMail, mail);
  form.Add(field::kChecksum, Checksum::Make(ChecksumBase(), salt));
  form.Add(field::kLang, lang);
  return form;
}

std::optional<MailRequest> MailRequest::FromForm(const Form& form) {
  auto mail = form.Find(field::kMail);
  auto cs = form.Find(field::kChecksum);
  // Only mail and cs are required: a form without lang is still accepted. The checksum isn't
  // compared here; that takes a separate call to ChecksumMatches.
  if (!mail || !cs) return std::nullopt;
  return MailRequest{std::string(*mail), form.Get(field::kLang), std::string(*cs)};
}

}  // namespace kelvora::protocol
