/*
 * Holds the contact form's rows and turns them into one of three saves: a new contact, an update
 * of an existing one, or the member's own profile. Opening fills the rows from a given model, a
 * fetched contact or the signed-in user, all through the same filling method. Edits go to the rows
 * and to separate state for phone, groups, tags, birthday and photo, and a shared change signal
 * tells the page to read them again. Saving checks the fields, builds a contact and picks the call
 * by mode. A refusal by the service is written back onto the matching rows, and the caller's
 * callback runs just on success.
 */
#include "relationship/contacts/contact_form_controller.h"

#include "ui_kit/widgets/phone_number/phone_countries.h"

#include "calendar_kit/date_sheet.h"

#include "common/detached_task.h"
#include "common/domain_resources/core/failure.h"
#include "common/logger.h"
#include "desktop/app_router.h"
#include "localization/translations.h"
#include "relationship/controllers/app_user_controller.h"
#include "relationship/controllers/contacts_controller.h"
#include "relationship/controllers/controller_imports.h"
#include "relationship/controllers/group_controller.h"
#include "relationship/controllers/nomenclature_controller.h"
#include "relationship/pages/select_groups_controller.h"
#include "relationship/routing/app_popup.h"
#include "relationship/util/mappings.h"
#include "relationship/util/pending_saves.h"
#include "relationship_domain/usecases/usecases.h"
#include "ui_kit/constants/app_regex.h"
#include "ui_kit/controllers/base/root_persistent_controller.h"
#include "ui_kit/view/view_models/update_profile_model.h"
#include "ui_kit/widgets/form_kit.h"

#include <QFileInfo>

