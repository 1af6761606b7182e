/*
 * Opens the record pages' sheets and backs them with objects that QML reads. Each sheet function
 * packs its arguments into a property map, awaits showSheet and decodes the QVariant that comes
 * back. The record picker model owns one paged list and works out its rows, state, footer and
 * empty text from it on each read, so one changed signal refreshes them all. The task form keeps
 * its own fields until the create request is built. Coroutines that go on using the model or form
 * after an await hold a QPointer and test it first, as the object may be gone by then.
 */
#include "crm/records/crm_pickers.h"

#include "calendar_kit/date_sheet.h"
#include "calendar_kit/time_sheet.h"
#include "common/detached_task.h"
#include "crm/avatars/crm_avatars.h"
#include "crm/crm_qml.h"
#include "crm/fields/crm_field_editor.h"
#include "crm/fields/crm_field_saving.h"
#include "crm/records/crm_records_qml.h"
#include "crm_domain/usecases/crm_record_usecases.h"
#include "desktop/app_router.h"
#include "ui_kit/controllers/base/base_getx_controller.h"

#include <QPointer>

namespace {
template <class UseCase, class T>
std::unique_ptr<CrmRecordList<T>> pickerList(CrmRecordPickerModel* owner) {
  auto fetch = [](CrmRecordsPageUseCaseParams params) {
    return BaseGetXController::getUseCase<UseCase>()->call(std::move(params));
  };
  return std::make_unique<CrmRecordList<T>>(
      fetch, [owner] { emit owner->changed(); }, CrmRecordPickerModel::kPageSize,
      CrmSearchRule::clearRows);
}
}  // namespace

// ---- Phone sheet ----

QVariantMap CrmPhoneForm::check(const QString& text) const {
  // Both keys are present in either case, so QML can read them without testing: one is filled and
  // the other is "".
  if (const auto number = CrmPhoneEdit::number(text))
    return {{"number", *number}, {"error", QString()}};
  return {{"number", QString()}, {"error", CrmPhoneEdit::kError}};
}

QCoro::Task<std::optional<CrmPhoneSheetResult>> crmPhoneSheet(
    bool firstOrOnly, QString primaryLabel, std::optional<CrmContactPhoneEntity> edited,
    bool switchShown) {
  // The first or only number counts as main whatever its own flag says.
  const bool wasMain = firstOrOnly || (edited && edited->isPrimary);
  const QVariantMap properties{{"adding", !edited.has_value()},
                               {"number", edited ? edited->number : QStringLiteral("+")},
                               {"wasMain", wasMain},
                               {"primaryLabel", primaryLabel},
                               {"switchShown", switchShown}};
  const QVariant result = co_await CrmAppRouter::showSheet("CrmPhoneSheet", properties);
  const QVariantMap map = result.toMap();
  // The "isMain" key is the sign of a confirmed sheet; a result that is no map converts to an
  // empty one and ends here. In a confirmed result, a missing or empty number means remove.
  if (!map.contains(QStringLiteral("isMain"))) co_return std::nullopt;
  CrmPhoneSheetResult out;
  out.isMain = map.value(QStringLiteral("isMain")).toBool();
  const QString number = map.value(QStringLiteral("number")).toString();
  if (!number.isEmpty()) out.number = number;
  co_return out;
}

// ---- Record picker ----

CrmRecordPickerModel::CrmRecordPickerModel(QObject* parent) : QObject(parent) {}
CrmRecordPickerModel::~CrmRecordPickerModel() = default;

// QML calls this after setting the initial property values, so type_ is known here, while the
// constructor would still see 0. The list is chosen once: a later write to `type` doesn't replace
// it.
void CrmRecordPickerModel::componentComplete() {
  if (type_ == int(CrmRecordType::companies)) {
    companies_ = pickerList<GetCrmCompaniesUseCase, CrmCompanyListItemEntity>(this);
    companies_->open();
  } else {
    people_ = pickerList<GetCrmContactsUseCase, CrmContactListItemEntity>(this);
    people_->open();
  }
}

QString CrmRecordPickerModel::title() const {
  return companies() ? QStringLiteral("Company") : QStringLiteral("Contact");
}

