#pragma once
// One relationship as its page shows it: the person, three tiles (repetition, next reminder, last
// interaction), tags and groups, the contact details with the member's notes, the CRM leads, the
// interactions and the reminders; and every change the page makes to it, each ending in a reload.
#include "relationship/view_models/view_items.h"
#include "relationship_domain/entities/contact_entities.h"
#include "ui_kit/controllers/base/base_getx_controller.h"

#include <QtQml/qqmlregistration.h>
#include <QTimer>
#include <QVariantList>

namespace networking {

class RelationshipController : public BaseGetXController {
  Q_OBJECT
  QML_ELEMENT
  Q_PROPERTY(bool loaded READ loaded NOTIFY contactChanged)
  Q_PROPERTY(bool isLoading READ isLoading NOTIFY pendingIdsChanged)
  Q_PROPERTY(QVariantMap contact READ contactData NOTIFY contactChanged)
  Q_PROPERTY(QVariantList infoCards READ infoCards NOTIFY contactChanged)
  Q_PROPERTY(QVariantList contactInfoItems READ contactInfoItems NOTIFY contactChanged)
  Q_PROPERTY(QString notes READ notes NOTIFY contactChanged)
  Q_PROPERTY(QVariantList interactions READ interactions NOTIFY contactChanged)
  Q_PROPERTY(QVariantList reminders READ reminders NOTIFY contactChanged)
  Q_PROPERTY(QVariantList tags READ tags NOTIFY contactChanged)
  Q_PROPERTY(QVariantList groups READ groups NOTIFY contactChanged)
  Q_PROPERTY(QStringList tabs READ tabs NOTIFY tabsChanged)
  Q_PROPERTY(QVariantList leads READ leads NOTIFY contactChanged)
public:
  explicit RelationshipController(QObject* parent = nullptr);

  bool loaded() const { return contact_.has_value(); }
  bool isLoading() const { return containPendingKey(QStringLiteral("getContactDetails")); }
  QVariantMap contactData() const;
  QVariantList infoCards() const;
  QVariantList contactInfoItems() const;
  QString notes() const;
  QVariantList interactions() const;
  QVariantList reminders() const;
  QVariantList tags() const;
  QVariantList groups() const;
  QStringList tabs() const { return tabs_; }
  QVariantList leads() const;
  const std::optional<ContactViewItem>& contact() const { return contact_; }

  // Loads the contact by id (the first successful load fixes the tabs); "contact_not_found" when
  // the load fails.
  Q_INVOKABLE void initContact(const QVariant& contactId);
  // A tile's action by its position: repetition, next reminder, last interaction.
  Q_INVOKABLE void selectInteractionType(int index);
  // The value of the contact's information card at `index` (of `contactInfoItems`) goes to the
  // clipboard.
  Q_INVOKABLE void copyInfo(int index) const;
  Q_INVOKABLE void detailsCallBack();
  // A reminder card's options sheet (edit, dismiss, dismiss the series); the page reloads after
  // a change made there.
  Q_INVOKABLE void openReminderOptions(qint64 reminderId);
  Q_INVOKABLE void getInTouch();
  Q_INVOKABLE void markAsContacted();
  // The notes field's text, sent 400 ms after the last change.
  Q_INVOKABLE void notesEdited(const QString& key, const QString& text);
  // Chips: [{ id, subgroups: [ids or { id, title }] }]; a chip with chosen subgroups is sent only
  // through them.
  Q_INVOKABLE void addGroups(const QVariantList& chips);
  // The group picker over the contact's groups; what it saves is sent.
  Q_INVOKABLE void editGroups();
  Q_INVOKABLE void addTags(const QVariantList& tagIds);
  // The tag picker over the contact's tags; what it saves is sent.
  Q_INVOKABLE void editTags();
  void updateNotes(const QString& key, const QString& text);
  void updateRelationship(PostContactEntity changes);
  void updateReminderStart(const std::optional<QDateTime>& date);

  // "today" under 8 hours ahead (the past included), "tomorrow" under 24, else the "MMMMd" date.
  static std::optional<QString> formatDate(const std::optional<QDateTime>& date,
                                           const QDateTime& now);
  // The one-off reminders due at most a day ago, earliest first, each with its series head.
  static QList<ReminderViewItem> reminderList(const QList<ReminderViewItem>& all,
                                              const QDateTime& now);
  static QList<qint64> groupIdsOf(const QList<GroupChipViewItem>& chips);
  std::optional<InteractionViewItem> getCurrentInteraction() const;

signals:
  void contactChanged();
  void tabsChanged();
  void notFound();

private:
  void reload();
  void loaded(const ContactViewItem& contact, bool first);

  std::optional<ContactViewItem> contact_;
  QStringList tabs_{QStringLiteral("contact_details"), QStringLiteral("all_interactions"),
                    QStringLiteral("all_reminders")};
  bool tabsFixed_ = false;
  QTimer notesTimer_;
  QString pendingNotesKey_;
  QString pendingNotes_;
};

}  // namespace networking
