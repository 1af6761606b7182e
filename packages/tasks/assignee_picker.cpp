/*
 * Loads users page by page into a list and keeps the chosen ones apart from it. The controller's
 * start, search and loadMore all end in load, which numbers each request and drops an answer that
 * a later request has overtaken. The QML model creates the controller in componentComplete with
 * the choice set until then, passes its changed signal on and turns users into maps and back.
 * Before that point rows are empty and the operations do nothing.
 */
#include "tasks/assignee_picker.h"

#include "common/detached_task.h"
#include "common/domain_resources/injector.h"
#include "tasks_domain/usecases.h"

#include <QPointer>

namespace tms {

AssigneeSheetController::AssigneeSheetController(QList<TmsUserEntity> selected, QObject* parent)
    : QObject(parent), selected_(std::move(selected)) {}

AssigneeSheetController::~AssigneeSheetController() { close(); }

void AssigneeSheetController::start() { detachLogged(load(true), "loading the task users"); }

void AssigneeSheetController::close() { debounce_.reset(); }

void AssigneeSheetController::loadMore() {
  // A further page only of the list on screen: never a page of a search whose first page is not in.
  if (loading_ || !nextPage_ || loadedQuery_ != query_) return;
  detachLogged(load(false), "loading more task users");
}

void AssigneeSheetController::search(const QString& text) {
  // Replacing the timer drops the one before, so only the last text within 300 ms is searched:
  // typing a, an, ana quickly sends one request, for ana.
  debounce_ = Clock::current().start(kDebounce, false, [this, text] {
    const QString trimmed = text.trimmed();
    // The same text again retries only when its list never loaded.
    if (trimmed == query_ && loadedQuery_ == query_) return;
    query_ = trimmed;
    detachLogged(load(true), "searching the task users");
  });
}

QCoro::Task<void> AssigneeSheetController::load(bool reset) {
  if (reset) nextPage_ = 1;
  if (!nextPage_) co_return;
  const int page = *nextPage_;
  // Taken before the wait and compared after it: if load 5 starts while load 4 waits, 4 returns
  // without touching loading_, which now belongs to 5.
  const quint64 generation = ++generation_;
  const QString query = query_;
  loading_ = true;
  emit changed();
  // The controller may be destroyed during the wait, so no member may be read after it until this
  // is checked.
  QPointer<AssigneeSheetController> self(this);
  auto useCase = getIt().get<GetUsersUseCase>();
  auto result = co_await useCase->call(GetUsersUseCaseParams{page, query});
  if (!self || generation_ != generation) co_return;
  loading_ = false;
  // On failure the page number stays, so a failed page 2 can be asked for again; loadedQuery_
  // keeps the query of the list still shown.
  if (result) {
    nextPage_ = result->hasMore ? std::optional(page + 1) : std::nullopt;
    if (reset) users_.clear();
    for (const auto& user : result->users) {
      // Pages can overlap when the service's users change between two loads; a repeated id is
      // skipped.
      const bool known = std::any_of(users_.begin(), users_.end(),
                                     [&](const TmsUserEntity& u) { return u.id == user.id; });
      if (!known) users_ << user;
    }
    loadedQuery_ = query;
  }
  emit changed();
}

// Compared by id, so a user loaded again still counts as chosen.
bool AssigneeSheetController::isSelected(const TmsUserEntity& user) const {
  return std::any_of(selected_.begin(), selected_.end(),
                     [&](const TmsUserEntity& u) { return u.id == user.id; });
}

void AssigneeSheetController::toggle(const TmsUserEntity& user) {
  if (isSelected(user))
    selected_.removeIf([&](const TmsUserEntity& u) { return u.id == user.id; });
  else
    selected_ << user;
  emit changed();
}

// ---- QML ----

QVariantMap AssigneePickerModel::userMap(const TmsUserEntity& user) {
  return {{"id", user.id},
          {"name", user.fullName},
          {"email", user.email.value_or(QString())},
          {"photo", user.photoUrl.value_or(QString())},
          {"ssoId", user.ssoId.value_or(QString())}};
}

TmsUserEntity AssigneePickerModel::userFromMap(const QVariantMap& map) {
  TmsUserEntity user;
  user.id = map.value(QStringLiteral("id")).toLongLong();
  user.fullName = map.value(QStringLiteral("name")).toString();
  // An empty text becomes nullopt, the reverse of userMap, which writes nullopt as an empty text.
  auto optional = [&](const char* key) -> std::optional<QString> {
    const QString value = map.value(QLatin1String(key)).toString();
    return value.isEmpty() ? std::nullopt : std::optional(value);
  };
  user.email = optional("email");
  user.photoUrl = optional("photo");
  user.ssoId = optional("ssoId");
  return user;
}

QVariantList AssigneePickerModel::selectedMaps() const {
  QVariantList out;
  for (const auto& user : controller_ ? controller_->selected() : initial_) out << userMap(user);
  return out;
}

void AssigneePickerModel::setSelectedMaps(const QVariantList& users) {
  initial_.clear();
  for (const auto& user : users) initial_ << userFromMap(user.toMap());
  emit changed();
}

void AssigneePickerModel::componentComplete() {
  controller_ = std::make_unique<AssigneeSheetController>(initial_);
  // Connected before start, so that the first changed signal, sent before load begins to wait,
  // reaches QML.
  connect(controller_.get(), &AssigneeSheetController::changed, this,
          &AssigneePickerModel::changed);
  controller_->start();
}

QVariantList AssigneePickerModel::rows() const {
  QVariantList out;
  if (!controller_) return out;
  for (const auto& user : controller_->users()) {
    QVariantMap row = userMap(user);
    row.insert(QStringLiteral("selected"), controller_->isSelected(user));
    out << row;
  }
  return out;
}

void AssigneePickerModel::search(const QString& text) {
  if (controller_) controller_->search(text);
}

void AssigneePickerModel::loadMore() {
  if (controller_) controller_->loadMore();
}

void AssigneePickerModel::toggle(int index) {
  if (controller_ && index >= 0 && index < controller_->users().size())
    controller_->toggle(controller_->users().at(index));
}

void AssigneePickerModel::close() {
  if (controller_) controller_->close();
}

}  // namespace tms

#include "moc_assignee_picker.cpp"  // NOLINT(bugprone-suspicious-include): moc output, compiled here
