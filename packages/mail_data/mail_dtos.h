#pragma once
// What the core service answers at its mail endpoints, each described once by its wire table
// (common/wire.h). Readers throw JsonTypeError when a key holds a value of the wrong type or a
// required key is missing; other keys are ignored.
#include "common/json.h"
#include "common/wire.h"

#include <QList>
#include <QString>
#include <chrono>

// Rules of the mail answers that the common ones lack.
namespace mail_wire {
// A text that must be there; its absence is told by the key alone.
QString requiredText(JsonFields& f, const char* key);
// A text, or "active" when missing or null.
QString textOrActive(JsonFields& f, const char* key);
// A lifetime in seconds, any number cut to whole seconds; 900 when missing or null.
std::chrono::seconds lifetime(JsonFields& f, const char* key);
Json writeLifetime(std::chrono::seconds seconds);
}  // namespace mail_wire

struct MailTokenDto {
  QString accessToken;
  std::chrono::seconds expiresIn{900};
  QString sessionUrl;  // the absolute address of the JMAP session document
  TARVO_WIRE(MailTokenDto, "mail token",
             (accessToken, "access_token", wire::reading(mail_wire::requiredText)),
             (expiresIn, "expires_in", wire::custom(mail_wire::lifetime, mail_wire::writeLifetime)),
             (sessionUrl, "jmap_session_url", wire::reading(mail_wire::requiredText)))
};

struct OwnMailboxDto {
  QString address;
  QString displayName;
  QString status = QStringLiteral("active");
  TARVO_WIRE(OwnMailboxDto, "own mailbox", (address, "address", wire::orEmpty),
             (displayName, "display_name", wire::orEmpty),
             (status, "status", wire::reading(mail_wire::textOrActive)))
};

struct MailDirectoryEntryDto {
  QString name;
  QString address;
  TARVO_WIRE(MailDirectoryEntryDto, "directory entry", (name, "name", wire::orEmpty),
             (address, "address", wire::orEmpty))
};
