#pragma once
// The add-contact sheet: a new contact in two steps (the form, then how to keep in touch: the
// repetition and groups it needs, a specific reminder and notes), or an existing contact or the
// member's own profile in the form alone.
#include "relationship/contacts/contact_form_controller.h"
#include "relationship/pages/set_reminder_item.h"

namespace networking {

// The second step: turns the created contact into a relationship.
class AddRelationshipController : public BaseGetXController {
  Q_OBJECT
  QML_ELEMENT
  QML_UNCREATABLE("made by the add-contact sheet")
  Q_PROPERTY(bool loaded READ loaded NOTIFY contactChanged)
  Q_PROPERTY(QString name READ name NOTIFY contactChanged)
  Q_PROPERTY(QString photo READ photo NOTIFY contactChanged)
  Q_PROPERTY(QString companyName READ companyName NOTIFY contactChanged)
  Q_PROPERTY(QString position READ position NOTIFY contactChanged)
  Q_PROPERTY(QString recurrenceText READ recurrenceText NOTIFY contactChanged)
  // The repetition field: the series it last saved, until cleared.
  Q_PROPERTY(bool recurrenceSet READ recurrenceSet NOTIFY recurrenceChanged)
  Q_PROPERTY(QString recurrenceRepeats READ recurrenceRepeats NOTIFY recurrenceChanged)
  // The seven day codes with `included`, when the series names days; else empty.
  Q_PROPERTY(QVariantList recurrenceDays READ recurrenceDays NOTIFY recurrenceChanged)
  Q_PROPERTY(QString recurrenceStart READ recurrenceStart NOTIFY recurrenceChanged)
  Q_PROPERTY(SetReminderViewItem* reminderItem READ reminderItem CONSTANT)
  Q_PROPERTY(QVariantList groups READ groups NOTIFY groupsChanged)
  Q_PROPERTY(QString notes READ notes WRITE setNotes NOTIFY notesChanged)
  Q_PROPERTY(QString recurrenceError READ recurrenceError NOTIFY errorsChanged)
  Q_PROPERTY(QString groupsError READ groupsError NOTIFY errorsChanged)
public:
  explicit AddRelationshipController(QObject* parent = nullptr);

  bool loaded() const { return contact_.has_value(); }
  QString name() const;
  QString photo() const;
  QString companyName() const;
  QString position() const;
  QString recurrenceText() const;
  bool recurrenceSet() const { return recurrence_.has_value(); }
  QString recurrenceRepeats() const;
  QVariantList recurrenceDays() const;
  QString recurrenceStart() const;
  const std::optional<RecurrenceViewItem>& recurrence() const { return recurrence_; }
  // The specific-reminder field; its contact is the loaded one.
  SetReminderViewItem* reminderItem() const { return reminderItem_; }
  QVariantList groups() const;
  QString notes() const { return notes_; }
  void setNotes(const QString& notes);
  QString recurrenceError() const { return recurrenceError_; }
  QString groupsError() const { return groupsError_; }
  const std::optional<ContactViewItem>& contact() const { return contact_; }

  // Loads the contact; `inPageUpdate` keeps the chosen groups, otherwise the step shows nothing
  // until the answer and then the contact's own groups, unless the member chose groups
  // meanwhile. Only the newest load's answer is taken: an older one arriving late would bring
  // back the contact as it was before (no repetition yet).
  void getContactDetails(qint64 contactId, bool inPageUpdate = false);
  // Opens the repeating-reminder sheet from the field's last saved series (daily, every 1, from
  // now while it has none). Every save adds a series: the field passes no reminder id.
  Q_INVOKABLE void chooseRecurrence();
  // Empties the field; a series saved before stays on the service.
  Q_INVOKABLE void clearRecurrence();
  Q_INVOKABLE void chooseGroups();
  void setGroups(QList<GroupChipViewItem> chips);
  // Both checks run so both errors can show at once.
  bool validateFields();
  // Stores the groups (as ids, subgroups in place of their parent) and the notes on the contact;
  // `done` gets the saved contact.
  void saveRelationship(std::function<void(const ContactViewItem&)> done);

signals:
  void contactChanged();
  void recurrenceChanged();
  void groupsChanged();
  void notesChanged();
  void errorsChanged();
  // The contact loaded for a member who has not passed this step's tour: the page shows it.
  void tourWanted();

private:
  std::optional<ContactViewItem> contact_;
  bool tourOffered_ = false;  // once per opened step
  QList<GroupChipViewItem> groups_;
  void applyGroups(QList<GroupChipViewItem> chips);
  int detailsGeneration_ = 0;
  int groupChoices_ = 0;  // counts the member's group choices, so a load knows it came too late
  QString notes_;
  std::optional<RecurrenceViewItem> recurrence_;
  SetReminderViewItem* reminderItem_;
  QString recurrenceError_;
  QString groupsError_;
};

class AddContactController : public QObject {
  Q_OBJECT
  QML_ELEMENT
  QML_UNCREATABLE("made by the add-contact sheet's opener")
  Q_PROPERTY(ContactFormController* form READ form CONSTANT)
  Q_PROPERTY(AddRelationshipController* relationship READ relationship CONSTANT)
  Q_PROPERTY(int pageIndex READ pageIndex NOTIFY pageChanged)
  Q_PROPERTY(bool twoPages READ twoPages CONSTANT)
  Q_PROPERTY(QString title READ title NOTIFY pageChanged)
  Q_PROPERTY(QString leftKey READ leftKey NOTIFY pageChanged)
  Q_PROPERTY(QString rightKey READ rightKey NOTIFY pageChanged)
  // The right-hand button's busy state: the shown step's own calls on their way.
  Q_PROPERTY(bool loading READ loading NOTIFY loadingChanged)
public:
  using Options = ContactFormController::Options;
  AddContactController(const Options& options, std::function<void()> onSave,
                       QObject* parent = nullptr);

  ContactFormController* form() const { return form_; }
  AddRelationshipController* relationship() const { return relationship_; }
  int pageIndex() const { return pageIndex_; }
  bool twoPages() const { return twoPages_; }
  QString title() const;
  QString leftKey() const;
  QString rightKey() const;
  bool loading() const;
  std::optional<qint64> newContactId() const { return newContactId_; }

  // The right-hand button: the form saves (then closes, or goes on to the second step); the
  // second step saves the relationship, closes, and the relationship page opens 500 ms later.
  Q_INVOKABLE void next();
  // The left-hand button: back to the form from the second step, else close.
  Q_INVOKABLE void previous();
  // The second step's "skip": close; the contact stays created.
  Q_INVOKABLE void skip();
  // The sheet went: the controller goes with it.
  Q_INVOKABLE void release() { deleteLater(); }

signals:
  void pageChanged();
  void loadingChanged();
  // The sheet closes.
  void closed();

private:
  void close();
  void setPage(int index);

  ContactFormController* form_;
  AddRelationshipController* relationship_;
  std::function<void()> onSave_;
  bool editMode_;
  bool updateProfile_;
  bool twoPages_;
  int pageIndex_ = 0;
  std::optional<qint64> givenId_;
  std::optional<qint64> newContactId_;
};

}  // namespace networking
