// SPDX-License-Identifier: GPL-3.0-or-later
#include "online/protocol/PasskeyRequest.h"

#include "online/protocol/Checksum.h"
#include "online/protocol/FieldCheck.h"
#include "online/protocol/Fields.h"

namespace kelvora::protocol {

// Converts a passkey request between its struct and form fields under a salted checksum. ToForm
// computes cs afresh from the fields, while FromForm keeps the cs that came in and ChecksumMatches
// compares it with the rebuilt base. Both ends must join the same fields in the same order, or the
// checksums differ.
std::string PasskeyRequest::ChecksumBase() const {
  return mail + passkey + device + std::to_string(app);
}

bool PasskeyRequest::ChecksumMatches(std::string_view salt) const {
  return Checksum::Matches(ChecksumBase(), salt, cs);
}

Form PasskeyRequest::ToForm(std::string_view salt) const {
  Form form;
  form.Add(field::kMail, mail);
  form.Add(field::kPasskey, passkey);
  form.Add(field::kDevice, device);
  form.Add(field::kApp, static_cast<long long>(app));
  form.Add(field::kChecksum, Checksum::Make(ChecksumBase(), salt));
  return form;
}

std::optional<PasskeyRequest> PasskeyRequest::FromForm(const Form& form) {
  auto mail = form.Find(field::kMail);
  auto passkey = form.Find(field::kPasskey);
  auto device = form.Find(field::kDevice);
  auto app = form.Find(field::kApp);
  auto cs = form.Find(field::kChecksum);
  if (!mail || !passkey || !device || !app || !cs) return std::nullopt;
  // ChecksumBase writes app from this number, not from the received text: 2 goes back in as "2".
  auto appId = FieldCheck::ParseCanonicalInt32(*app);
  if (!appId) return std::nullopt;
  return PasskeyRequest{std::string(*mail), std::string(*passkey), std::string(*device), *appId,
                        std::string(*cs)};
}

}  // namespace kelvora::protocol
