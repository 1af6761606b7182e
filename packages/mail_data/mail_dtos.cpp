/*
 * Supplies the readers and the writer that the DTOs' wire tables use for required texts, the
 * default status and the token lifetime.
 */
#include "mail_data/mail_dtos.h"

TARVO_WIRE_IO(MailTokenDto)
TARVO_WIRE_IO(OwnMailboxDto)
TARVO_WIRE_IO(MailDirectoryEntryDto)

namespace mail_wire {

QString requiredText(JsonFields& f, const char* key) {
  if (!f.has(key)) throw JsonTypeError(QStringLiteral("%1: required").arg(key).toStdString());
  return f.string(key);
}

QString textOrActive(JsonFields& f, const char* key) {
  return f.optString(key).value_or(QStringLiteral("active"));
}

std::chrono::seconds lifetime(JsonFields& f, const char* key) {
  const auto seconds = f.optNumber(key);
  // The default replaces an absent number only: 0 stays 0, and 59.9 becomes 59.
  return std::chrono::seconds(seconds ? qint64(*seconds) : 900);  // a fraction is cut off
}

Json writeLifetime(std::chrono::seconds seconds) { return qint64(seconds.count()); }

}  // namespace mail_wire
