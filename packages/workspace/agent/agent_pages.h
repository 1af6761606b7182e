#pragma once
// The agent screens' entry: the page "AgentDetailsPage" and the desktop shell's link to the agent
// directory (its start-chat action and its agent panel while it runs).
#include <QObject>
#include <QString>
#include <functional>

class DesktopShellController;

inline constexpr const char* agentDetailsPageUrl =
    "qrc:/Tarvo/Workspace/agent/AgentDetailsPage.qml";

// Registers the page name and fills the shell's agent hooks; once per process.
void registerAgentPages();

// The agent details page in its panel form, made in the shell's QML engine and owned by `parent`:
// `onClose` closes it, and its start-chat action starts the agent chat inside the shell. Null
// when the shell has no engine.
QObject* buildAgentPanel(DesktopShellController& shell, const QString& agentId,
                         std::function<void()> onClose, QObject* parent);
