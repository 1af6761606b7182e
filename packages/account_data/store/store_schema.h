/*
 * Maps five plain structs onto the records of an ObjectBox store. Each struct carries its own
 * TARVO_BOX table, where an entry gives a field, its numeric id and its uid; these numbers, not
 * the order of the fields, tie a field to data already on disk. OrganizationBox points to
 * ApplicationBox through a to-many relation, and the other three stand alone. The query macros at
 * the end name these structs and so have to follow them.
 */
#pragma once
// The entity classes of the account store ("obx-super_app2"), each with its table of properties
// and relations, and the store's functions and query handles (see object_store/schema.h).
#include "object_store/object_store.h"

#include <qcoro/qcorotask.h>

namespace account_store {

struct SettingsBox {
  qint64 id = 0;
  bool darkMode = false;
  QString isoCode;
  bool termsAccepted = false;
  bool biometricEnabled = false;
  std::optional<QString> userId;
  bool tutorialPassed = false;
  bool passkeyRegistered = false;
  // Three states, unset, false and true, whereas passkeyRegistered is simply false until set.
  std::optional<bool> passkeyDismissed;

  bool operator==(const SettingsBox&) const = default;
  // Here 5 is the box's id and the long number its uid. Renumbering an entry or reusing a retired
  // number would have existing records read under the wrong field.
  TARVO_BOX(SettingsBox, 5, 5494361375484207096,
            (id, 1, 8294608321799196041, objectstore::selfAssignedId),
            (darkMode, 2, 5938008036761132259), (isoCode, 3, 7170669946746029410),
            (termsAccepted, 4, 5783095834608707591), (biometricEnabled, 5, 5380427348250680787),
            (userId, 6, 5470945407490185021), (tutorialPassed, 7, 9185042235619550434),
            (passkeyRegistered, 8, 4705037929044908803), (passkeyDismissed, 9, 6844026168724694702))
};

struct CurrentUserBox {
  qint64 currentUserId = 0;
  QString firstName;
  QString lastName;
  QString email;
  QString phone;
  std::optional<QString> logoUrl;
  std::optional<QString> photoPath;
  std::optional<qint64> photoId;
  std::optional<QString> jobTitle;
  std::optional<QString> ssoId;

  bool operator==(const CurrentUserBox&) const = default;
  // Ids need be neither consecutive nor in field order: the table goes from 6 to 21 and on to 25.
  TARVO_BOX(CurrentUserBox, 6, 9189767728368016787, (firstName, 3, 4983855314653563133),
            (lastName, 4, 4868787886470495134), (email, 5, 5130760598424986623),
            (phone, 6, 5807112300417045626),
            (currentUserId, 21, 5377519780506879915, objectstore::selfAssignedId),
            (logoUrl, 25, 7488349079833563783), (photoPath, 26, 6946674755023588918),
            (photoId, 27, 7213230274574066153), (jobTitle, 28, 5988382109219236952),
            (ssoId, 29, 5349211253878002638))
};

struct ApplicationBox {
  qint64 appId = 0;
  QString name;
  QString type;
  QString token;
  std::optional<QString> organizationDomain;
  bool hiddenOnMobile = false;

  bool operator==(const ApplicationBox&) const = default;
  // With finalSelfAssignedId, put() refuses an appId of 0, while a SettingsBox whose id is 0 is
  // given a new one.
  TARVO_BOX(ApplicationBox, 7, 7906160568095321271, (name, 2, 7584278852374727969),
            (type, 3, 8651623918194696678), (token, 4, 6036425637632289772),
            (appId, 5, 6375006711496999033, objectstore::finalSelfAssignedId),
            (organizationDomain, 6, 5739602281161961924), (hiddenOnMobile, 7, 6458083226040908250))
};

struct OrganizationBox {
  qint64 id = 0;
  objectstore::ToMany<ApplicationBox> subgroups;
  // Both entries use 1, but one is a property id and the other a relation id, counted separately.
  TARVO_BOX(OrganizationBox, 8, 5273484806504649912,
            (id, 1, 8559808540769534995, objectstore::finalSelfAssignedId),
            (subgroups, 1, 4790143276251224176))
};

struct AccountSessionBox {
  qint64 boxId = 0;
  std::optional<QString> sessionId;
  std::optional<QString> deviceName;
  std::optional<QString> ipAddress;
  std::optional<QString> lastUsedAt;
  bool isCurrent = false;
  std::optional<QString> kind;
  std::optional<QString> authMethod;
  std::optional<QString> createdAt;
  std::optional<QString> userAgent;

  bool operator==(const AccountSessionBox&) const = default;
  // This highest box id, 9, and its uid are repeated as the first pair in TARVO_STORE_SCHEMA, so a
  // box added after it changes both places.
  TARVO_BOX(AccountSessionBox, 9, 1234204603312269428,
            (boxId, 1, 5433976506973847360, objectstore::selfAssignedId),
            (sessionId, 2, 5247678722485246958), (deviceName, 3, 7500731080688409939),
            (ipAddress, 4, 7458732951496674712), (lastUsedAt, 5, 8864035606401321103),
            (isCurrent, 6, 5512815650086842783), (kind, 7, 5243553620165893102),
            (authMethod, 8, 9182021096554759179), (createdAt, 9, 4858543447428717662),
            (userAgent, 10, 7397146311078301262))
};

TARVO_STORE_MODULE("obx-super_app2")

TARVO_BOX_QUERIES(SettingsBox, userId)
TARVO_BOX_QUERIES(ApplicationBox, organizationDomain)
TARVO_BOX_QUERIES(AccountSessionBox, sessionId)

}  // namespace account_store