namespace {
// Present, non-blank parts joined as they are with " · "; "" when none is left.
QString pickerJoin(std::initializer_list<std::optional<QString>> parts) {
  QStringList kept;
  for (const auto& part : parts)
    if (part && !part->trimmed().isEmpty()) kept << *part;
  return kept.join(QStringLiteral(" · "));
}

// A contact row's round avatar: the initials and colour every CRM person row uses ("?" for a
// contact without a name, the colour of its id), or its photo from a web address.
QVariantMap pickerAvatar(const CrmContactListItemEntity& contact) {
  const QString name = contact.name().isEmpty() ? QStringLiteral("?") : contact.name();
  QVariantMap avatar = crmInitialsAvatar(name, QString::number(contact.id), CrmAvatarRule::desk);
  avatar.insert("title", name);
  avatar.insert("photo", crmPhotoAddress(contact.avatarUrl.value_or(QString())));
  return avatar;
}
}  // namespace

QVariantList CrmRecordPickerModel::rows() const {
  // A separate flag, because the 0 used when nothing is linked must not mark a record by its id.
  const bool hasCurrent = currentId_.isValid() && !currentId_.isNull();
  const qint64 current = hasCurrent ? currentId_.toLongLong() : 0;
  QVariantList out;
  if (people_)
    for (const auto& p : people_->items()) {
      // A contact without a name and with id 42 is titled "#42", while its avatar shows "?".
      const QString title = p.name().isEmpty() ? '#' + QString::number(p.id) : p.name();
      // Each fallback is used only when the one before left nothing: job and company, then phone,
      // then email. A contact with just a phone and an email shows the phone.
      QString subtitle = pickerJoin({p.jobTitle, p.companyName});
      if (subtitle.isEmpty()) subtitle = pickerJoin({p.phone});
      if (subtitle.isEmpty()) subtitle = pickerJoin({p.email});
      out << QVariantMap{{"id", p.id},           {"title", title},
                         {"subtitle", subtitle}, {"current", hasCurrent && p.id == current},
                         {"company", false},     {"avatar", pickerAvatar(p)}};
    }
  if (companies_)
    for (const auto& c : companies_->items())
      out << QVariantMap{{"id", c.id},
                         {"title", c.name},
                         {"subtitle", pickerJoin({c.industryName, c.city, c.countryName})},
                         {"current", hasCurrent && c.id == current},
                         {"company", true}};
  return out;
}

QString CrmRecordPickerModel::state() const {
  auto of = [](const auto& list) {
    // The order matters. Rows already there win over loading and failure, so a further page never
    // hides them. A list that hasn't loaded yet counts as loading, so "none" isn't shown before
    // the first answer.
    if (!list.items().isEmpty()) return QStringLiteral("rows");
    if (list.loading() || !list.loaded()) return QStringLiteral("loading");
    if (list.failed()) return QStringLiteral("failed");
    return QStringLiteral("none");
  };
  if (people_) return of(*people_);
  if (companies_) return of(*companies_);
  return QStringLiteral("loading");
}

QString CrmRecordPickerModel::footer() const {
  const bool more = people_ ? people_->next().has_value() : companies_ && companies_->next();
  // With no rows the footer stays empty, since emptyText() then speaks for the list.
  if (state() != QLatin1String("rows")) return {};
  // Tested before `more`, so a failed page shows the retry row even while a next page is known.
  if (moreFailed_) return QStringLiteral("retry");
  return more ? QStringLiteral("more") : QString();
}

QString CrmRecordPickerModel::emptyText() const {
  const QString plural = companies() ? QStringLiteral("companies") : QStringLiteral("contacts");
  const QString st = state();
  if (st == QLatin1String("failed")) return QStringLiteral("Couldn't load the ") + plural;
  if (st != QLatin1String("none")) return {};
  // "none" is only reached through an existing list, so companies_ is set whenever people_ is not.
  const QString query = people_ ? people_->query() : companies_->query();
  if (!query.isEmpty()) return QStringLiteral("Nothing matches “") + query + QStringLiteral("”");
  return QStringLiteral("No ") + plural + QStringLiteral(" yet");
}

void CrmRecordPickerModel::search(const QString& text) {
  // The failure belonged to the previous query's pages; left set, it would block loadMore() for
  // the new ones.
  moreFailed_ = false;
  if (people_) people_->search(text);
  if (companies_) companies_->search(text);
}

void CrmRecordPickerModel::loadMore() {
  if (moreFailed_) return;  // the retry row asks again, scrolling does not
  detachLogged(runLoadMore(), "more CRM records to pick");
}

