/*
 * Runs the add-contact sheet as a small state machine: the sheet's controller owns a form and a
 * relationship step and moves between them by a page index. A successful save in the form hands
 * back the contact's id, with which the form switches to editing and the relationship step loads
 * that contact. The step then collects a repetition, groups and notes and stores the last two as
 * an update of the same contact. Answers come through callbacks holding a guarded pointer, as the
 * sheet may have closed meanwhile. A failed save runs no callback, so the sheet stays on its step.
 */
#include "relationship/contacts/add_contact_controller.h"

#include "desktop/app_router.h"
#include "localization/translations.h"
#include "relationship/controllers/contacts_controller.h"
#include "relationship/controllers/controller_imports.h"
#include "relationship/controllers/group_controller.h"
#include "relationship/controllers/nomenclature_controller.h"
#include "relationship/pages/custom_reminder_controller.h"
#include "relationship/pages/select_groups_controller.h"
#include "relationship/routing/app_popup.h"
#include "relationship/util/mappings.h"
#include "relationship/util/pending_saves.h"
#include "relationship/util/reminder_rules.h"
#include "relationship_domain/usecases/usecases.h"

#include <QCoreApplication>
#include <QTimer>

namespace networking {

namespace {
// The calls of its own that make each step busy; of these the form starts only
// "createRelationship" and "updateContact", the relationship step only "updateContact".
const QStringList kFormWaits = {
    QStringLiteral("createRelationship"), QStringLiteral("updateContact"),
    QStringLiteral("getContactDetails"),  QStringLiteral("addInteraction"),
    QStringLiteral("getConnections"),     QStringLiteral("uploadFile"),
    QStringLiteral("updateProfile")};
const QStringList kRelationshipWaits = {
    QStringLiteral("createRelationship"), QStringLiteral("updateContact"),
    QStringLiteral("getContactDetails"),  QStringLiteral("addInteraction"),
    QStringLiteral("getConnections"),     QStringLiteral("uploadFile")};
constexpr int kRelationshipPageDelayMs = 500;
}  // namespace

AddRelationshipController::AddRelationshipController(QObject* parent)
    : reminderItem_(new SetReminderViewItem(0, QStringLiteral("relationshipReminder"), std::nullopt,
                                            false, this)) {
  // The base class is built without a parent, so ownership by the sheet's controller is set up
  // here.
  setParent(parent);
}

QString AddRelationshipController::name() const {
  return contact_ ? contact_->getFullName() : QString();
}
QString AddRelationshipController::photo() const {
  return contact_ && contact_->photo ? contact_->photo->url.value_or(QString()) : QString();
}
QString AddRelationshipController::companyName() const {
  return contact_ ? contact_->companyName.value_or(QString()) : QString();
}

QString AddRelationshipController::position() const {
  return contact_ ? contact_->jobTitle.value_or(QString()) : QString();
}
QString AddRelationshipController::recurrenceText() const {
  return contact_ ? contact_->recurrenceText.value_or(QString()) : QString();
}

QString AddRelationshipController::recurrenceRepeats() const {
  return recurrence_ ? getRecurrenceFreq(recurrence_->frequency, recurrence_->interval.value_or(1))
                     : QString();
}

QVariantList AddRelationshipController::recurrenceDays() const {
  QVariantList days;
  if (!recurrence_ || recurrence_->days.isEmpty()) return days;
  // Walks the whole week rather than the chosen days, so the page gets seven entries in a fixed
  // order: a series on two days gives seven maps, two of them with `included` true.
  for (auto day : allWeekDays())
    days.append(QVariantMap{{"code", dayCode(day)},
                            {"included", recurrence_->days.contains(dayCode(day))}});
  return days;
}

QString AddRelationshipController::recurrenceStart() const {
  return recurrence_ && recurrence_->start ? dateText(recurrence_->start->date()) : QString();
}

QVariantList AddRelationshipController::groups() const {
  QVariantList list;
  for (const auto& chip : groups_) list.append(groupChipMap(chip));
  return list;
}

void AddRelationshipController::setNotes(const QString& notes) {
  if (notes_ == notes) return;
  notes_ = notes;
  emit notesChanged();
}

void AddRelationshipController::getContactDetails(qint64 contactId, bool inPageUpdate) {
  QPointer<AddRelationshipController> self(this);
  // Each load takes the next number, and its answer counts while that number is still the newest.
  // If load 1 is followed by load 2, the answer to load 1 finds 2 here and is dropped.
  const int generation = ++detailsGeneration_;
  const int choices = groupChoices_;
  if (!inPageUpdate && contact_) {
    contact_.reset();
    emit contactChanged();
  }
  contactsController().getContactDetails(contactId, [self, generation, choices,
                                                     inPageUpdate](const ContactViewItem& contact) {
    if (!self || generation != self->detailsGeneration_) return;
    self->contact_ = contact;
    self->reminderItem_->setContactId(contact.id.value_or(0));
    // The groups are filled through applyGroups, not setGroups, so that a load is not counted as a
    // choice of the member's. If the member chose while the contact was loading, the counter has
    // moved past `choices` and the chosen groups stay.
    if (!inPageUpdate && choices == self->groupChoices_)
      groupController().initGroupViewItem(contact, [self](const QList<GroupChipViewItem>& chips) {
        if (self) self->applyGroups(chips);
      });
    emit self->contactChanged();
    if (!inPageUpdate && !self->tourOffered_ &&
        !nomenclatureController().tutorialPassed(TutorialStep::addReminder)) {
      self->tourOffered_ = true;
      emit self->tourWanted();
    }
  });
}

void AddRelationshipController::chooseRecurrence() {
  if (!contact_ || !contact_->id) return;
  QPointer<AddRelationshipController> self(this);
  const qint64 id = *contact_->id;
  // The series is copied field by field without its reminder id, so the sheet starts from the same
  // values but saves a new series.
  RecurrenceViewItem from;
  if (recurrence_) {
    from.start = recurrence_->start;
    from.frequency = recurrence_->frequency;
    from.interval = recurrence_->interval.value_or(1);
    from.days = recurrence_->days;
  }
  AppPopup::openCustomReminderPopupWidget(
      id, recurrenceMap(from), [self, id](const RecurrenceViewItem& saved) {
        if (!self) return;
        self->recurrence_ = saved;
        self->recurrence_->reminderId.reset();
        self->recurrenceError_.clear();
        emit self->recurrenceChanged();
        emit self->errorsChanged();
        if (!nomenclatureController().tutorialPassed(TutorialStep::addReminder))
          nomenclatureController().setTutorialState(TutorialStep::addReminder);
        // The saved series changes the contact's own repetition text, so the contact is fetched
        // again. The in-page form of the load keeps the step on screen and the chosen groups in
        // place.
        self->getContactDetails(id, true);
      });
}

void AddRelationshipController::clearRecurrence() {
  if (!recurrence_) return;
  recurrence_.reset();
  emit recurrenceChanged();
}

void AddRelationshipController::chooseGroups() {
  QPointer<AddRelationshipController> self(this);
  AppPopup::openGroupPopupWidget(
      [self](const QList<GroupChipViewItem>& chips) {
        // The picker leaves closing to its caller, as every sheet picker does.
        AppRouter::back();
        if (self) self->setGroups(chips);
      },
      groups_);
}

void AddRelationshipController::setGroups(QList<GroupChipViewItem> chips) {
  // Counted before the chips are applied, so a contact load still on its way sees that the member
  // has chosen and leaves these groups alone.
  ++groupChoices_;
  applyGroups(std::move(chips));
}

void AddRelationshipController::applyGroups(QList<GroupChipViewItem> chips) {
  groups_ = std::move(chips);
  // An empty choice leaves the error standing, since the field is still missing; the first group
  // chosen removes it.
  if (!groups_.isEmpty() && !groupsError_.isEmpty()) {
    groupsError_.clear();
    emit errorsChanged();
  }
  emit groupsChanged();
}

// Errors are set here but not removed: a saved repetition and a non-empty group list each clear
// their own. The signal goes out even when both checks pass.
bool AddRelationshipController::validateFields() {
  bool valid = true;
  if (!recurrence_) {
    recurrenceError_ = QStringLiteral("select_an_option");
    valid = false;
  }
  if (groups_.isEmpty()) {
    groupsError_ = QStringLiteral("field_required");
    valid = false;
  }
  emit errorsChanged();
  return valid;
}

void AddRelationshipController::saveRelationship(std::function<void(const ContactViewItem&)> done) {
  // A press while the save is on its way (a double click) sends nothing more.
  if (saveOnItsWay({this}, {QStringLiteral("updateContact")})) return;
  // The contact is tested first, so a press before it has loaded shows no field errors.
  if (!contact_ || !validateFields() || !contact_->id) return;
  UpdateContactParams params;
  params.id = *contact_->id;
  // Just the notes and the group ids are filled in; the names, phone and other details belong to
  // the form's own save.
  params.contact.generalNotes = notes_;
  params.contact.groupIds = ContactFormController::groupIds(groups_);
  contact_->groups = groups_;
  QPointer<AddRelationshipController> self(this);
  launchUseCase<ContactEntity, UpdateContactParams>(
      getUseCase<UpdateContactUseCase>(), std::move(params), {QStringLiteral("updateContact")},
      [self, done = std::move(done)](const Either<ContactEntity>& result) {
        // A refused save ends here without calling `done`, so the sheet stays open with what was
        // entered.
        if (!self || !result) return;
        if (done) done(modelToViewItem(entityToModel(*result)));
      });
}

// Both steps are children of this controller and go with it. The second step exists even for an
// edit or a profile, but next() then closes the sheet before reaching it.
AddContactController::AddContactController(const Options& options, std::function<void()> onSave,
                                           QObject* parent)
    : QObject(parent),
      form_(new ContactFormController(options, this)),
      relationship_(new AddRelationshipController(this)),
      onSave_(std::move(onSave)),
      editMode_(options.editMode),
      updateProfile_(options.updateProfile),
      twoPages_(!options.updateProfile && !options.contactId),
      givenId_(options.contactId) {
  connect(form_, &BaseGetXController::pendingIdsChanged, this,
          &AddContactController::loadingChanged);
  connect(relationship_, &BaseGetXController::pendingIdsChanged, this,
          &AddContactController::loadingChanged);
  // The busy state is that of the shown step, so a page change can alter it without a call
  // starting or ending.
  connect(this, &AddContactController::pageChanged, this, &AddContactController::loadingChanged);
  connect(form_, &ContactFormController::modeChanged, this, &AddContactController::pageChanged);
}

QString AddContactController::title() const {
  auto& t = Translations::instance();
  if (pageIndex_ == 1) return t.plural(QStringLiteral("add_relationships"), 1);
  // An id from the first save counts as well, so going back from the second step shows the form as
  // an update.
  const bool hasId = newContactId_.has_value() || givenId_.has_value();
  return t.translate(hasId ? QStringLiteral("update_contact")
                           : QStringLiteral("add_a_new_contact"));
}

QString AddContactController::leftKey() const {
  return pageIndex_ == 1 ? QStringLiteral("go_back") : QStringLiteral("cancel");
}

QString AddContactController::rightKey() const {
  // `editMode_` is this controller's copy of the opening options. It stays false when the form
  // switches to editing the created contact, so after going back the button still reads "next" and
  // leads to the second step.
  if (pageIndex_ == 1 || editMode_ || updateProfile_) return QStringLiteral("save");
  return QStringLiteral("next");
}

bool AddContactController::loading() const {
  return pageIndex_ == 1 ? relationship_->containPendingKeys(kRelationshipWaits)
                         : form_->containPendingKeys(kFormWaits);
}

void AddContactController::setPage(int index) {
  if (pageIndex_ == index) return;
  pageIndex_ = index;
  emit pageChanged();
}

void AddContactController::close() {
  emit closed();
  AppRouter::back();
}

void AddContactController::next() {
  QPointer<AddContactController> self(this);
  if (pageIndex_ == 1) {
    relationship_->saveRelationship([self](const ContactViewItem& saved) {
      if (!self) return;
      self->close();
      // The ids are copied out and the timer hangs on the application, because this controller may
      // be deleted before the delay is over.
      const auto id = saved.id;
      const auto crmId = saved.crmId;
      // The sheet goes first; the page opens on its own a moment later.
      QTimer::singleShot(kRelationshipPageDelayMs, QCoreApplication::instance(),
                         [id, crmId] { AppPopup::openRelationshipPopUpWidget(id, crmId); });
    });
    return;
  }
  form_->saveForm([self](std::optional<qint64> id) {
    if (!self) return;
    // A profile save reports no id; an id already known is then kept.
    if (id) self->newContactId_ = id;
    emit self->pageChanged();
    if (self->editMode_ || self->updateProfile_) {
      // Taken out before closing, so the call below does not depend on this controller still being
      // there.
      auto onSave = self->onSave_;
      self->close();
      if (onSave) onSave();
      return;
    }
    if (!self->newContactId_) return;
    // From here on the form edits the created contact, so a second save updates it.
    self->form_->reloadAsCreated(*self->newContactId_);
    // Started before the page changes, so the second step opens empty and fills when the answer
    // comes, instead of showing a contact from an earlier visit.
    self->relationship_->getContactDetails(*self->newContactId_);
    self->setPage(1);
  });
}

void AddContactController::previous() {
  if (pageIndex_ == 1) {
    // Going back undoes nothing: the contact exists by now, and the next press saves the form
    // again as an update.
    setPage(0);
    return;
  }
  close();
}

void AddContactController::skip() { close(); }

}  // namespace networking

#include "moc_add_contact_controller.cpp"  // NOLINT(bugprone-suspicious-include): moc output, compiled here
