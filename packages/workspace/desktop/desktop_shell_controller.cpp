/*
 * Holds what the desktop shell shows: the selected section, the chat pane's conversation or agent,
 * the selected task and which applications are available. Navigation methods change the pane or
 * task first and then go through select, which reports the section. start subscribes to unread
 * counts and the event bus and attaches the agent directory; stop undoes this, while the
 * constructor's connections last as long as the object.
 */
#include "workspace/desktop/desktop_shell_controller.h"

#include "account/current_user_controller.h"
#include "account/main_app_router.h"
#include "common/deployment_settings.h"
#include "common/graphemes.h"
#include "common/logger.h"
#include "conversation_domain/unread/unread_summary.h"
#include "desktop/url_launcher_utils.h"
#include "localization/translations.h"
#include "notifications_domain/unread/activity_unread.h"
#include "ui_kit/controllers/base/root_persistent_controller.h"
#include "workspace/desktop/member_call_presence.h"

DesktopShellController::DesktopShellController(QObject* parent) : QObject(parent) {
  CurrentUserController& user = currentUserController();
  connect(&user, &CurrentUserController::currentUserChanged, this,
          &DesktopShellController::accountChanged);
  connect(&user, &CurrentUserController::workspaceNameChanged, this,
          &DesktopShellController::accountChanged);
  // The account tooltip contains translated words, so a new translation table counts as an account
  // change.
  connect(&Translations::instance(), &Translations::tableChanged, this,
          &DesktopShellController::accountChanged);
  connect(&MemberCallPresence::instance(), &MemberCallPresence::changed, this,
          &DesktopShellController::presenceChanged);
}

// Stopping here lets the detach hook receive a shell that still exists. After an explicit stop
// this does nothing.
DesktopShellController::~DesktopShellController() { stop(); }

void DesktopShellController::setChatAvailable(bool available) {
  if (available != chatAvailable_) {
    chatAvailable_ = available;
    if (!available) {
      // The selection itself moves to Office, so chat does not come back by itself when it is
      // available again. The Crm section differs: shown only masks it.
      if (selected_ == Chat) selected_ = Office;
      conversationId_.clear();
      agentId_.clear();
      emit sectionChanged();
      emit chatPaneChanged();
    }
    emit availabilityChanged();
    // chatBadge depends on availability as well as on the unread count, so the badges change too.
    emit badgesChanged();
  }
}

void DesktopShellController::setCrmAvailable(bool available) {
  if (available == crmAvailable_) return;
  crmAvailable_ = available;
  emit availabilityChanged();
  // The value of shown can change here although selected_ does not.
  emit sectionChanged();
}

void DesktopShellController::setAgentsAvailable(bool available) {
  if (available == agentsAvailable_) return;
  agentsAvailable_ = available;
  emit availabilityChanged();
}

bool DesktopShellController::voiceAgentAvailable() const {
  return agentsAvailable_ && !DeploymentSettings::current().voiceAgentId.isEmpty();
}

int DesktopShellController::shown() const {
  // With Crm selected but unavailable, Office is shown; once Crm is available it appears without
  // another select.
  if (selected_ == Crm && !crmAvailable_) return Office;
  return selected_;
}

// The counter rises with each started chat, so a second chat with the same agent gets a different
// key: at 3 it is "new_agent_chat_3", at the next start "new_agent_chat_4".
QString DesktopShellController::agentChatKey() const {
  return QStringLiteral("new_agent_chat_") + QString::number(agentChats_);
}

bool DesktopShellController::inLiveCall() const { return MemberCallPresence::instance().inCall(); }

int DesktopShellController::chatBadge() const {
  return chatAvailable_ ? UnreadSummary::instance().conversations() : 0;
}

int DesktopShellController::activityBadge() const { return ActivityUnread::instance().total(); }

QString DesktopShellController::helpAddress() const {
  return QStringLiteral("https://") + DeploymentSettings::current().websiteHost;
}

QString DesktopShellController::accountTooltip() const {
  const QString workspace = currentUserController().workspaceNameText();
  QString text = ::tr(QStringLiteral("settings"));
  if (!workspace.isEmpty())
    text += u'\n' + ::tr(QStringLiteral("workspace")) + QStringLiteral(": ") + workspace;
  return text;
}

QString DesktopShellController::accountInitials() const {
  const CurrentUserController& user = currentUserController();
  return initialsOf(user.firstName(), user.lastName());
}

// Counting graphemes instead of code units keeps a letter with its combining accent whole. An
// empty name should simply add nothing.
QString DesktopShellController::initialsOf(const QString& firstName, const QString& lastName) {
  return firstGraphemes(firstName, 1, LetterCase::upper) +
         firstGraphemes(lastName, 1, LetterCase::upper);
}

