/*
 * Holds the input rules and submit paths of two forms. In CreateListModel, `create` packs the
 * fields into a NewProject and `run` sends it, ending in `created` or `failed` if the model still
 * exists. TaskCreateModel sends nothing: `add` builds a row from its fields. Both hand their
 * result to the registered TaskController and skip that step when there is none.
 */
#include "tasks/task_sheets.h"

#include "common/detached_task.h"
#include "localization/cldr_date_format.h"
#include "localization/translations.h"
#include "tasks/task_controller.h"
#include "tasks_domain/usecases.h"

#include <QRegularExpression>
#include <cmath>

namespace tms {

// ---- A new list ----

QString CreateListModel::keyFrom(const QString& name) {
  // Any run of other characters separates, accented letters included: "Café bar" splits into "Caf"
  // and "bar" and gives "CB".
  static const QRegularExpression separators(QStringLiteral("[^A-Za-z0-9]+"));
  const QStringList pieces = name.trimmed().split(separators, Qt::SkipEmptyParts);
  // A name without ASCII letters or digits gives an empty key, and `canCreate` then stays false
  // until the member types one.
  if (pieces.isEmpty()) return {};
  if (pieces.size() == 1) return pieces.first().left(3).toUpper();
  QString key;
  for (qsizetype i = 0; i < pieces.size() && i < 4; ++i) key += pieces[i].at(0);
  return key.toUpper();
}

std::optional<qint64> CreateListModel::budgetMinutes(const QString& hours) {
  QString text = hours.trimmed();
  text.replace(',', '.');
  // Takes "2", "2.", ".5" and "0.25"; refuses signs, exponents, empty text and a second separator,
  // as in "1.000,5".
  static const QRegularExpression decimal(QStringLiteral(R"(^\d*\.?\d+$|^\d+\.$)"));
  if (!decimal.match(text).hasMatch()) return std::nullopt;
  const double value = text.toDouble();
  // A typed zero passes the pattern but counts as no budget.
  if (!(value > 0)) return std::nullopt;
  return qint64(std::round(value * 60));
}

namespace {
// Numbers, booleans and nulls are passed over, and blank strings don't end the search: {"key":
// ["", "Taken"]} gives "Taken".
std::optional<QString> firstText(const Json& value) {
  if (value.is_string()) {
    const QString text = fromStd(value.get<std::string>()).trimmed();
    if (!text.isEmpty()) return text;
    return std::nullopt;
  }
  if (value.is_array() || value.is_object())
    for (const auto& item : value)
      if (auto found = firstText(item)) return found;
  return std::nullopt;
}
}  // namespace

// Failures other than a ServerFailure give none, and `run` then falls back to its general message.
std::optional<QString> CreateListModel::reason(const Failure& failure) {
  const auto* server = failure.as<ServerFailure>();
  if (!server) return std::nullopt;
  return firstText(server->errorObject);
}

void CreateListModel::setName(const QString& name) {
  if (name_ == name) return;
  name_ = name;
  if (!keyEdited_) key_ = keyFrom(name_);
  emit changed();
}

void CreateListModel::editKey(const QString& key) {
  // The key is what the field lets through: letters and digits, at most ten.
  static const QRegularExpression other(QStringLiteral("[^A-Za-z0-9]"));
  // Filters before cutting, so separators don't use up the ten places.
  key_ = QString(key).remove(other).left(10);
  // Input with nothing usable, such as "--", counts as emptied. The key then stays empty until the
  // name next changes, when `setName` fills it again.
  keyEdited_ = !key_.isEmpty();
  emit changed();
}

void CreateListModel::setStartDate(const QDate& date) {
  startDate_ = date;
  emit changed();
}

void CreateListModel::setDueDate(const QDate& date) {
  dueDate_ = date;
  emit changed();
}

void CreateListModel::setVisibility(int visibility) {
  // Every value other than 1 means public.
  visibility_ = visibility == 1 ? ProjectVisibility::private_ : ProjectVisibility::public_;
  emit changed();
}

QVariantMap CreateListModel::pickerBounds(bool start) const {
  return pickerBounds(start, startDate_, dueDate_, tmsToday());
}

QVariantMap CreateListModel::pickerBounds(bool start, const QDate& startDate, const QDate& dueDate,
                                          const QDate& today) {
  // The outer range, used where the other date sets no limit: with today in 2030 it runs from 1
  // January 2025 to 1 January 2040.
  const QDate earliest(today.year() - 5, 1, 1);
  const QDate latest(today.year() + 10, 1, 1);
  auto at = [](const QDate& d) { return QDateTime(d, QTime(0, 0)); };
  // Each date limits the other: the start may not pass the due date, nor the due date precede the
  // start. A date still unset opens on the other one, or on today if both are unset.
  if (start) {
    const QDate initial = startDate.isValid() ? startDate : (dueDate.isValid() ? dueDate : today);
    return {{"initial", at(initial)},
            {"first", at(earliest)},
            {"last", at(dueDate.isValid() ? dueDate : latest)}};
  }
  const QDate initial = dueDate.isValid() ? dueDate : (startDate.isValid() ? startDate : today);
  return {{"initial", at(initial)},
          {"first", at(startDate.isValid() ? startDate : earliest)},
          {"last", at(latest)}};
}

// Unset dates are left out of the request. Hours that can't be read don't block creation; the list
// is sent without a budget.
void CreateListModel::create() {
  if (!canCreate() || isCreating_) return;
  NewProject project;
  project.name = name_;
  project.key = key_;
  project.description = description_;
  if (startDate_.isValid()) project.startDate = startDate_;
  if (dueDate_.isValid()) project.dueDate = dueDate_;
  project.budgetMinutes = budgetMinutes(hours_);
  project.visibility = visibility_;
  detachLogged(run(std::move(project)), "creating a list");
}

QCoro::Task<void> CreateListModel::run(NewProject project) {
  // Set before the first wait, so a second `create` is turned away while this request runs.
  isCreating_ = true;
  emit changed();
  QPointer<CreateListModel> self(this);
  auto useCase = getIt().get<CreateProjectUseCase>();
  auto result = co_await useCase->call(std::move(project));
  // A sheet closed meanwhile drops the outcome; the list shows at the next reload.
  if (!self) co_return;
  // Cleared before the outcome is signalled, so a handler of `failed` can call `create` again.
  isCreating_ = false;
  emit changed();
  if (!result) {
    emit failed(reason(result.error()).value_or(::tr(QStringLiteral("list_create_failed"))));
    co_return;
  }
  // The project is handed over before `created` goes out, so a handler of that signal already
  // finds it there.
  if (auto home = TaskController::registered()) home->addProject(*result);
  emit created();
}

// ---- A task written down in the app ----

TaskCreateModel::TaskCreateModel(QObject* parent) : QObject(parent), today_(tmsToday()) {
  // The due date starts as tomorrow. `today_` stays fixed for the model's life, which keeps
  // `firstDay` and `lastDay` constant as their properties declare.
  due_ = today_.addDays(1);
}

// A value outside the range, such as the -1 that `source` reports for no choice, clears the
// choice. The test relies on personal being the first enumerator and project the last.
void TaskCreateModel::setSource(int source) {
  if (source < int(TaskSource::personal) || source > int(TaskSource::project))
    source_.reset();
  else
    source_ = TaskSource(source);
  emit changed();
}

void TaskCreateModel::setDue(const QDate& due) {
  // Both ends are allowed; a day outside them leaves the date as it was, without a signal.
  if (!due.isValid() || due < firstDay() || due > lastDay()) return;
  due_ = due;
  emit changed();
}

void TaskCreateModel::setStatus(int status) {
  // Relies on inReview being the last status: one added after it would be refused here.
  if (status < 0 || status > int(TaskStatus::inReview)) return;
  status_ = TaskStatus(status);
  emit changed();
}

void TaskCreateModel::setPriority(int priority) {
  if (priority < 0 || priority > int(TaskPriority::low)) return;
  priority_ = TaskPriority(priority);
  emit changed();
}

namespace {
QString sheetDate(const QDate& day) {
  return day.isValid()
             ? formatDatePattern(QDateTime(day, QTime(0, 0)), QStringLiteral("d MMM yyyy"))
             : QString();
}
}  // namespace

QString CreateListModel::startText() const { return sheetDate(startDate_); }
QString CreateListModel::dueText() const { return sheetDate(dueDate_); }

// Asks for today anew instead of using `today_`, so a sheet left open past midnight changes
// "tomorrow" to "today" when the label is next read.
QString TaskCreateModel::dueLabel() const {
  const qint64 days = tmsToday().daysTo(due_);
  if (days == 0) return ::tr(QStringLiteral("today"));
  if (days == 1) return ::tr(QStringLiteral("tomorrow"));
  return formatDatePattern(QDateTime(due_, QTime(0, 0)), QStringLiteral("d MMM"));
}

// Each "value" is the number `setSource` takes back; the two lists below pair with `setStatus` and
// `setPriority` in the same way.
QVariantList TaskCreateModel::sources() const {
  QVariantList out;
  for (TaskSource s : {TaskSource::personal, TaskSource::crm, TaskSource::hrm, TaskSource::project})
    out << QVariantMap{{"value", int(s)}, {"labelKey", sourceTagKey(s)}};
  return out;
}

QVariantList TaskCreateModel::statuses() const {
  QVariantList out;
  for (TaskStatus s : {TaskStatus::todo, TaskStatus::inProgress, TaskStatus::inReview})
    out << QVariantMap{
        {"value", int(s)}, {"labelKey", statusLabelKey(s)}, {"color", statusColors(s).accent}};
  return out;
}

QVariantList TaskCreateModel::priorities() const {
  QVariantList out;
  for (TaskPriority p : {TaskPriority::high, TaskPriority::normal, TaskPriority::low})
    out << QVariantMap{
        {"value", int(p)}, {"labelKey", priorityLabelKey(p)}, {"color", priorityColors(p).accent}};
  return out;
}

// No service task is set on the row, so TaskDetailController treats it as read-only.
TaskRow TaskCreateModel::buildTask(const QString& description, const QString& key) const {
  auto row = std::make_shared<TaskViewItem>();
  row->key = key;
  row->title = title_.trimmed();
  row->description = description.trimmed();
  row->subtitle = ::tr(QStringLiteral("my_tasks"));
  row->source = source_.value_or(TaskSource::personal);
  row->status = status_;
  row->priority = priority_;
  // Local midnight, which `fromTms` also reads as a day without a time.
  row->due = QDateTime(due_, QTime(0, 0));
  return row;
}

// A blank title adds nothing, even if the caller did not check `canAdd`.
void TaskCreateModel::add(const QString& description, const QString& key) {
  if (!canAdd()) return;
  if (auto home = TaskController::registered()) home->addTask(buildTask(description, key));
}

}  // namespace tms

#include "moc_task_sheets.cpp"  // NOLINT(bugprone-suspicious-include): moc output, compiled here
