#pragma once
// The desktop shell's state: which of the eight kept-alive sections is selected and which one is
// shown, the chat pane's selection, the agent chats it starts and the rail's chat badge (the
// launcher badge and notification taps are the member's, `MemberNotices`, in every layout). The
// shell's QML makes one and hands it the member's applications; every request to open a
// conversation, a task or an agent chat from the other desktop pages lands here. The rail's
// activity badge reads the feed's process-wide count, so the activity page waits for its section.

#include "common/stream.h"

#include <QtQml/qqml.h>
#include <QObject>
#include <QQmlParserStatus>
#include <QString>
#include <functional>

class DesktopShellController : public QObject, public QQmlParserStatus {
  Q_OBJECT
  Q_INTERFACES(QQmlParserStatus)
  QML_ELEMENT
  Q_PROPERTY(
      bool chatAvailable READ chatAvailable WRITE setChatAvailable NOTIFY availabilityChanged)
  Q_PROPERTY(bool crmAvailable READ crmAvailable WRITE setCrmAvailable NOTIFY availabilityChanged)
  Q_PROPERTY(
      bool agentsAvailable READ agentsAvailable WRITE setAgentsAvailable NOTIFY availabilityChanged)
  Q_PROPERTY(bool voiceAgentAvailable READ voiceAgentAvailable NOTIFY availabilityChanged)
  Q_PROPERTY(int selected READ selected NOTIFY sectionChanged)
  Q_PROPERTY(int shown READ shown NOTIFY sectionChanged)
  Q_PROPERTY(bool crmVisited READ crmVisited NOTIFY sectionChanged)
  Q_PROPERTY(QString conversationId READ conversationId NOTIFY chatPaneChanged)
  Q_PROPERTY(QString agentId READ agentId NOTIFY chatPaneChanged)
  Q_PROPERTY(QString agentChatKey READ agentChatKey NOTIFY chatPaneChanged)
  Q_PROPERTY(QString selectedTaskId READ selectedTaskId WRITE selectTask NOTIFY taskChanged)
  Q_PROPERTY(int chatBadge READ chatBadge NOTIFY badgesChanged)
  Q_PROPERTY(int activityBadge READ activityBadge NOTIFY badgesChanged)
  Q_PROPERTY(QString helpAddress READ helpAddress CONSTANT)
  Q_PROPERTY(QString accountTooltip READ accountTooltip NOTIFY accountChanged)
  Q_PROPERTY(QString accountInitials READ accountInitials NOTIFY accountChanged)
  // The member is in a live call on some device: the presence dot turns red.
  Q_PROPERTY(bool inLiveCall READ inLiveCall NOTIFY presenceChanged)

public:
  // The sections in their kept-alive order; QML reads them as DesktopShellController.Office, ...
  enum Section { Office, Chat, Activity, Tasks, Calendar, Mail, Crm, Apps };
  Q_ENUM(Section)

  explicit DesktopShellController(QObject* parent = nullptr);
  ~DesktopShellController() override;

  bool chatAvailable() const { return chatAvailable_; }
  // Losing chat moves a selected chat section to the office and forgets the chat pane's
  // selection.
  void setChatAvailable(bool available);
  bool crmAvailable() const { return crmAvailable_; }
  void setCrmAvailable(bool available);
  bool agentsAvailable() const { return agentsAvailable_; }
  void setAgentsAvailable(bool available);
  // The rail offers the voice agent with the AI agents application, when the deployment names a
  // voice agent to talk to.
  bool voiceAgentAvailable() const;

  bool inLiveCall() const;

  int selected() const { return selected_; }
  // The selected section, except that crm and tasks without their application show the office;
  // the selection itself is kept, so the section comes back with its application.
  int shown() const;
  bool crmVisited() const { return crmVisited_; }
  QString conversationId() const { return conversationId_; }
  QString agentId() const { return agentId_; }
  // "new_agent_chat_" and the number of agent chats started: each new one gets a fresh page.
  QString agentChatKey() const;
  QString selectedTaskId() const { return selectedTaskId_; }
  int chatBadge() const;
  // The activity feed's unread entries, whether or not its page was built.
  int activityBadge() const;
  QString helpAddress() const;
  // The account button's tooltip: "settings", with the workspace's name on a second line when
  // there is one.
  QString accountTooltip() const;
  // The account button's initials: the first character of the member's first name and of the
  // last name, each when there is one ("Ana Maria" and "Pop" give "AP").
  QString accountInitials() const;
  static QString initialsOf(const QString& firstName, const QString& lastName);

  // The rail's badge text: empty for no badge, the count, or "99+" above 99.
  static QString badgeText(int count);
  Q_INVOKABLE QString badgeLabel(int count) const { return badgeText(count); }

  Q_INVOKABLE void select(int section);
  // With chat only: shows that conversation in the chat section.
  Q_INVOKABLE void openChat(const QString& conversationId);
  // The conversation list's choice, inside the chat section.
  Q_INVOKABLE void openConversation(const QString& conversationId);
  // With chat only: a fresh chat with that agent in the chat section.
  Q_INVOKABLE void startAgentChat(const QString& agentId);
  // The tasks section with that task: every member has it, the lists of the task application
  // only with that application, the smart lists and personal tasks always.
  Q_INVOKABLE void openTaskElsewhere(const QString& taskId);
  Q_INVOKABLE void selectTask(const QString& taskId);
  // The today panel's "open tasks" link: the tasks section.
  Q_INVOKABLE void openTasks();
  Q_INVOKABLE void openHelp();
  Q_INVOKABLE void openAccountSettings();

  // Starts and ends the shell's work: the rail's badges follow the unread counts, a conversation
  // the member left leaves the chat pane, and the agent directory's hooks lead here. A QML-made
  // controller starts when its component completes and ends when it is destroyed. The member's
  // services run without the shell (`MemberServices`); the shell only shows them.
  void start();
  void stop();
  void classBegin() override {}
  void componentComplete() override { start(); }

signals:
  void availabilityChanged();
  void sectionChanged();
  void chatPaneChanged();
  void taskChanged();
  void badgesChanged();
  void accountChanged();
  void presenceChanged();

private:
  bool chatAvailable_ = false;
  bool crmAvailable_ = false;
  bool agentsAvailable_ = false;
  int selected_ = Office;
  bool crmVisited_ = false;
  QString conversationId_;
  QString agentId_;
  int agentChats_ = 0;
  QString selectedTaskId_;
  bool started_ = false;
  QList<QMetaObject::Connection> connections_;
  Subscription bus_;
};

// Where the shell meets the agent directory (the workspace's agent pages), which fills these two
// when it starts. `attach` makes the shell's startAgentChat the directory's startChat hook and the
// shell's agent panel its agentPanel hook; `detach` gives the directory back its own start-chat
// action and empties the panel hook, each only while it is still the shell's. While they are
// empty the shell's agent chats are reached from the shell alone.
struct DesktopShellAgentHooks {
  static std::function<void(DesktopShellController&)>& attach();
  static std::function<void(DesktopShellController&)>& detach();
};
