#pragma once
#include "common/value_type.h"
#include "ui_kit/view/view_models/attachment_model.h"

#include <QString>
#include <optional>

// The signed-in member as the relationship screens and the chat view see it.
struct CurrentUserModel {
  qint64 userId = 0;
  std::optional<QString> ssoId;
  std::optional<QString> firstName;
  std::optional<QString> lastName;
  std::optional<QString> email;
  std::optional<QString> phone;
  AttachmentModel photo;  // always present; its fields may be empty
  std::optional<QString> logoUrl;
  std::optional<QString> jobTitle;
  TARVO_STRICT_VALUE(CurrentUserModel, userId, ssoId, firstName, lastName, email, phone, photo,
                     logoUrl, jobTitle)
};
