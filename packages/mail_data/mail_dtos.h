#pragma once
// What the core service answers at its mail endpoints. Readers throw JsonTypeError when a key holds
// a value of the wrong type or a required key is missing; other keys are ignored.
#include "common/json.h"

#include <QList>
#include <QString>
#include <chrono>

struct MailTokenDto {
  QString accessToken;
  std::chrono::seconds expiresIn{900};
  QString sessionUrl;  // the absolute address of the JMAP session document
  static MailTokenDto fromJson(const Json& json);
};

struct OwnMailboxDto {
  QString address;
  QString displayName;
  QString status = QStringLiteral("active");
  static OwnMailboxDto fromJson(const Json& json);
};

struct MailDirectoryEntryDto {
  QString name;
  QString address;
  static MailDirectoryEntryDto fromJson(const Json& json);
};
