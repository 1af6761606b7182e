/*
 * Loads one agent through its use case and presents it to QML as a value map. Control runs from
 * init through loadAgent into the coroutine load, which moves the loading and failed flags and
 * stores the agent. The chat and call actions then work from that stored agent, while the panel's
 * actions go through two callbacks handed in from outside.
 */
#include "workspace/agent/agent_details_controller.h"

#include "account/main_app_router.h"
#include "agents_domain/usecases/agent_use_cases.h"
#include "common/detached_task.h"
#include "workspace/agent/agent_messages.h"
#include "workspace/agent/agent_visuals.h"

#include <QPointer>

AgentDetailsController::AgentDetailsController(QObject* parent) : BaseGetXController(parent) {}

// Closing happens here because the onClose override can still be reached; once the base destructor
// runs, a virtual call no longer finds it.
AgentDetailsController::~AgentDetailsController() { close(); }

// The callbacks go first, so whatever they captured is released and a later closePanel or
// startChat finds them empty.
void AgentDetailsController::onClose() {
  onClose_ = nullptr;
  onStartChat_ = nullptr;
  BaseGetXController::onClose();
}

QVariantMap AgentDetailsController::agentForView() const {
  if (!agent_) return {};
  const AgentEntity& a = *agent_;
  const auto [start, end] = agentGradient(a);
  return {{"title", a.title},
          {"description", a.description.value_or(QString()).trimmed()},
          {"avatarUrl", agentAvatarAddress(a)},
          {"initials", agentInitials(a)},
          {"voice", AgentVoiceExtension::isVoice(a)},
          {"skillCount", a.skillCount},
          {"model", a.model},
          {"gradientStart", start},
          {"gradientEnd", end}};
}

void AgentDetailsController::init(const QString& agentId) {
  // A separate flag marks the first call, so even an empty identifier counts as given and a later
  // one is ignored.
  if (idSet_) return;
  idSet_ = true;
  agentId_ = agentId;
  emit agentIdChanged();
  loadAgent();
}

void AgentDetailsController::loadAgent() {
  if (loading_ || isClosed()) return;
  detachLogged(load(), "loading an agent");
}

QCoro::Task<void> AgentDetailsController::load() {
  if (loading_ || isClosed()) co_return;
  // Set before the first suspension, so a second load started meanwhile returns at its entry
  // check.
  setLoading(true);
  setFailed(false);
  QPointer<AgentDetailsController> self(this);
  Either<AgentEntity> result = left(OtherFailure(QStringLiteral("no agents module")));
  try {
    // Named steps, no temporaries inside co_await: GCC 12 destroys those twice.
    const auto getAgent = getUseCase<GetAgentUseCase>();
    auto task = getAgent->call(GetAgentParams{agentId_});
    result = co_await std::move(task);
  } catch (...) {
    result = left(OtherFailure(exceptionText(std::current_exception())));
  }
  // The object may be gone after the wait, so the guarded pointer is tested before isClosed
  // touches a member.
  if (!self || isClosed()) co_return;
  if (result) {
    agent_ = *result;
    emit agentChanged();
  } else {
    // An agent from an earlier load is kept, so hasAgent and failed can both be true after a
    // failed reload.
    setFailed(true);
  }
  setLoading(false);
  emit loadFinished();
}

void AgentDetailsController::setPanelActions(std::function<void()> onClose,
                                             std::function<void()> onStartChat) {
  onClose_ = std::move(onClose);
  onStartChat_ = std::move(onStartChat);
  emit actionsChanged();
}

void AgentDetailsController::startChat(bool panel) {
  // Remembered before the chat opens, because the directory's option and voice lookups read only
  // the cache. Without a loaded agent the chat still opens by identifier.
  if (agent_) AgentMessages::rememberAgent(*agent_);
  if (!panel) {
    MainAppRouter::openNewAgentChat(agentId_);
    return;
  }
  if (onStartChat_) onStartChat_();
}

void AgentDetailsController::callAgent() {
  if (agent_) MainAppRouter::openAgentCall(agent_->agentId, agent_->title);
}

void AgentDetailsController::closePanel() {
  if (onClose_) onClose_();
}

void AgentDetailsController::setLoading(bool loading) {
  if (loading_ == loading) return;
  loading_ = loading;
  emit loadingChanged();
}

void AgentDetailsController::setFailed(bool failed) {
  if (failed_ == failed) return;
  failed_ = failed;
  emit failedChanged();
}

#include "moc_agent_details_controller.cpp"  // NOLINT(bugprone-suspicious-include): moc output, compiled here