// Needs one of the two lists, so it must not run before componentComplete().
QCoro::Task<void> CrmRecordPickerModel::runLoadMore() {
  QPointer<CrmRecordPickerModel> self(this);
  const CrmLoadMore answer =
      people_ ? co_await people_->loadMore() : co_await companies_->loadMore();
  // Only a failure is recorded here. The flag then stops scrolling from asking again until retry()
  // or a new search clears it.
  if (!self || answer != CrmLoadMore::failure) co_return;
  moreFailed_ = true;
  emit changed();
}

void CrmRecordPickerModel::retry() {
  // This state means there are no rows, so the first page is loaded again; a failed further page
  // goes the other way, below.
  if (state() == QLatin1String("failed")) {
    if (people_) detachLogged(people_->load(), "contacts to pick");
    if (companies_) detachLogged(companies_->load(), "companies to pick");
    return;
  }
  if (!moreFailed_) return;
  // Must be cleared before loadMore(), which returns at once while it is set. The signal takes the
  // retry row away meanwhile.
  moreFailed_ = false;
  emit changed();
  loadMore();
}

QCoro::Task<std::optional<CrmPickedRecord>> crmPickRecord(CrmRecordType type,
                                                          std::optional<qint64> current) {
  const QVariantMap properties{{"recordType", int(type)},
                               {"currentId", current ? QVariant(*current) : QVariant()}};
  const QVariant result = co_await CrmAppRouter::showSheet("CrmRecordPickerSheet", properties);
  const QVariantMap map = result.toMap();
  // There are three outcomes: none for a dismissed sheet, a record without an id for "Remove", and
  // a record with its id for a choice.
  if (map.isEmpty()) co_return std::nullopt;
  CrmPickedRecord picked;
  if (!map.value(QStringLiteral("remove")).toBool())
    picked.id = map.value(QStringLiteral("id")).toLongLong();
  picked.name = map.value(QStringLiteral("name")).toString();
  co_return picked;
}

// ---- New task sheet ----

CrmNewTaskForm::CrmNewTaskForm(QObject* parent) : QObject(parent) {}

void CrmNewTaskForm::clearError() {
  // Without a shown error nothing is emitted, so ordinary typing sends no changed signal.
  if (error_.isEmpty()) return;
  error_.clear();
  emit changed();
}

void CrmNewTaskForm::setTitle(const QString& title) {
  if (title == title_) return;
  title_ = title;
  clearError();
}

void CrmNewTaskForm::setDescription(const QString& description) {
  if (description == description_) return;
  description_ = description;
  clearError();
}

QString CrmNewTaskForm::deadlineText() const {
  return deadline_ ? CrmFieldEditor::dayTime(*deadline_) : QString();
}

CrmNewTask CrmNewTaskForm::task() const {
  // Starts from the task given to setTask(), so the links it carries survive; just the four form
  // fields are written over it.
  CrmNewTask out = task_;
  out.title = title_.trimmed();
  // The data layer trims the description and leaves it out when nothing is left.
  out.description = description_;
  out.owner = owner_;
  out.deadline = deadline_;
  return out;
}

void CrmNewTaskForm::clearOwner() {
  owner_.reset();
  ownerName_.clear();
  emit changed();
}

void CrmNewTaskForm::pickDeadline() { detachLogged(runPickDeadline(), "a new task's deadline"); }
void CrmNewTaskForm::pickOwner() { detachLogged(runPickOwner(), "a new task's responsible"); }

QCoro::Task<void> CrmNewTaskForm::runPickDeadline() {
  // The deadline can't be opened for change while a create request is running.
  if (busy_) co_return;
  QPointer<CrmNewTaskForm> self(this);
  std::optional<QDate> current;
  if (deadline_) current = deadline_->date();
  const auto range = co_await DateSheet::pickDay(current, QStringLiteral("Due"));
  // No range means the day sheet was dismissed and changes nothing; a range without a first day
  // means the deadline was cleared.
  if (!self || !range) co_return;
  if (!range->from) {
    setDeadline(std::nullopt);
    co_return;
  }
  const QDate day = *range->from;
  // Carries over hours and minutes only, dropping any seconds of the old deadline.
  const QTime initial =
      deadline_ ? QTime(deadline_->time().hour(), deadline_->time().minute()) : QTime(12, 0);
  const auto time = co_await TimeSheet::pick(initial, QStringLiteral("Due"));
  // Dismissing the time drops the new day too: with 3 May 09:30 set, picking 5 May and then
  // dismissing leaves 3 May 09:30.
  if (!self || !time) co_return;
  setDeadline(QDateTime(day, QTime(time->hour(), time->minute())));
}