namespace networking {

namespace {
// The service's own field names, so its per-field errors land on the right field.
const QString kFirstName = QStringLiteral("first_name");
const QString kLastName = QStringLiteral("last_name");
const QString kEmail = QStringLiteral("email");
const QString kJobTitle = QStringLiteral("job_title");
const QString kOrganization = QStringLiteral("organization");
const QString kWebsite = QStringLiteral("website");
const QString kLinkedin = QStringLiteral("linkedin");
const QString kBirthday = QStringLiteral("birthday");
// Keys are compared exactly, capitals included, so a lookup must use these constants and not the
// lower-case label keys.
const QString kStreet = QStringLiteral("STREET");
const QString kCountry = QStringLiteral("COUNTRY");
const QString kState = QStringLiteral("STATE");
const QString kCity = QStringLiteral("CITY");
const QString kPostalCode = QStringLiteral("POSTAL_CODE");

// The label doubles as the hint until a caller changes it. `required` is passed on to the page;
// which fields are checked on saving is decided in validateFields.
EditTextViewItem textField(const QString& keyId, const QString& labelKey, bool required = true,
                           const QString& icon = {}) {
  EditTextViewItem item;
  item.keyId = keyId;
  item.labelKey = labelKey;
  item.hintKey = labelKey;
  item.isRequired = required;
  item.rightIcon = icon;
  return item;
}

// A birthday as the service keeps it: year-month-day without leading zeros.
QString birthdayWire(const QDate& date) {
  // 7 March 1990 becomes "1990-3-7".
  return QStringLiteral("%1-%2-%3").arg(date.year()).arg(date.month()).arg(date.day());
}

std::optional<QDate> parseBirthday(const std::optional<QString>& text) {
  if (!text || text->isEmpty()) return std::nullopt;
  // The first ten characters cut off a time of day: "1990-03-07T00:00:00" is read as "1990-03-07".
  // The shorter "1990-3-7" fits whole, so text written by birthdayWire can be read back.
  const QStringList parts = text->left(10).split(QLatin1Char('-'));
  if (parts.size() != 3) return std::nullopt;
  const QDate date(parts[0].toInt(), parts[1].toInt(), parts[2].toInt());
  // A part that is no number becomes 0, and neither month 0 nor day 0 makes a valid date, so
  // broken text ends as no birthday.
  if (!date.isValid()) return std::nullopt;
  return date;
}

// Turns an empty field into an absent value, so a save can tell "not given" from an empty text.
std::optional<QString> nonEmpty(const QString& text) {
  if (text.isEmpty()) return std::nullopt;
  return text;
}
}  // namespace

ContactFormController::ContactFormController(Options options, QObject* parent)
    : contactId_(options.contactId),
      model_(std::move(options.contactModel)),
      editMode_(options.editMode),
      profileMode_(options.updateProfile),
      phone_(new PhoneNumberViewItem(this)) {
  setParent(parent);
  // The order here is not the order on the page, which the key lists of mainFields, detailFields
  // and addressFields decide. The rows are created once; field() and allItems() hand out pointers
  // into this list, which adding or removing rows later could leave dangling.
  fields_ = {textField(kFirstName, QStringLiteral("first_name")),
             textField(kLastName, QStringLiteral("last_name")),
             textField(kEmail, QStringLiteral("email"), false, QStringLiteral("messageIcon")),
             textField(kJobTitle, QStringLiteral("job_title")),
             textField(kOrganization, QStringLiteral("company_name")),
             textField(kWebsite, QStringLiteral("website"), true, QStringLiteral("globeIcon")),
             textField(kLinkedin, QStringLiteral("linkedin"), true, QStringLiteral("linkIcon")),
             textField(kBirthday, QStringLiteral("birthday")),
             textField(kStreet, QStringLiteral("street")),
             textField(kCountry, QStringLiteral("country")),
             textField(kState, QStringLiteral("state_county")),
             textField(kCity, QStringLiteral("town_city")),
             textField(kPostalCode, QStringLiteral("postal_code"))};
  field(kEmail)->keyboardType = KeyboardKind::email;
  field(kLinkedin)->hintKey.clear();
  field(kBirthday)->type = EditTextType::selectable;
  connect(phone_, &PhoneNumberViewItem::changed, this, &ContactFormController::fieldsChanged);
  // The name is put together from two rows, so any field change may alter it. A phone change
  // reaches this signal too, by way of the connection above.
  connect(this, &ContactFormController::fieldsChanged, this,
          &ContactFormController::displayNameChanged);
  connect(phone_, &PhoneNumberViewItem::countryTapRequested, this,
          &ContactFormController::pickCountry);
}

void ContactFormController::pickCountry() {
  const CountryViewModel* current = findPhoneCountry(phone_->regionCode());
  std::optional<int> selected;
  if (current) selected = current->countryId.value_or(0);
  // A region tapped in an earlier sheet and never confirmed must not be applied when this one is
  // confirmed without a tap.
  stagedRegion_.reset();
  QPointer<ContactFormController> self(this);
  AppPopup::countriesPopUp(
      [self](const CountryViewModel& country) {
        if (self) self->stagedRegion_ = country.countryWithPhoneCode.regionCode;
      },
      [self] {
        // Only the confirmed country reaches the phone field; a closed sheet changes nothing.
        if (self && self->stagedRegion_) self->phone_->pickCountry(*self->stagedRegion_);
      },
      selected);
}

// Gives a pointer into the row list, so a change through it changes the form; an unknown key gives
// null. Callers that use the result unchecked pass one of the constants above.
EditTextViewItem* ContactFormController::field(const QString& keyId) {
  for (auto& item : fields_)
    if (item.keyId == keyId) return &item;
  return nullptr;
}

const EditTextViewItem* ContactFormController::field(const QString& keyId) const {
  for (const auto& item : fields_)
    if (item.keyId == keyId) return &item;
  return nullptr;
}

// Blanks around the text are dropped, so a field holding nothing but blanks counts as empty in the
// checks and the saves that read it here.
QString ContactFormController::textOf(const QString& keyId) const {
  const auto* item = field(keyId);
  return item ? item->text.trimmed() : QString();
}

std::optional<QString> ContactFormController::optionalText(const QString& keyId) const {
  return nonEmpty(textOf(keyId));
}

// The rows come out in the order of `keys`, and a key without a row is left out. The maps are
// copies, so the page has to send edits back through setText or setBirthday.
QVariantList ContactFormController::fieldList(const QStringList& keys) const {
  QVariantList list;
  for (const auto& key : keys) {
    const auto* item = field(key);
    if (!item) continue;
    list.append(QVariantMap{
        {"keyId", item->keyId},
        {"labelKey", item->labelKey},
        {"hintKey", item->hintKey},
        {"text", item->text},
        {"error", item->errorMessageKey},
        {"enabled", item->enabled},
        {"required", item->isRequired},
        {"rightIcon", item->rightIcon},
        {"selectable", item->type == EditTextType::selectable},
        // The birthday as its date field shows it: the language's numeric day, month and year.
        {"dateText", key == kBirthday && birthday_
                         ? FormKit::dateFieldText(*birthday_, Translations::instance().language())
                         : QString()},
        {"keyboard", item->keyboardType == KeyboardKind::email ? QStringLiteral("email")
                                                               : QStringLiteral("text")}});
  }
  return list;
}

QVariantList ContactFormController::mainFields() const {
  QStringList keys{kFirstName, kLastName, kEmail};
  // The profile form leaves out the organization here and the job title among the details;
  // updateMyProfile takes both from the stored user.
  if (!profileMode_) keys << kOrganization;
  return fieldList(keys);
}

QVariantList ContactFormController::detailFields() const {
  QStringList keys;
  if (!profileMode_) keys << kJobTitle;
  keys << kWebsite << kBirthday << kLinkedin;
  return fieldList(keys);
}

QVariantList ContactFormController::addressFields() const {
  return fieldList({kStreet, kCountry, kState, kCity, kPostalCode});
}

QVariantList ContactFormController::groups() const {
  QVariantList list;
  for (const auto& chip : groups_) list.append(groupChipMap(chip));
  return list;
}

QVariantList ContactFormController::tags() const {
  QVariantList list;
  // Ids and titles are two lists matched by position, so whatever changes one must change the
  // other. A missing title reads as empty text.
  for (qsizetype i = 0; i < tagIds_.size(); ++i)
    list.append(QVariantMap{{"id", tagIds_[i]}, {"textKey", tagTitles_.value(i)}});
  return list;
}

void ContactFormController::chooseTags() {
  QPointer<ContactFormController> self(this);
  AppPopup::tagsPopUpWidget(
      [self](const QVariantList& chips) {
        AppRouter::back();
        if (self) self->setTags(chips);
      },
      tags());
}

void ContactFormController::setTags(const QVariantList& chips) {
  // The choice replaces the old tags instead of adding to them, and both lists are filled in one
  // pass to keep their positions matched.
  tagIds_.clear();
  tagTitles_.clear();
  for (const auto& chip : chips) {
    const QVariantMap map = chip.toMap();
    tagIds_.append(map.value(QStringLiteral("id")).toLongLong());
    tagTitles_.append(map.value(QStringLiteral("textKey")).toString());
  }
  emit fieldsChanged();
}

QString ContactFormController::companyLogoUrl() const {
  return profileMode_ ? companyLogo_.value_or(QString()) : QString();
}

void ContactFormController::setDetailsExpanded(bool expanded) {
  if (detailsExpanded_ == expanded) return;
  detailsExpanded_ = expanded;
  emit detailsExpandedChanged();
}

QString ContactFormController::photoUrl() const {
  // The picture just picked wins over everything, a removal comes next, and the stored address is
  // last. So a picture picked after a removal shows at once, while its upload is still running.
  if (localPhoto_) return *localPhoto_;
  if (photoRemoved_) return {};
  return photoUrl_.value_or(QString());
}

QString ContactFormController::displayName() const {
  // The outer trim removes the joining blank when one name is missing: "Ann" with no last name
  // gives "Ann", and two empty names give an empty text.
  return (textOf(kFirstName) + QLatin1Char(' ') + textOf(kLastName)).trimmed();
}

// Collects the rows and the phone field as one list, so that errors from the service can be
// matched to them. The pointers belong to the form and are not to be kept.
QList<BaseViewItem*> ContactFormController::allItems() {
  QList<BaseViewItem*> items;
  for (auto& item : fields_) items.append(&item);
  items.append(phone_);
  return items;
}

// The id is looked at before the mode: without one the form starts from the given model, or blank.
// The profile is filled at once from the signed-in user, while an existing contact is filled when
// its details arrive.
void ContactFormController::initItems() {
  if (!contactId_) {
    addItems(model_);
    return;
  }
  if (profileMode_) {
    std::optional<ContactViewItem> me;
    if (const auto& user = appUserController().appUser()) {
      me = entityToItem(*user);
      companyLogo_ = me->companyPhoto ? me->companyPhoto->url : std::nullopt;
    }
    contact_ = me;
    addItems(me);
    return;
  }
  QPointer<ContactFormController> self(this);
  contactsController().getContactDetails(*contactId_, [self](const ContactViewItem& contact) {
    if (!self) return;
    self->contact_ = contact;
    self->addItems(contact);
  });
}

void ContactFormController::reloadAsCreated(qint64 newId) {
  // After the first save of contact 42 the form takes that id and turns to editing. A second save
  // of the same contact comes back with 42 again and stops here, so the rows are not loaded anew.
  if (contactId_ == newId) return;
  contactId_ = newId;
  editMode_ = true;
  emit modeChanged();
  // With the id now set, this fetches the created contact and refills the rows with what the
  // service holds.
  initItems();
}

// Fills the form from a contact, or empties it when there is none. It also resets the photo state,
// so edits made before a late answer are replaced by what was loaded.
void ContactFormController::addItems(const std::optional<ContactViewItem>& contact) {
  const auto set = [&](const QString& key, const std::optional<QString>& value) {
    field(key)->text = value.value_or(QString());
  };
  set(kFirstName, contact ? std::optional(contact->firstName) : std::nullopt);
  set(kLastName, contact ? std::optional(contact->lastName) : std::nullopt);
  set(kEmail, contact ? contact->email : std::nullopt);
  if (!profileMode_) {
    set(kJobTitle, contact ? contact->jobTitle : std::nullopt);
    set(kOrganization, contact ? contact->companyName : std::nullopt);
  }
  set(kWebsite, contact ? contact->website : std::nullopt);
  set(kLinkedin, contact ? contact->linkedIn : std::nullopt);
  const QString phone = contact ? contact->phone.value_or(QString()) : QString();
  consoleLog(QStringLiteral("init phone number ") + phone);
  phone_->initData(phone, true);
  tagIds_.clear();
  tagTitles_.clear();
  if (contact)
    for (const auto& tag : contact->tags)
      if (tag.id) {
        // A tag without an id is passed over, because saving sends tags by id.
        tagIds_.append(*tag.id);
        tagTitles_.append(tag.title);
      }
  // The old chips go at once and the contact's own come through the callback, so the list may be
  // empty for a moment.
  groups_.clear();
  if (contact) {
    QPointer<ContactFormController> self(this);
    groupController().initGroupViewItem(*contact, [self](const QList<GroupChipViewItem>& chips) {
      if (self) self->setGroups(chips);
    });
  }
  // `birthday_` is the value that is checked and saved; the row's text is an ISO copy of it. Both
  // are set together, here and in setBirthday.
  birthday_ = contact ? parseBirthday(contact->birthday) : std::nullopt;
  field(kBirthday)->text = birthday_ ? birthday_->toString(Qt::ISODate) : QString();
  if (contact && contact->address) {
    set(kState, contact->address->state);
    set(kCity, contact->address->city);
    set(kCountry, contact->address->country);
    set(kStreet, contact->address->street);
    set(kPostalCode, contact->address->zipCode);
  }
  // The member's own e-mail can be seen but not edited in the profile form.
  field(kEmail)->enabled = !profileMode_;
  photoUrl_ = contact && contact->photo ? contact->photo->url : std::nullopt;
  photoId_ = contact && contact->photo ? contact->photo->attachmentId : std::nullopt;
  photoRemoved_ = false;
  localPhoto_.reset();
  ready_ = true;
  setDetailsExpanded(true);
  emit photoChanged();
  emit fieldsChanged();
}

void ContactFormController::setText(const QString& keyId, const QString& text) {
  // The field already shows what was typed; its row takes the text and drops its error, so that a
  // later error for it is a change the kept field draws.
  if (auto* item = field(keyId); item && (item->text != text || !item->errorMessageKey.isEmpty())) {
    item->applyChange(text);
    emit fieldsChanged();
  }
}

void ContactFormController::chooseGroups() {
  QPointer<ContactFormController> self(this);
  AppPopup::openGroupPopupWidget(
      [self](const QList<GroupChipViewItem>& chips) {
        // The picker leaves closing to its caller, as every sheet picker does.
        AppRouter::back();
        if (self) self->setGroups(chips);
      },
      groups_);
}

void ContactFormController::setGroups(QList<GroupChipViewItem> chips) {
  groups_ = std::move(chips);
  emit fieldsChanged();
}

void ContactFormController::setBirthday(const QDate& date) {
  // An invalid date means no birthday, so passing an empty QDate clears the field.
  birthday_ = date.isValid() ? std::optional(date) : std::nullopt;
  field(kBirthday)->applyChange(birthday_ ? date.toString(Qt::ISODate) : QString());
  emit fieldsChanged();
}

void ContactFormController::pickBirthday() {
  QPointer<ContactFormController> self(this);
  // The form and the date go in as parameters, not captures: the lambda object is gone when this
  // method returns, while the coroutine is still waiting and keeps its own copies of its
  // parameters.
  auto pick = [](QPointer<ContactFormController> self,
                 std::optional<QDate> shown) -> QCoro::Task<void> {
    const auto picked = co_await DateSheet::pickDay(
        shown, Translations::instance().translate(QStringLiteral("birthday")));
    // The form may have been closed while the date sheet was open, so it is tested again after the
    // wait. A sheet left without an answer changes nothing.
    if (!self || !picked) co_return;
    // An answer without a day becomes an invalid date, which setBirthday takes as clearing the
    // field.
    self->setBirthday(picked->from.value_or(QDate()));
  };
  detachLogged(pick(self, birthday_), "picking a birthday");
}

bool ContactFormController::validateFields() {
  // The checks do not stop at the first failure, so every wrong field is marked in one go. Errors
  // are added here, not removed; editing a row drops its error.
  bool valid = phone_->validatePhone();
  for (const auto& key : {kFirstName, kLastName}) {
    if (textOf(key).isEmpty()) {
      field(key)->errorMessageKey = QStringLiteral("field_required");
      valid = false;
    }
  }
  // An e-mail of blanks is no address; only a field left empty is accepted.
  const QString email = field(kEmail)->text;
  if (!email.isEmpty() && !AppRegex::emailValidation().match(email).hasMatch()) {
    field(kEmail)->errorMessageKey = Translations::instance().translate("invalid_email");
    valid = false;
  }
  // The profile asks for more than a contact does: LinkedIn and birthday have to be filled in
  // here, while for a contact both may stay empty.
  if (profileMode_) {
    if (textOf(kLinkedin).isEmpty()) {
      field(kLinkedin)->errorMessageKey = QStringLiteral("field_required");
      valid = false;
    }
    if (!birthday_) {
      field(kBirthday)->errorMessageKey = QStringLiteral("field_required");
      valid = false;
    }
  }
  emit fieldsChanged();
  return valid;
}

// Section 0 holds the main fields and the phone, section 1 the details and the address. With
// errors in both, 0 wins, so the page scrolls to the upper one; with no error the answer is 0 as
// well.
int ContactFormController::firstErrorSection() const {
  const auto inError = [](const QVariantList& list) {
    return std::any_of(list.begin(), list.end(), [](const QVariant& f) {
      return !f.toMap().value(QStringLiteral("error")).toString().isEmpty();
    });
  };
  if (inError(mainFields()) || !phone_->error().isEmpty()) return 0;
  if (inError(detailFields()) || inError(addressFields())) return 1;
  return 0;
}

// A group with chosen subgroups is stood for by them: group 5 without subgroups and group 7 with
// 71 and 72 give 5, 71, 72. The id 7 itself is left out.
QList<qint64> ContactFormController::groupIds(const QList<GroupChipViewItem>& chips) {
  QList<qint64> ids;
  for (const auto& chip : chips) {
    if (chip.subgroups.isEmpty()) {
      ids.append(chip.id);
      continue;
    }
    for (const auto& sub : chip.subgroups) ids.append(sub.id);
  }
  return ids;
}

std::optional<QString> ContactFormController::birthdayText() const {
  if (!birthday_) return std::nullopt;
  return birthdayWire(*birthday_);
}

// The address rows go out as plain text, so an emptied row is sent as an empty text and not left
// out. Who the address belongs to depends on the mode: the signed-in user for the profile, else
// the loaded contact.
AddressEntity ContactFormController::addressEntity() const {
  AddressEntity address;
  // The loaded address's id: an edit changes that address instead of adding a second one.
  const auto& loaded = contact_ && contact_->address ? contact_->address : std::nullopt;
  // The own card's address is the profile's, which has no id of its own.
  if (loaded && !profileMode_) address.id = loaded->id;
  address.addressType = QStringLiteral("work");
  address.street = textOf(kStreet);
  address.country = textOf(kCountry);
  address.state = textOf(kState);
  address.city = textOf(kCity);
  address.zipCode = textOf(kPostalCode);
  if (profileMode_) {
    const auto& user = appUserController().appUser();
    if (user && user->coreUser) address.contact = user->coreUser->userId;
  } else if (contact_) {
    address.contact = contact_->id;
  }
  return address;
}

void ContactFormController::saveForm(std::function<void(std::optional<qint64>)> done) {
  QStringList chosen;
  for (const auto& chip : groups_)
    chosen << QStringLiteral("{%1: %2}").arg(chip.title).arg(chip.id);
  consoleLog(QStringLiteral("on save form ") + chosen.join(QStringLiteral(", ")));
  // A press while the save is on its way (a double click) sends nothing more.
  if (saveOnItsWay({this, &appUserController()},
                   {QStringLiteral("createRelationship"), QStringLiteral("updateContact"),
                    QStringLiteral("updateProfile")}))
    return;
  if (!validateFields()) {
    // A folded panel would hide the error the form scrolls to.
    if (firstErrorSection() == 1) setDetailsExpanded(true);
    // Sent after the panel is opened, so that the section to scroll to is already unfolded.
    emit scrollToSection(firstErrorSection());
    return;
  }
  ContactViewItem contact;
  // A contact that is already known keeps the date it was added; a new one gets the present
  // moment.
  contact.dateAdded = contact_ ? contact_->dateAdded : QDateTime::currentDateTime();
  // Until the contact's details have arrived the id the form was opened with stands in.
  contact.id = contact_ ? contact_->id : contactId_;
  contact.firstName = textOf(kFirstName);
  contact.lastName = textOf(kLastName);
  contact.phone = nonEmpty(phone_->e164());
  contact.formattedPhoneNumber = contact.phone;
  contact.localData = contact_ ? contact_->localData : false;
  // The loaded contact's value comes first; a form started from a given model takes it from there.
  contact.crmId = contact_ ? contact_->crmId : (model_ ? model_->crmId : std::nullopt);
  contact.birthday = birthdayText();
  contact.email = field(kEmail)->text.trimmed();
  contact.groups = groups_;
  contact.jobTitle = optionalText(kJobTitle);
  contact.companyName = optionalText(kOrganization);
  contact.linkedIn = optionalText(kLinkedin);
  contact.website = optionalText(kWebsite);
  // The address is carried over because `contact_` is replaced below, and addressEntity then reads
  // the address id from it. Without this line an edit would lose that id.
  if (contact_) contact.address = contact_->address;
  // The profile is tested before the edit mode, so a form with both flags set saves the profile.
  if (profileMode_) {
    updateMyProfile(std::move(done));
  } else if (editMode_) {
    contact_ = contact;
    updateRelationship(contact, std::move(done));
  } else {
    // If the service refuses the new contact, this copy stays behind without an id. `editMode_` is
    // still false then, so the next press creates again instead of updating.
    contact_ = contact;
    addRelationship(contact, std::move(done));
  }
}

void ContactFormController::validate(const Failure& failure) {
  // Errors for single fields are looked for in a server failure; another kind of failure leaves
  // the rows as they are.
  if (const auto* server = failure.as<ServerFailure>()) {
    parseErrorField(*server, allItems());
    emit fieldsChanged();
  }
}

void ContactFormController::addRelationship(const ContactViewItem& contact,
                                            std::function<void(std::optional<qint64>)> done) {
  consoleLog(QStringLiteral("add relationship as contact "));
  CreateContactsParams params;
  params.firstName = contact.firstName;
  params.lastName = contact.lastName;
  params.phone = contact.phone.value_or(QString());
  params.email = contact.email.value_or(QString());
  // An empty choice of tags is left unset for a new contact. An update sends the list even when it
  // is empty, so that the last tag can be taken away.
  if (!tagIds_.isEmpty()) params.tagIds = tagIds_;
  params.groupIds = groupIds(groups_);
  params.photoId = photoRemoved_ ? std::nullopt : photoId_;
  params.organization = contact.companyName;
  params.jobTitle = contact.jobTitle;
  params.website = contact.website;
  params.linkedin = contact.linkedIn;
  params.birthday = contact.birthday;
  params.address = addressEntity();
  QPointer<ContactFormController> self(this);
  launchUseCase<ContactEntity, CreateContactsParams>(
      getUseCase<CreateContactUseCase>(), std::move(params), {QStringLiteral("createRelationship")},
      [self, done = std::move(done)](const Either<ContactEntity>& result) {
        if (!self) return;
        // On a refusal the rows get their errors and `done` is not called, so the sheet stays on
        // the form.
        if (!result) {
          self->validate(result.error());
          return;
        }
        nomenclatureController().setTutorialState(TutorialStep::addContact);
        const ContactViewItem created = modelToViewItem(entityToModel(*result));
        // Stored before `done` runs, because the sheet goes on from there to reload the form as
        // this contact.
        self->contact_ = created;
        // The address book this build reads is read-only, so the new contact gets no device
        // copy; the contact lives on the service.
        if (done) done(created.id);
      });
}

void ContactFormController::updateRelationship(const ContactViewItem& contact,
                                               std::function<void(std::optional<qint64>)> done) {
  if (!contact.id) return;
  consoleLog(QStringLiteral("get update attachment ") +
             (photoId_ ? QString::number(*photoId_) : QStringLiteral("none")));
  UpdateContactParams params;
  params.id = *contact.id;
  params.contact.firstName = textOf(kFirstName);
  params.contact.lastName = textOf(kLastName);
  params.contact.email = field(kEmail)->text.trimmed();
  params.contact.phone = contact.phone;
  params.contact.attachmentId = photoRemoved_ ? std::nullopt : photoId_;
  params.contact.removePhoto = photoRemoved_;
  // These four go out as plain text and not as absent values, so a field the member has emptied
  // reaches the service as empty. A new contact leaves such fields out.
  params.contact.jobTitle = textOf(kJobTitle);
  params.contact.organization = textOf(kOrganization);
  params.contact.linkedin = textOf(kLinkedin);
  params.contact.website = textOf(kWebsite);
  params.contact.groupIds = groupIds(groups_);
  params.contact.tagIds = tagIds_;
  params.contact.birthday = contact.birthday;
  params.address = addressEntity();
  QPointer<ContactFormController> self(this);
  launchUseCase<ContactEntity, UpdateContactParams>(
      getUseCase<UpdateContactUseCase>(), std::move(params), {QStringLiteral("updateContact")},
      [self, done = std::move(done)](const Either<ContactEntity>& result) {
        if (!self) return;
        if (!result) {
          self->validate(result.error());
          return;
        }
        const ContactViewItem saved = modelToViewItem(entityToModel(*result));
        // The service's answer replaces the copy made before sending, so a later save starts from
        // the ids and values it returned.
        self->contact_ = saved;
        if (done) done(saved.id);
      });
}

void ContactFormController::updateMyProfile(std::function<void(std::optional<qint64>)> done) {
  const auto& user = appUserController().appUser();
  AppUserEntity entity;
  entity.id = user && user->coreUser ? user->coreUser->userId : 0;
  consoleLog(QStringLiteral("get profile photo ") +
             (photoId_ ? QString::number(*photoId_) : QStringLiteral("none")));
  entity.firstName = textOf(kFirstName);
  entity.lastName = textOf(kLastName);
  entity.phone = nonEmpty(phone_->e164());
  // The profile form shows no job title or organisation: the stored ones are sent back unchanged.
  entity.jobTitle = user ? user->jobTitle : std::nullopt;
  entity.organization = user ? user->organization : std::nullopt;
  entity.website = optionalText(kWebsite);
  entity.linkedin = optionalText(kLinkedin);
  entity.birthday = birthdayText();
  // Three cases: a removal sends the flag and no photo, a known attachment id sends that photo,
  // and with neither the photo is left unset.
  if (photoRemoved_) {
    entity.removePhoto = true;
  } else if (photoId_) {
    AttachmentEntity photo;
    photo.id = photoId_;
    entity.photo = photo;
  }
  entity.address = addressEntity();
  // A second copy of the same values, for the event sent after success. It has to be filled before
  // the entity is moved into the call below.
  UpdateProfileModel profile;
  profile.userId = entity.id;
  profile.firstName = entity.firstName;
  profile.lastName = entity.lastName;
  profile.phone = entity.phone;
  profile.photoId = photoRemoved_ ? std::nullopt : photoId_;
  profile.jobTitle = entity.jobTitle;
  profile.organization = entity.organization;
  profile.website = entity.website;
  profile.linkedin = entity.linkedin;
  profile.birthday = entity.birthday;
  profile.address = entityToModel(*entity.address);
  QPointer<ContactFormController> self(this);
  appUserController().updateProfile(
      [self](const Failure& failure) {
        if (self) self->validate(failure);
      },
      [self, profile, done = std::move(done)] {
        if (!self) return;
        // The event goes out before `done`, because `done` closes the sheet that owns this form.
        self->emitEvent(
            EventViewModel{QStringLiteral("updateProfile"), QVariant::fromValue(profile)});
        // No contact was created or changed, so there is no id to report.
        if (done) done(std::nullopt);
      },
      std::move(entity));
}

void ContactFormController::onImagePicked(const QString& filePath) {
  // The crop shows at once; a failed upload leaves it shown while the stored photo stays the one
  // a save sends. It is shown by its path: the kit's photos read a file of the app's own
  // temporary folders by path, and take any other address without a scheme for a bundled asset.
  const QString shown = QFileInfo(filePath).absoluteFilePath();
  localPhoto_ = shown;
  emit photoChanged();
  QPointer<ContactFormController> self(this);
  nomenclatureController().uploadFile(filePath, [self, shown](qint64 id) {
    if (!self) return;
    // Removed or replaced while it uploaded: the later choice holds.
    if (self->localPhoto_ != shown) return;
    // The id and the end of a removal are set together, once the upload has succeeded. After a
    // removal followed by a failed upload, a save therefore still removes the stored photo.
    self->photoId_ = id;
    self->photoUrl_ = shown;
    self->photoRemoved_ = false;
    emit self->photoChanged();
  });
}

void ContactFormController::tapPicture() {
  // With no picture showing there is nothing to remove, so the menu is skipped and the picker is
  // asked for directly.
  if (photoUrl().isEmpty()) {
    emit pickWanted();
    return;
  }
  const QVariantList menu = {
      QVariantMap{{"id", 0}, {"titleKey", QStringLiteral("update")}},
      QVariantMap{{"id", 1}, {"titleKey", QStringLiteral("remove")}, {"danger", true}}};
  QPointer<ContactFormController> self(this);
  AppPopup::openSimpleMenuPopupWidget(menu, [self](const QVariantMap& chosen) {
    if (!self) return;
    // The ids are those of the menu above: 1 removes, and any other value asks for a new picture.
    if (chosen.value(QStringLiteral("id")).toInt() == 1)
      self->onDeletePicture();
    else
      emit self->pickWanted();
  });
}

void ContactFormController::onDeletePicture() {
  // Nothing is sent yet; the flag makes the next save of an existing contact or the profile remove
  // the photo. Emptying the local picture also makes an upload still running miss its comparison
  // in onImagePicked, so its late answer cannot bring the picture back.
  photoRemoved_ = true;
  photoId_.reset();
  photoUrl_.reset();
  localPhoto_.reset();
  emit photoChanged();
}

}  // namespace networking

#include "moc_contact_form_controller.cpp"  // NOLINT(bugprone-suspicious-include): moc output, compiled here
