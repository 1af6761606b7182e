#pragma once
// The relationship settings page and the pages it leads to: the member row and the two lists of
// settings rows, the groups sheet over the shared group list, the message templates kept on this
// device, and the two permissions the mini-app relies on.
#include "account_domain/entities/setting_type.h"
#include "relationship/view_models/view_items.h"
#include "relationship_domain/entities/member_entities.h"
#include "ui_kit/controllers/base/base_getx_controller.h"

#include <QtQml/qqmlregistration.h>
#include <qcoro/qcorotask.h>
#include <QSet>
#include <QVariantList>
#include <functional>

namespace networking {

// The action of one settings row: opens its page, or does nothing (change password; the review
// prompt, which a desktop does not offer).
void runSettingAction(SettingType type);

// The member row: "first last" (a missing part is empty, so neither gives one blank), the e-mail
// and the photo's address, all empty without a member.
QVariantMap currentUserRow(const std::optional<CurrentUserModel>& member);

class SettingsController : public BaseGetXController {
  Q_OBJECT
  QML_ELEMENT
  Q_PROPERTY(QVariantList settingItems READ settingItems NOTIFY settingItemsChanged)
public:
  explicit SettingsController(QObject* parent = nullptr);

  // Header, member row, account settings, app settings: always these four rows.
  const QVariantList& settingItems() const { return settingItems_; }
  Q_INVOKABLE void initItems();
  // A tap on a row of one of the two lists, by the list's position in the page and the row's.
  Q_INVOKABLE void selectRow(int item, int row);
  // The header's button: the shell asks the member to confirm.
  Q_INVOKABLE void logout();

signals:
  void settingItemsChanged();

private:
  QVariantList settingItems_;
};

// The groups sheet over the shared group list: each group a card that expands to its subgroups.
class GroupsPageModel : public QObject {
  Q_OBJECT
  QML_ELEMENT
  Q_PROPERTY(QVariantList groups READ groups NOTIFY groupsChanged)
  Q_PROPERTY(bool loaded READ loaded NOTIFY groupsChanged)
  Q_PROPERTY(QStringList pendingIds READ pendingIds NOTIFY pendingIdsChanged)
public:
  explicit GroupsPageModel(QObject* parent = nullptr);

  QVariantList groups() const;
  bool loaded() const;
  QStringList pendingIds() const;

  Q_INVOKABLE void reload(bool reset);
  Q_INVOKABLE void toggleExpanded(qint64 groupId);
  Q_INVOKABLE void addGroup();
  // The group's menu: edit or remove.
  Q_INVOKABLE void openMenu(qint64 groupId);
  Q_INVOKABLE void addSubgroups(qint64 groupId);
  Q_INVOKABLE void editSubgroup(qint64 groupId, qint64 subgroupId);
  // Removes a group or subgroup at once, without asking.
  Q_INVOKABLE void remove(qint64 groupId);

signals:
  void groupsChanged();
  void pendingIdsChanged();

private:
  std::optional<GroupViewItem> row(qint64 groupId) const;
  QSet<qint64> expanded_;
};

// The templates page: the stored templates under the add card.
class TemplatesController : public BaseGetXController {
  Q_OBJECT
  QML_ELEMENT
  Q_PROPERTY(QVariantList templates READ templateRows NOTIFY templatesChanged)
public:
  explicit TemplatesController(QObject* parent = nullptr);

  QVariantList templateRows() const;
  const QList<TemplateViewItem>& pageTemplates() const { return pageTemplates_; }
  Q_INVOKABLE void initItems();
  // Reads the store again and shares the list with every screen that uses templates.
  Q_INVOKABLE void getTemplates();
  std::optional<TemplateViewItem> getTemplate(qint64 id) const;
  // Opens the details page for a template of the list ("not_found" when it is gone) or, with no
  // id, for a new one; the page comes back here and reloads when it is done.
  Q_INVOKABLE void openTemplate(const QVariant& id);

signals:
  void templatesChanged();

private:
  QList<TemplateViewItem> pageTemplates_;
};

// The template form: name, subject and body; done adds or overwrites, delete removes.
class TemplateDetailsController : public BaseGetXController {
  Q_OBJECT
  QML_ELEMENT
  Q_PROPERTY(QString titleKey READ titleKey WRITE setTitleKey NOTIFY fieldsChanged)
  Q_PROPERTY(QString subjectKey READ subjectKey WRITE setSubjectKey NOTIFY fieldsChanged)
  Q_PROPERTY(QString bodyKey READ bodyKey WRITE setBodyKey NOTIFY fieldsChanged)
  Q_PROPERTY(bool existing READ existing NOTIFY fieldsChanged)
public:
  explicit TemplateDetailsController(QObject* parent = nullptr);

  void initItems(const std::optional<TemplateViewItem>& item);
  // From the page: { id, title, subject, body, type } or an empty map for a new template.
  Q_INVOKABLE void open(const QVariantMap& item);
  QString titleKey() const { return title_; }
  QString subjectKey() const { return subject_; }
  QString bodyKey() const { return body_; }
  void setTitleKey(const QString& v);
  void setSubjectKey(const QString& v);
  void setBodyKey(const QString& v);
  bool existing() const { return item_ && item_->id; }

  void addTemplate(std::function<void()> done);
  void updateTemplate(qint64 id, std::function<void()> done, const QString& type);
  void deleteTemplate(qint64 id, std::function<void()> done);
  // The page's "done" and "delete"; `done` is the page's completion callback.
  Q_INVOKABLE void save(QObject* done);
  Q_INVOKABLE void remove(QObject* done);
  // Test hook: the clock that names a new template.
  void setNow(std::function<qint64()> now) { now_ = std::move(now); }

signals:
  void fieldsChanged();

private:
  std::optional<TemplateViewItem> item_;
  QString title_;
  QString subject_;
  QString body_;
  std::function<qint64()> now_;
};

// The two permissions: notifications, which a desktop gives without asking (shown on), and the
// address book, given by choosing a vCard file. A tap on an on toggle withdraws (forgets the
// file), on an off one asks (picks a file); the toggle then shows what the answer gave.
class PermissionsController : public BaseGetXController {
  Q_OBJECT
  QML_ELEMENT
  Q_PROPERTY(QVariantList permissionToggles READ permissionToggles NOTIFY togglesChanged)
public:
  explicit PermissionsController(QObject* parent = nullptr);
  // Test hook: what choosing an address book answers (the chosen path, empty when cancelled).
  static void setFilePicker(std::function<QString()> picker);

  const QVariantList& permissionToggles() const { return toggles_; }
  Q_INVOKABLE void initItems();
  Q_INVOKABLE void handlePermission(int type);

signals:
  void togglesChanged();

private:
  QCoro::Task<void> toggleContactsAccess();
  QVariantList toggles_;
};

}  // namespace networking
