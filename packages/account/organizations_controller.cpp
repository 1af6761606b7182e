#include "account/organizations_controller.h"

#include "common/graphemes.h"
#include "common/stable_hash.h"

#include "account/current_user_controller.h"
#include "account/launch.h"
#include "account_domain/usecases/organizations_usecases.h"
#include "common/detached_task.h"
#include "common/logger.h"
#include "desktop/app_router.h"

#include <qcoro/qcorotimer.h>
#include <QColor>
#include <QElapsedTimer>
#include <QPointer>
#include <QTimer>
#include <QUrl>

quint32 organizationBadgeColor(const QString& domainName) {
  static const quint32 colors[] = {0xFF0F7B5F, 0xFF2F6FED, 0xFF7C3AED, 0xFFB54708};
  return colors[stableHash(domainName.toUtf8()) % 4];
}

QString organizationInitial(const QString& name) {
  return firstGrapheme(name.trimmed(), LetterCase::upper);
}

bool isSvgAddress(const QString& address) {
  return QUrl(address).path().toLower().endsWith(QLatin1String(".svg"));
}

QVariantList OrganizationsController::organizationsForView() const {
  QVariantList out;
  for (const VerticalSelectableItem& i : list_)
    out << QVariantMap{{"id", i.item.id},
                       {"title", i.title},
                       {"selected", i.selected},
                       {"domainName", i.item.domainName},
                       {"imageUrl", i.item.imageUrl.value_or(QString())},
                       {"badgeColor", QColor::fromRgba(organizationBadgeColor(i.item.domainName))},
                       {"initial", organizationInitial(i.item.name)},
                       {"isSvg", isSvgAddress(i.item.imageUrl.value_or(QString()))}};
  return out;
}

void OrganizationsController::listChanged() {
  rows_.setRowsByKey(organizationsForView(), QStringLiteral("id"));
  emit organizationsChanged();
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
    self->listChanged();
  }(self, email);
}

bool OrganizationsController::validateButton(
    const std::function<void(const OrganizationItem&)>& onSelect) {
  for (const VerticalSelectableItem& i : list_)
    if (i.selected) {
      if (onSelect) onSelect(i.item);
      return true;
    }
  return false;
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
  listChanged();
}

void OrganizationsController::continueWithSelection() {
  if (switching_) return;
  validateButton([this](const OrganizationItem& item) {
    detachLogged(runSwitch(item, false, -1), "switching organization");
  });
}

void OrganizationsController::selectId(qint64 id) {
  for (int i = 0; i < list_.size(); ++i)
    if (list_[i].item.id == id) select(i);
}

void OrganizationsController::selectDomain(const QString& domainName) {
  for (int i = 0; i < list_.size(); ++i)
    if (list_[i].item.domainName == domainName) select(i);
}

void OrganizationsController::switchTo(int index) {
  if (index < 0 || index >= list_.size() || list_[index].selected || switching_) return;
  int previous = -1;
  for (int i = 0; i < list_.size(); ++i)
    if (list_[i].selected) previous = i;
  select(index);
  detachLogged(runSwitch(list_[index].item, true, previous), "switching organization");
}

namespace {

// Waits until `done` holds or `limitMs` have passed; false on the time-out.
QCoro::Task<bool> waitAtMost(std::function<bool()> done, int limitMs) {
  QElapsedTimer clock;
  clock.start();
  while (!done() && clock.elapsed() < limitMs) {
    QTimer tick;
    tick.setSingleShot(true);
    tick.start(int(qMin<qint64>(20, limitMs - clock.elapsed())));
    co_await tick;
  }
  co_return done();
}

// How far one step of the switch got; the step runs on when its wait gives up.
struct SwitchStep {
  bool ended = false;
  bool gaveUp = false;  // the controller stopped waiting for this step
  std::optional<Failure> failure;
};

}  // namespace

