#pragma once
// What the relationship network keeps about the member: the app user, tutorial flags, message
// templates and the service's notifications.
#include "relationship_domain/entities/contact_entities.h"

namespace networking {

// A ready-made message text; the defaults ship with the application, the member adds their own.
struct TemplateEntity {
  std::optional<qint64> id;
  std::optional<QString> titleKey;
  std::optional<QString> templateType;  // "custom" for the member's own
  std::optional<QString> subject;
  std::optional<QString> body;
  TARVO_VALUE(TemplateEntity, id, titleKey, templateType, subject, body)
};

// The signed-in member as the relationship service knows them.
struct AppUserEntity {
  qint64 id = 0;
  std::optional<QString> email;
  std::optional<QString> firstName;
  std::optional<QString> lastName;
  std::optional<QString> phone;
  std::optional<QString> jobTitle;
  std::optional<QString> organization;  // the organisation's name
  std::optional<QString> website;
  std::optional<QString> linkedin;
  std::optional<QString> birthday;
  std::optional<AttachmentEntity> photo;
  std::optional<bool> isActive;
  std::optional<QString> dateJoined;
  std::optional<AddressEntity> address;
  // The member removed the photo: the profile update sends "photo": null.
  bool removePhoto = false;
  TARVO_VALUE(AppUserEntity, id, email, firstName, lastName, phone, jobTitle, organization, website,
              linkedin, birthday, photo, isActive, dateJoined, address, removePhoto)
};

// Which tutorials of the relationship screens the member has been through.
struct OnboardingStateEntity {
  QString userId;
  std::optional<bool> homePagePassed;
  std::optional<bool> contactsPagePassed;
  std::optional<bool> createReminderPassed;
  std::optional<bool> createContactPassed;
  TARVO_VALUE(OnboardingStateEntity, userId, homePagePassed, contactsPagePassed,
              createReminderPassed, createContactPassed)
};

// A notification of the relationship service (not the account core's notifications).
struct NotificationEntity {
  qint64 id = 0;
  QString title;
  QString body;
  std::optional<QString> type;
  std::optional<QList<qint64>> contactIds;
  bool isRead = false;
  QString userId;  // empty when the service gave none
  QDateTime dateTime;
  TARVO_VALUE(NotificationEntity, id, title, body, type, contactIds, isRead, userId, dateTime)
};

}  // namespace networking
