#include "account/organizations_controller.h"

#include "account/current_user_controller.h"
#include "account/launch.h"
#include "account_domain/usecases/organizations_usecases.h"
#include "common/detached_task.h"
#include "common/logger.h"

#include <qcoro/qcorotimer.h>
#include <QColor>
#include <QElapsedTimer>
#include <QPointer>
#include <QTimer>
#include <QUrl>

quint32 organizationBadgeColor(const QString& domainName) {
  static const quint32 colors[] = {0xFF0F7B5F, 0xFF2F6FED, 0xFF7C3AED, 0xFFB54708};
  quint32 hash = 2166136261u;
  for (char c : domainName.toUtf8()) {
    hash ^= quint8(c);
    hash *= 16777619u;
  }
  return colors[hash % 4];
}

QString organizationInitial(const QString& name) {
  const QString trimmed = name.trimmed();
  return trimmed.isEmpty() ? QString() : trimmed.left(1).toUpper();
}

bool isSvgAddress(const QString& address) {
  return QUrl(address).path().toLower().endsWith(QLatin1String(".svg"));
}

QVariantList OrganizationsController::organizationsForView() const {
  QVariantList out;
  for (const VerticalSelectableItem& i : list_)
    out << QVariantMap{{"title", i.title},
                       {"selected", i.selected},
                       {"domainName", i.item.domainName},
                       {"imageUrl", i.item.imageUrl.value_or(QString())},
                       {"badgeColor", QColor::fromRgba(organizationBadgeColor(i.item.domainName))},
                       {"initial", organizationInitial(i.item.name)},
                       {"isSvg", isSvgAddress(i.item.imageUrl.value_or(QString()))}};
  return out;
}

void OrganizationsController::startPage(const QString& email) {
  start();
  getOrganizations(email);
}

void OrganizationsController::getOrganizations(const QString& email) {
  QPointer<OrganizationsController> self(this);
  [](QPointer<OrganizationsController> self, QString email) -> QCoro::Task<void> {
    const CurrentOrganization current = co_await currentUserController().getCurrentOrganization();
    if (!self) co_return;
    auto useCase = getUseCase<GetOrganizationsUseCase>();
    GetOrganizationsParams params;
    params.email = email;
    const QStringList ids{QStringLiteral("getOrganizations")};
    auto result = co_await launchGuarded(self.data(), useCase->call(params), ids);
    if (!self || !result) co_return;
    QList<VerticalSelectableItem> list;
    for (const OrganizationEntity& o : *result) {
      const bool selected =
          current.domainName ? o.domainName == *current.domainName : list.isEmpty();
      OrganizationItem item{o.id, o.name, o.domainName, o.imageUrl, selected};
      list << VerticalSelectableItem{selected, item, o.name};
    }
    self->list_ = list;
    emit self->organizationsChanged();
  }(self, email);
}

bool OrganizationsController::validateButton(
    std::function<void(const OrganizationItem&)> onSelect) {
  for (const VerticalSelectableItem& i : list_)
    if (i.selected) {
      if (onSelect) onSelect(i.item);
      return true;
    }
  return false;
}

void OrganizationsController::changeOrganization(const OrganizationItem& item,
                                                 std::function<void()> completion) {
  launchUseCaseNoEitherNoReturn<SetOrganizationParams>(
      getUseCase<SetOrganizationUseCase>(), {item.domainName, item.id}, {QStringLiteral("login")},
      std::move(completion));
}

void OrganizationsController::select(int index) {
  if (index < 0 || index >= list_.size()) return;
  QStringList pairs;
  for (int i = 0; i < list_.size(); ++i) {
    list_[i].selected = i == index;
    list_[i].item.selected = i == index;
    pairs << list_[i].title + QStringLiteral(": ") + (list_[i].selected ? "true" : "false");
  }
  consoleLog(QStringLiteral("get selected {") + pairs.join(QStringLiteral(", ")) +
             QStringLiteral("}"));
  emit organizationsChanged();
}

void OrganizationsController::continueWithSelection() {
  if (switching_) return;
  validateButton([this](const OrganizationItem& item) { runSwitch(item, false); });
}

void OrganizationsController::switchTo(int index) {
  if (index < 0 || index >= list_.size() || list_[index].selected || switching_) return;
  select(index);
  detachLogged(runSwitch(list_[index].item, true), "switching organization");
}

QCoro::Task<void> OrganizationsController::runSwitch(OrganizationItem item, bool reloadWorkspace) {
  QPointer<OrganizationsController> self(this);
  switching_ = true;
  emit switchingChanged();
  auto changed = std::make_shared<bool>(false);
  changeOrganization(item, [changed] { *changed = true; });
  while (self && !*changed) {
    QTimer tick;
    tick.setSingleShot(true);
    tick.start(10);
    co_await tick;
  }
  if (!self) co_return;
  // The switch itself goes on after the wait gives up.
  auto finishedSwitch = std::make_shared<bool>(false);
  [](std::shared_ptr<bool> flag) -> QCoro::Task<void> {
    co_await currentUserController().switchOrganization();
    *flag = true;
  }(finishedSwitch);
  QElapsedTimer clock;
  clock.start();
  while (self && !*finishedSwitch && clock.elapsed() < switchWaitMs) {
    QTimer tick;
    tick.setSingleShot(true);
    tick.start(20);
    co_await tick;
  }
  if (!self) co_return;
  switching_ = false;
  emit switchingChanged();
  if (reloadWorkspace)
    detachLogged(currentUserController().loadWorkspaceName(), "loadWorkspaceName");
  emit finished();
}

#include "moc_organizations_controller.cpp"  // NOLINT(bugprone-suspicious-include): moc output, compiled here
