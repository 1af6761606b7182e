#pragma once
// The entity classes of the account store ("obx-super_app2") and their binding module: the entity
// list
// `_entities`, the model `getObjectBoxModel`, `openStore` and the query-property handles.
#include "object_store/object_store.h"

#include <qcoro/qcorotask.h>

namespace account_store {

struct SettingsBox;
struct CurrentUserBox;
struct ApplicationBox;
struct OrganizationBox;
struct AccountSessionBox;

struct SettingsBox {
  qint64 id = 0;
  bool darkMode = false;
  QString isoCode;
  bool termsAccepted = false;
  bool biometricEnabled = false;
  std::optional<QString> userId;
  bool tutorialPassed = false;
  bool passkeyRegistered = false;
  std::optional<bool> passkeyDismissed;

  bool operator==(const SettingsBox&) const = default;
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
};

struct ApplicationBox {
  qint64 appId = 0;
  QString name;
  QString type;
  QString token;
  std::optional<QString> organizationDomain;
  bool hiddenOnMobile = false;

  bool operator==(const ApplicationBox&) const = default;
};

struct OrganizationBox {
  qint64 id = 0;
  objectstore::ToMany<ApplicationBox> subgroups;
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
};

// The model of every entity of the store, in ascending entity id; built once, then only read.
const std::vector<objectstore::ModelEntity>& _entities();
// The store's model definition: the model information and one binding per entity class.
objectstore::ModelDefinition getObjectBoxModel();
// Opens the store in `directory` (the documents directory joined with "obx-super_app2") with the
// deployment's application-group identifier; fails with the store's error.
QCoro::Task<std::shared_ptr<objectstore::Store>> openStore(QString directory);
QCoro::Task<std::shared_ptr<objectstore::Store>> openStore(QString directory,
                                                           QString applicationGroup);
// The directory name of this store under the documents directory.
inline constexpr const char* kStoreDirectoryName = "obx-super_app2";

struct SettingsBox_ {
  static const objectstore::QueryStringProperty<SettingsBox>& userId();
};

struct ApplicationBox_ {
  static const objectstore::QueryStringProperty<ApplicationBox>& organizationDomain();
};

struct AccountSessionBox_ {
  static const objectstore::QueryStringProperty<AccountSessionBox>& sessionId();
};

}  // namespace account_store
