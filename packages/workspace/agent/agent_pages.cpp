/*
 * Connects the agent details page to the desktop shell. registerAgentPages installs the page name
 * and two shell hooks: the shell runs attach when it starts, which hands the directory a
 * start-chat action and a panel builder, and detach when it stops, which gives both back. The
 * builder ends in buildAgentPanel, which creates the QML page and wires its controller.
 */
#include "workspace/agent/agent_pages.h"

#include "common/logger.h"
#include "desktop/app_router.h"
#include "workspace/agent/agent_details_controller.h"
#include "workspace/agent/agent_messages.h"
#include "workspace/desktop/desktop_shell_controller.h"

#include <QPointer>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>

QObject* buildAgentPanel(DesktopShellController& shell, const QString& agentId,
                         std::function<void()> onClose, QObject* parent) {
  QQmlEngine* engine = qmlEngine(&shell);
  if (!engine) return nullptr;
  QQmlComponent component(engine, QUrl(QString::fromLatin1(agentDetailsPageUrl)));
  // Initial properties are set before the component completes, so the page already knows its agent
  // and its panel form in its completion handlers.
  QObject* panel = component.createWithInitialProperties(
      {{QStringLiteral("agentId"), agentId}, {QStringLiteral("panel"), true}}, qmlContext(&shell));
  if (!panel) {
    consoleLog(QStringLiteral("The agent panel did not load: ") + component.errorString());
    return nullptr;
  }
  // Without this the QML engine's garbage collector might claim the object; its lifetime now
  // follows the parent set next.
  QQmlEngine::setObjectOwnership(panel, QQmlEngine::CppOwnership);
  panel->setParent(parent);
  // The QObject parent only governs deletion. An item also needs a visual parent to be drawn.
  if (auto* item = qobject_cast<QQuickItem*>(panel))
    if (auto* parentItem = qobject_cast<QQuickItem*>(parent)) item->setParentItem(parentItem);
  if (auto* controller = panel->property("controller").value<AgentDetailsController*>()) {
    // The action may be called after the shell is gone, so it holds a guarded pointer and then
    // does nothing.
    QPointer<DesktopShellController> guard(&shell);
    controller->setPanelActions(std::move(onClose), [guard, agentId] {
      if (guard) guard->startAgentChat(agentId);
    });
  }
  return panel;
}

void registerAgentPages() {
  // The static's initialiser runs on the first call only, so repeated calls register nothing
  // again.
  static const bool once = [] {
    AppRouter::registerPage(QStringLiteral("AgentDetailsPage"),
                            QString::fromLatin1(agentDetailsPageUrl));
    DesktopShellAgentHooks::attach() = [](DesktopShellController& shell) {
      QPointer<DesktopShellController> guard(&shell);
      // The shell's address is the owner mark for both hooks, and detach must pass the same
      // address to release them.
      AgentMessages::connectAgentDirectory(
          [guard](const QString& agentId) {
            if (guard) guard->startAgentChat(agentId);
          },
          &shell);
      AgentMessages::setAgentPanel(
          [guard](const QString& agentId, std::function<void()> onClose,
                  QObject* parent) -> QObject* {
            return guard ? buildAgentPanel(*guard, agentId, std::move(onClose), parent) : nullptr;
          },
          &shell);
    };
    DesktopShellAgentHooks::detach() = [](DesktopShellController& shell) {
      // Both releases are ignored if another shell has taken the hooks since, so its actions stay
      // in force.
      AgentMessages::releaseStartChat(&shell);
      AgentMessages::releaseAgentPanel(&shell);
    };
    return true;
  }();
  (void)once;
}
