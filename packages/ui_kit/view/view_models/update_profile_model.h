#pragma once
#include "common/value_type.h"
#include "ui_kit/view/view_models/address_view_model.h"

#include <QMetaType>
#include <QString>
#include <optional>

// The member's edited profile as the app-wide "updateProfile" event carries it.
struct UpdateProfileModel {
  qint64 userId = 0;
  std::optional<QString> firstName;
  std::optional<QString> lastName;
  std::optional<QString> phone;  // E.164
  std::optional<qint64> photoId;
  std::optional<QString> jobTitle;
  std::optional<QString> organization;
  std::optional<QString> website;
  std::optional<QString> linkedin;
  std::optional<QString> birthday;  // already formatted; none when not set
  AddressViewModel address;
  TARVO_VALUE(UpdateProfileModel, userId, firstName, lastName, phone, photoId, jobTitle,
              organization, website, linkedin, birthday, address)
};
Q_DECLARE_METATYPE(UpdateProfileModel)
