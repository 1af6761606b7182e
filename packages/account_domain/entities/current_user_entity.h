#pragma once
#include "account_domain/entities/attachment_entity.h"
#include "common/value_type.h"

#include <QString>
#include <optional>

// The signed-in member.
struct CurrentUserEntity {
  qint64 id = 0;
  std::optional<QString> ssoId;  // the realtime connection is opened for this identifier
  QString firstName;
  QString lastName;
  QString email;
  QString phone;
  account_domain::AttachmentEntity photo;  // always present; its fields may be empty
  std::optional<QString> logoUrl;          // the current organisation's photo
  std::optional<QString> jobTitle;
  TARVO_VALUE(CurrentUserEntity, id, ssoId, firstName, lastName, email, phone, photo, logoUrl,
              jobTitle)
};