QCoro::Task<void> CrmNewTaskForm::runPickOwner() {
  if (!users_ || busy_) co_return;
  QPointer<CrmNewTaskForm> self(this);
  const auto users = co_await users_();
  if (!self) co_return;
  // An empty list is treated as a failed load: the user gets the message instead of an empty
  // picker.
  if (users.isEmpty()) {
    AppRouter::showSnackBar(kNoUsers, true);
    co_return;
  }
  QVariantList items;
  for (const auto& u : users)
    items << QVariantMap{{"id", QString::number(u.id)}, {"label", u.name}};
  const QStringList picked = owner_ ? QStringList{*owner_} : QStringList{};
  const auto chosen = co_await crmPickOptions(items, picked, QStringLiteral("Responsible"), true);
  // A dismissed picker or an empty choice leaves the owner as it was.
  if (!self || !chosen || chosen->isEmpty()) co_return;
  bool ok = false;
  // Ids go to the picker as text, so the choice is parsed back, and text that is no number leaves
  // the owner alone.
  const qint64 id = chosen->first().toLongLong(&ok);
  if (!ok) co_return;
  // The owner is set only for an id among the loaded users, which also supplies the name, so the
  // id and the shown name change together.
  for (const auto& u : users)
    if (u.id == id) {
      owner_ = QString::number(id);
      ownerName_ = u.name;
    }
  emit changed();
}

void CrmNewTaskForm::create() {
  // The lambda captures nothing and takes the form as a parameter: the closure is gone once
  // create() returns, while the coroutine frame keeps its own copy of the parameters.
  auto run = [](QPointer<CrmNewTaskForm> self) -> QCoro::Task<void> {
    if (!self) co_return;
    const bool created = co_await self->runCreate();
    // Tested again after the await, so a sheet that closed meanwhile doesn't cause a step back
    // from whatever is shown now.
    if (created && self) AppRouter::back(true);
  };
  detachLogged(run(this), "creating a CRM task");
}

QCoro::Task<bool> CrmNewTaskForm::runCreate() {
  // A second tap during a running request ends here, so one form doesn't send two requests at
  // once.
  if (busy_) co_return false;
  if (title_.trimmed().isEmpty()) {
    error_ = kNoTitle;
    emit changed();
    co_return false;
  }
  QPointer<CrmNewTaskForm> self(this);
  busy_ = true;
  error_.clear();
  // Sent before the await, so QML sees the busy state and the cleared error while the request
  // runs.
  emit changed();
  // task() is evaluated before the coroutine suspends, so typing during the request doesn't alter
  // what was sent.
  const auto answer =
      co_await BaseGetXController::getUseCase<crm::CreateTaskUseCase>()->call(task());
  // With the form gone no member may be touched, but the caller still learns whether the task was
  // created.
  if (!self) co_return answer.has_value();
  busy_ = false;
  // On failure the fields keep their values, so the user can try again.
  if (!answer) error_ = CrmFieldSaving::messageOf(answer.error(), kCouldNotCreate);
  emit changed();
  co_return answer.has_value();
}

QCoro::Task<bool> crmNewTaskSheet(CrmNewTask task, CrmUsersLoader users) {
  // This coroutine's shared_ptr keeps the form alive while the sheet is open, as the property map
  // carries just a bare pointer. The form can be destroyed once this returns, which is why its own
  // coroutines check their QPointer.
  auto form = std::make_shared<CrmNewTaskForm>();
  form->setTask(std::move(task));
  form->setUsers(std::move(users));
  // Cast to QObject* so that the variant holds a type QML can use as an object.
  const QVariantMap properties{{"form", QVariant::fromValue(static_cast<QObject*>(form.get()))}};
  const QVariant result = co_await CrmAppRouter::showSheet("CrmNewTaskSheet", properties);
  // A dismissed sheet gives no bool, which converts to false.
  co_return result.toBool();
}

#include "moc_crm_pickers.cpp"  // NOLINT(bugprone-suspicious-include): moc output, compiled here