QCoro::Task<void> OrganizationsController::runSwitch(OrganizationItem item, bool reloadWorkspace,
                                                     int previousIndex) {
  QPointer<OrganizationsController> self(this);
  switching_ = true;
  emit switchingChanged();
  // The choice becomes current first. A keyring that refuses the write, or asks and is never
  // answered, ends the switch here: the member is told, and the previous choice stays shown.
  const QStringList login{QStringLiteral("login")};
  addPendingIds(login);
  auto current = std::make_shared<SwitchStep>();
  const SetOrganizationParams params{item.domainName, item.id};
  detachLogged(
      [](SetOrganizationParams params, std::shared_ptr<SwitchStep> step,
         QPointer<OrganizationsController> self, qint64 chosenId) -> QCoro::Task<void> {
        try {
          const auto useCase = getUseCase<SetOrganizationUseCase>();
          co_await useCase->call(params);
        } catch (...) {
          step->failure = failureFromException(std::current_exception());
        }
        step->ended = true;
        if (!step->gaveUp || step->failure) co_return;
        // The write landed after the wait gave up: the choice is current in memory, in the session
        // and in the store, so the switch the member asked for completes and the workspace follows
        // (a refused write has already put the previous organisation back).
        consoleLog(QStringLiteral("organization switch completes after a late write"));
        if (self) self->selectId(chosenId);
        const bool accepted = co_await currentUserController().switchOrganization();
        detachLogged(currentUserController().loadWorkspaceName(), "loadWorkspaceName");
        if (accepted) co_return;
        // The organisation's service refused the member: the previous organisation is current
        // again, so the list shows that one and the member is told, as when the wait saw it.
        AppRouter::showSnackBar(QStringLiteral("organization_switch_failed"), true);
        const CurrentOrganization now = co_await currentUserController().getCurrentOrganization();
        if (self && now.domainName) self->selectDomain(*now.domainName);
      }(params, current, self, item.id),
      "making the organization current");
  // Named rather than a temporary inside the awaited expression: g++ 12 may destroy such
  // temporaries twice when the coroutine resumes.
  const std::function<bool()> currentDone = [self, current] { return !self || current->ended; };
  const bool madeCurrent = co_await waitAtMost(currentDone, switchWaitMs);
  if (!self) {
    current->gaveUp = true;
    rootPersistentController().removePendingIds(login);
    co_return;
  }
  removePendingIds(login);
  if (!madeCurrent || current->failure) {
    current->gaveUp = true;
    consoleLog(QStringLiteral("organization switch failed: ") +
               (current->failure ? failureLogText(*current->failure)
                                 : QStringLiteral("no answer within %1 ms").arg(switchWaitMs)));
    AppRouter::showSnackBar(QStringLiteral("organization_switch_failed"), true);
    if (previousIndex >= 0) select(previousIndex);
    switching_ = false;
    emit switchingChanged();
    co_return;
  }
  // The switch itself goes on after the wait gives up: the sheet closes as if it had finished, and
  // a refusal that comes after that still puts the current organisation back in the list and tells
  // the member.
  auto switched = std::make_shared<SwitchStep>();
  detachLogged(
      [](std::shared_ptr<SwitchStep> step, QPointer<OrganizationsController> self,
         bool reloadWorkspace) -> QCoro::Task<void> {
        const bool accepted = co_await currentUserController().switchOrganization();
        if (!accepted)
          step->failure = OtherFailure(QStringLiteral("the organization refused the member"));
        step->ended = true;
        if (!step->gaveUp || accepted) co_return;
        consoleLog(QStringLiteral("organization switch refused after the wait gave up"));
        AppRouter::showSnackBar(QStringLiteral("organization_switch_failed"), true);
        const CurrentOrganization now = co_await currentUserController().getCurrentOrganization();
        if (self && now.domainName) self->selectDomain(*now.domainName);
        if (reloadWorkspace)
          detachLogged(currentUserController().loadWorkspaceName(), "loadWorkspaceName");
      }(switched, self, reloadWorkspace),
      "switching organization");
  const std::function<bool()> switchDone = [self, switched] { return !self || switched->ended; };
  const bool switchedInTime = co_await waitAtMost(switchDone, switchWaitMs);
  if (!self) {
    switched->gaveUp = true;
    co_return;
  }
  if (!switchedInTime) switched->gaveUp = true;
  switching_ = false;
  emit switchingChanged();
  if (switched->failure) {
    // The organisation's service refused the member: the previous organisation is current again
    // and its workspace never left, so the list shows it and the sheet stays for another choice.
    AppRouter::showSnackBar(QStringLiteral("organization_switch_failed"), true);
    if (previousIndex >= 0) select(previousIndex);
    if (reloadWorkspace)
      detachLogged(currentUserController().loadWorkspaceName(), "loadWorkspaceName");
    co_return;
  }
  if (reloadWorkspace)
    detachLogged(currentUserController().loadWorkspaceName(), "loadWorkspaceName");
  emit finished();
}

#include "moc_organizations_controller.cpp"  // NOLINT(bugprone-suspicious-include): moc output, compiled here