QString DesktopShellController::badgeText(int count) {
  if (count <= 0) return {};
  // 99 shows as "99" and 100 as "99+"; zero or less gives no text.
  return count > 99 ? QStringLiteral("99+") : QString::number(count);
}

void DesktopShellController::select(int section) {
  // The range test relies on Office being the lowest section value and Apps the highest. Other
  // numbers are ignored.
  if (section < Office || section > Apps) return;
  // The first choice of Crm is reported even when it is already selected, because crmVisited_
  // changes with it. The flag is set before the signal, so listeners read the new value.
  const bool firstCrm = section == Crm && !crmVisited_;
  if (section == selected_ && !firstCrm) return;
  selected_ = section;
  if (firstCrm) crmVisited_ = true;
  emit sectionChanged();
}

void DesktopShellController::openChat(const QString& conversationId) {
  if (!chatAvailable_) return;
  conversationId_ = conversationId;
  agentId_.clear();
  // Emitted separately because select stays silent when Chat is already the section, and the pane
  // must still follow the new conversation.
  emit chatPaneChanged();
  select(Chat);
}

// Changes only the pane; the section stays where it is, unlike in openChat.
void DesktopShellController::openConversation(const QString& conversationId) {
  conversationId_ = conversationId;
  agentId_.clear();
  emit chatPaneChanged();
}

void DesktopShellController::startAgentChat(const QString& agentId) {
  // The directory's action can still reach this shell after stop, and is then ignored.
  if (!started_ || !chatAvailable_) return;
  agentId_ = agentId;
  ++agentChats_;
  // The pane holds either an agent or a conversation, so setting one clears the other.
  conversationId_.clear();
  emit chatPaneChanged();
  select(Chat);
}

void DesktopShellController::openTaskElsewhere(const QString& taskId) {
  // Choosing the same task again emits no taskChanged, but the Tasks section is still selected.
  selectTask(taskId);
  select(Tasks);
}

void DesktopShellController::selectTask(const QString& taskId) {
  if (taskId == selectedTaskId_) return;
  selectedTaskId_ = taskId;
  emit taskChanged();
}

void DesktopShellController::openTasks() { select(Tasks); }

void DesktopShellController::openHelp() {
  if (!UrlLauncherUtils::launchBasicUrl(helpAddress()))
    consoleLog(QStringLiteral("Help page did not open"));
}

void DesktopShellController::openAccountSettings() { MainAppRouter::openSuperSettingsPage(); }

void DesktopShellController::start() {
  // A second start would otherwise double each connection and attach the agents again.
  if (started_) return;
  started_ = true;
  connections_ << connect(&UnreadSummary::instance(), &UnreadSummary::changed, this,
                          &DesktopShellController::badgesChanged);
  connections_ << connect(&ActivityUnread::instance(), &ActivityUnread::totalChanged, this,
                          &DesktopShellController::badgesChanged);
  // A member who left the open conversation is no longer shown it: the pane asks for a pick.
  bus_ = rootPersistentController().eventBus.stream().listen([this](const EventViewModel& event) {
    // The empty test keeps an event with an empty payload from matching when no conversation is
    // open. With "c8" open, leaving "c7" changes nothing.
    if (event.tag != QLatin1String("conversationLeft") || conversationId_.isEmpty() ||
        event.payload.toString() != conversationId_)
      return;
    conversationId_.clear();
    emit chatPaneChanged();
  });
  // Attaching comes last, when started_ is already true, because startAgentChat refuses to work
  // before that. An empty hook is skipped.
  if (const auto& attach = DesktopShellAgentHooks::attach()) attach(*this);
}

void DesktopShellController::stop() {
  if (!started_) return;
  // Cleared before detaching, so an agent chat requested from then on is refused.
  started_ = false;
  for (const auto& c : connections_) disconnect(c);
  connections_.clear();
  bus_.cancel();
  if (const auto& detach = DesktopShellAgentHooks::detach()) detach(*this);
}

// Returns the stored function by reference so that registerAgentPages can assign to it. It is
// empty until then, and being a local static it exists from its first use.
std::function<void(DesktopShellController&)>& DesktopShellAgentHooks::attach() {
  static std::function<void(DesktopShellController&)> hook;
  return hook;
}

std::function<void(DesktopShellController&)>& DesktopShellAgentHooks::detach() {
  static std::function<void(DesktopShellController&)> hook;
  return hook;
}

#include "moc_desktop_shell_controller.cpp"  // NOLINT(bugprone-suspicious-include): moc output, compiled here
