/*
 * Opens the sheet that picks a record's responsible person, supplies the user list it shows and
 * turns its closing value into a typed pick. The caller awaits show, which hands whatever the
 * sheet closed with to pickOf. While the sheet is open, runLoad takes the model from loading to
 * rows or failed, and search narrows the rows in memory without asking for the users again. What
 * QML reads is computed on demand from the stored users, the query and the current choice, so a
 * change to these has to be followed by changed.
 */
#include "crm/records/crm_responsible_sheet.h"

#include "common/detached_task.h"
#include "crm/crm_app_router.h"
#include "crm_domain/usecases/crm_usecases.h"
#include "desktop/app_router.h"
#include "ui_kit/controllers/base/base_getx_controller.h"

#include <QPointer>
#include <algorithm>

QCoro::Task<std::optional<CrmResponsiblePick>> CrmResponsibleSheet::show(
    std::optional<QString> currentName, bool unassigned) {
  const QVariantMap properties{{"currentName", currentName.value_or(QString())},
                               {"unassigned", unassigned}};
  const QVariant result = co_await CrmAppRouter::showSheet("CrmResponsibleSheet", properties);
  co_return pickOf(result);
}

// There are three outcomes. Without a true "picked" the result is none, which also covers a sheet
// closed with no value, since that reads as an empty map. With a numeric id the pick holds a user.
// With "picked" but no readable id the pick is there and its user is empty, meaning nobody.
std::optional<CrmResponsiblePick> CrmResponsibleSheet::pickOf(const QVariant& closedWith) {
  const QVariantMap map = closedWith.toMap();
  if (map.value(QStringLiteral("picked")).toBool() != true) return std::nullopt;
  CrmResponsiblePick pick;
  bool ok = false;
  const qint64 id = map.value(QStringLiteral("id")).toLongLong(&ok);
  if (ok) pick.user = CrmFilterOptionEntity{id, map.value(QStringLiteral("label")).toString()};
  return pick;
}

CrmResponsibleModel::CrmResponsibleModel(QObject* parent) : QObject(parent) {}
CrmResponsibleModel::~CrmResponsibleModel() = default;

QList<CrmFilterOptionEntity> CrmResponsibleModel::sorted(QList<CrmFilterOptionEntity> users) {
  // The stable sort keeps users with equal names in the order they arrived.
  std::stable_sort(users.begin(), users.end(),
                   [](const auto& a, const auto& b) { return a.name < b.name; });
  return users;
}

void CrmResponsibleModel::load() { detachLogged(runLoad(), "the CRM users to pick from"); }

QCoro::Task<void> CrmResponsibleModel::runLoad() {
  // Clearing the flag and announcing it first makes a retry after a failure show "loading" again
  // while it waits.
  failed_ = false;
  emit changed();
  // The sheet can close during the wait and take this model with it, so no member may be touched
  // afterwards until the guard is checked.
  QPointer<CrmResponsibleModel> self(this);
  const auto answer = co_await BaseGetXController::getUseCase<GetCrmFilterOptionsUseCase>()->call(
      CrmFilterOptionKind::users);
  if (!self) co_return;
  // A failure leaves users_ as it was. Since state() looks at users_ first, a list that was read
  // before stays on show.
  if (answer)
    users_ = sorted(*answer);
  else
    failed_ = true;
  emit changed();
}

void CrmResponsibleModel::search(const QString& text) {
  text_ = text;
  query_ = text.trimmed().toLower();
  emit changed();
}

QString CrmResponsibleModel::state() const {
  if (users_) return QStringLiteral("rows");
  return failed_ ? QStringLiteral("failed") : QStringLiteral("loading");
}

QVariantList CrmResponsibleModel::rows() const {
  QVariantList out;
  if (!users_) return out;
  // The row for nobody has an empty label that no search could match, so it is offered only while
  // the query is blank.
  if (query_.isEmpty())
    out << QVariantMap{
        {"kind", "unassigned"}, {"id", QVariant()}, {"label", QString()}, {"current", unassigned_}};
  // Both names are trimmed and lower-cased before comparing, so "anna lee " marks "Anna Lee". An
  // empty name marks no one.
  const QString current = currentName_.trimmed().toLower();
  for (const auto& user : *users_) {
    if (!query_.isEmpty() && !user.name.toLower().contains(query_)) continue;
    out << QVariantMap{
        {"kind", "user"},
        {"id", user.id},
        {"label", user.name},
        {"current", !unassigned_ && !current.isEmpty() && user.name.trimmed().toLower() == current},
        {"colorKey", QString::number(user.id)}};
  }
  return out;
}

QString CrmResponsibleModel::noMatch() const {
  if (!users_) return {};
  for (const auto& user : *users_)
    if (query_.isEmpty() || user.name.toLower().contains(query_)) return {};
  // The message quotes the text as typed, without outer spaces: " Ann " is searched as "ann" but
  // shown as “Ann”.
  return QStringLiteral("No one matches “") + text_.trimmed() + QStringLiteral("”");
}

#include "moc_crm_responsible_sheet.cpp"  // NOLINT(bugprone-suspicious-include): moc output, compiled here
