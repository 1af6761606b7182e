/*
 * Runs a voice room with an agent and turns what the room and its session report into the status,
 * bars, messages and banner a page shows. connect() asks for the microphone and starts the
 * session, which calls back through its token source into openSession(); a refusal from there
 * returns as the cause of the session's error. Session and room are made on first use and kept
 * until the destructor, so a later connect() reuses them. Coroutines that use the controller after
 * a suspension check a QPointer first, since it may be destroyed meanwhile.
 */
#include "call/ai_agent_live_kit_controller.h"

#include "agents_domain/usecases/agent_use_cases.h"
#include "call/call_live_kit_controller.h"
#include "call/video_renderers.h"
#include "call_domain/entities/call_entities.h"
#include "common/detached_task.h"
#include "common/domain_resources/injector.h"
#include "common/logger.h"
#include "localization/translations.h"

#include <QTimeZone>

namespace calls {

using live_kit::AgentState;

QString VoiceSessionRefusal::toString() const {
  return QStringLiteral("VoiceSessionRefusal(") + code.value_or(QStringLiteral("null")) + ')';
}

QString toString(AgentScreenState state) {
  return state == AgentScreenState::visualizer ? QStringLiteral("visualizer")
                                               : QStringLiteral("transcription");
}

// The order of the tests decides. Waiting needs both signs of presence to be missing, so an agent
// with an audio track but no active session state is already past it.
AgentStatus agentStatus(const AgentStatusFacts& f) {
  if (!f.hasAudio && !f.agentActive) return {"room_waiting_for_agent", "muted"};
  if (f.state == AgentState::thinking) return {"room_thinking", "accent"};
  if (f.state == AgentState::speaking) return {"room_speaking", "accent"};
  // The participant's own speaking flag counts only when there is no state: with the state
  // listening, a speaking participant still shows as listening.
  if (!f.state && f.participantSpeaking) return {"room_speaking", "accent"};
  return {"room_listening", "success"};
}

QList<double> agentBars(double level) {
  static constexpr double weights[] = {0.6, 0.8, 1.0, 0.8, 0.6};
  const double l = std::clamp(level, 0.0, 1.0);
  QList<double> bars;
  // The constant parts keep the bars visible in silence: level 0 gives 0.236 at the edges and 0.26
  // in the middle. At level 1 the edges reach 0.716, while the middle would be 1.06 and is cut to
  // 1.
  for (const double w : weights) bars.append(std::min(1.0, 0.2 + 0.06 * w + 0.8 * w * l));
  return bars;
}

QString voiceRefusalKey(const std::optional<VoiceSessionRefusal>& refusal) {
  static const QHash<QString, QString> keys{{"voice_agent_required", "voice_call_agent_required"},
                                            {"voice_quota_exceeded", "voice_call_quota_exceeded"},
                                            {"voice_unavailable", "voice_call_unavailable"}};
  // No refusal, a refusal without a code and a code outside the table all fall through to the
  // general key.
  if (refusal && refusal->code) {
    const auto it = keys.constFind(*refusal->code);
    if (it != keys.constEnd()) return *it;
  }
  return QStringLiteral("voice_call_failed");
}

QString voiceTimezone() {
  const QByteArray id = QTimeZone::systemTimeZoneId();
  // A missing zone name is only logged; openSession() still sends its request with the empty id.
  if (id.isEmpty()) {
    consoleLog(QStringLiteral("LiveKit: no timezone the system has no time zone name"));
    return {};
  }
  return QString::fromUtf8(id);
}

AiAgentLiveKitController::AiAgentLiveKitController(QString agentId, ServiceLocator* locator,
                                                   QObject* parent)
    : Controller(parent), agentId_(std::move(agentId)), locator_(locator) {}

AiAgentLiveKitController::~AiAgentLiveKitController() {
  // The listeners go first, so nothing the session or room emits while being torn down can reach
  // handlers of a half-destroyed controller.
  QObject::disconnect(sessionListener_);
  QObject::disconnect(tracksListener_);
  releaseVideoRenderer(agentVideo_);
  // The session drives the room: it goes first.
  session_.reset();
  room_.reset();
}

ServiceLocator& AiAgentLiveKitController::locator() const { return locator_ ? *locator_ : getIt(); }

live_kit::Room* AiAgentLiveKitController::room() {
  if (!room_) room_ = std::make_unique<live_kit::Room>();
  return room_.get();
}

// Creating the session also creates the room, so room_ is set whenever session_ is. The const
// readers test session_ directly instead of calling this, and so never create one.
live_kit::AgentSession* AiAgentLiveKitController::session() {
  if (!session_) session_ = createSession();
  return session_.get();
}

std::unique_ptr<live_kit::AgentSession> AiAgentLiveKitController::createSession() {
  live_kit::AgentSession::Options options = sessionOptions;
  // Set after the copy, so it holds whatever sessionOptions says.
  options.preConnectAudio = true;
  QPointer<AiAgentLiveKitController> self(this);
  // The coroutine takes the controller as a parameter, kept in its own frame: a capturing
  // coroutine lambda would lose its captures at the first suspension.
  static constexpr auto open = [](QPointer<AiAgentLiveKitController> controller)
      -> QCoro::Task<std::expected<live_kit::ConnectionDetails, live_kit::SessionError>> {
    // Tested when the session asks for its connection details, not when the token source was made;
    // a controller destroyed in between gives an error instead of a dangling call.
    if (!controller)
      co_return std::unexpected(live_kit::SessionError{"the voice room is gone", {}});
    co_return co_await controller->openSession();
  };
  auto tokenSource = [self] { return open(self); };
  return std::make_unique<live_kit::AgentSession>(room(), std::move(tokenSource), options);
}

QCoro::Task<std::expected<live_kit::ConnectionDetails, live_kit::SessionError>>
AiAgentLiveKitController::openSession() {
  const auto useCase = locator().get<OpenVoiceSessionUseCase>();
  const OpenVoiceSessionParams params{agentId_, Translations::instance().language().toLower(),
                                      voiceTimezone()};
  const Either<VoiceSessionEntity> opened = co_await useCase->call(params);
  if (!opened) {
    const VoiceSessionRefusal refusal{callFailureCode(opened.error())};
    // The refusal travels twice: as text in the message and as itself in the cause, where
    // connect() finds it by type. Every failure of the use case takes this form, even one without
    // a code.
    co_return std::unexpected(live_kit::SessionError{refusal.toString(), refusal});
  }
  co_return live_kit::ConnectionDetails{opened->livekitUrl, opened->token, opened->room};
}

void AiAgentLiveKitController::onInit() {
  // session() and room() build their objects here if needed, so there is something to listen to
  // before a connection is started.
  sessionListener_ = QObject::connect(session(), &live_kit::AgentSession::changed, this,
                                      [this] { handleSessionChange(); });
  tracksListener_ = QObject::connect(room(), &live_kit::Room::trackSubscribed, this,
                                     [this] { syncAgentVideo(); });
}

// Nobody waits for the task. QCoro tasks start running at once, so the steps of cleanUp() before
// its first suspension are carried out right here.
void AiAgentLiveKitController::onClose() { detachLogged(cleanUp(), "closing the voice room"); }

void AiAgentLiveKitController::setComposer(const QString& text) {
  if (text == composer_) return;
  composer_ = text;
  // Derived from composer_ and updated before the signal, so listeners see the two agree.
  hasText_ = !composer_.isEmpty();
  emit composerChanged();
}

void AiAgentLiveKitController::setConnected(bool connected) {
  if (connected_ == connected) return;
  connected_ = connected;
  emit stateChanged();
}

void AiAgentLiveKitController::handleSessionChange() {
  switch (session()->connectionState()) {
    // Reconnecting counts as connected, so a short drop doesn't flip the page's state.
    case live_kit::Room::State::reconnecting:
    case live_kit::Room::State::connected:
      setConnected(true);
      break;
    case live_kit::Room::State::disconnected:
      setConnected(false);
      break;
    // Leaves the flag as it was until the attempt has an outcome.
    case live_kit::Room::State::connecting:
      break;
  }
  syncAgentVideo();
  emit sessionChanged();
}

void AiAgentLiveKitController::syncAgentVideo() {
  // The agent's first video track, once its media arrived.
  std::optional<std::pair<QString, MediaStreamNative>> shown;
  // After clean-up no track is looked for, so the code below sees an empty sid and releases the
  // renderer.
  if (session_ && !cleanedUp_)
    if (const auto agent = session_->agentParticipant())
      for (const auto& t : agent->tracks)
        if (t.type == livekit::VIDEO) {
          // The search ends at the first video track even if its stream is still missing; a later
          // video track is not shown in its place.
          if (t.stream) shown = std::pair{t.sid, *t.stream};
          break;
        }
  const QString sid = shown ? shown->first : QString();
  // This runs on every session change, so the same sid must keep its renderer rather than restart
  // it. Two empty sids mean there was no video and still is none.
  if (sid == agentVideoSid_) return;
  releaseVideoRenderer(agentVideo_);
  agentVideo_ = nullptr;
  agentVideoSid_ = sid;
  if (shown)
    agentVideo_ = startVideoRenderer(shown->second, this,
                                     QStringLiteral("LiveKit: the agent's video failed "));
  emit agentVideoChanged();
}

QCoro::Task<bool> AiAgentLiveKitController::connect() {
  if (starting_) {
    consoleLog(QStringLiteral("LiveKit: connection attempt ignored, session already starting"));
    co_return false;
  }
  QPointer<AiAgentLiveKitController> self(this);
  const bool permitted = co_await askPermission(Permission::microphone);
  // The controller may have gone while the permission question was open, so self is tested before
  // any member is touched.
  if (!self || !permitted) co_return false;
  consoleLog(QStringLiteral("LiveKit: starting session connection"));
  starting_ = true;
  refusal_.reset();
  emit stateChanged();
  live_kit::AgentSession* s = session();
  co_await s->start();
  // The session belongs to the controller, so s is valid only while self is; this test has to come
  // before the next use of s.
  if (!self) co_return false;
  // Assigned directly rather than through setConnected(), so that the signal below announces it
  // together with the end of starting_.
  connected_ = s->connectionState() == live_kit::Room::State::connected;
  if (const auto& error = s->error()) {
    // The pointer form of any_cast gives null for another type of cause instead of throwing, which
    // sends other errors to the log branch.
    if (const auto* refusal = std::any_cast<VoiceSessionRefusal>(&error->cause)) {
      refusal_ = *refusal;
      // Reported through the refusal alone, not also by the page's banner.
      s->dismissError();
    } else {
      consoleLog(QStringLiteral("LiveKit: connection error ") +
                 live_kit::withoutTokens(error->message));
    }
  }
  starting_ = false;
  emit stateChanged();
  co_return connected_;
}

QCoro::Task<void> AiAgentLiveKitController::disconnect() {
  hungUp_ = true;
  QPointer<AiAgentLiveKitController> self(this);
  live_kit::AgentSession* s = session();
  co_await s->end();
  if (!self) co_return;
  // The session object stays for the next connect(), so the history of this conversation is
  // replaced with an empty one.
  s->restoreMessageHistory({});
  connected_ = false;
  screenState_ = AgentScreenState::visualizer;
  emit stateChanged();
}

// Read from the room itself, not from a flag kept here, so a switch that failed shows as it really
// is.
bool AiAgentLiveKitController::microphoneOn() const {
  return room_ && room_->isEnabled(livekit::MICROPHONE);
}

QCoro::Task<void> AiAgentLiveKitController::toggleMicrophone() {
  // Without a sid the local participant has not joined yet, and there is no microphone to switch.
  if (!room_ || room_->localParticipant().sid.isEmpty()) co_return;
  const bool on = !microphoneOn();
  QPointer<AiAgentLiveKitController> self(this);
  const auto switched = co_await room_->setMicrophoneEnabled(on);
  if (!self) co_return;
  if (!switched)
    consoleLog(QStringLiteral("LiveKit: microphone ") +
               (on ? QStringLiteral("on") : QStringLiteral("off")) + QStringLiteral(" failed ") +
               switched.error());
  // Sent after a failure too, so the page reads the microphone's state again.
  emit sessionChanged();
}

QCoro::Task<void> AiAgentLiveKitController::sendMessage() {
  const QString text = composer_;
  // Cleared before the send is awaited, so text typed meanwhile is not wiped when it completes.
  setComposer(QString());
  if (text.isEmpty()) co_return;
  const auto sent = co_await session()->sendText(text);
  if (!sent) consoleLog(QStringLiteral("LiveKit: the message was not sent: ") + sent.error());
}

void AiAgentLiveKitController::toggleAgentScreenMode() {
  screenState_ = screenState_ == AgentScreenState::visualizer ? AgentScreenState::transcription
                                                              : AgentScreenState::visualizer;
  emit stateChanged();
}

QCoro::Task<void> AiAgentLiveKitController::cleanUp() {
  if (cleanedUp_) co_return;
  // Set before anything else: a second call returns at once, and syncAgentVideo() below relies on
  // it to let the video go.
  cleanedUp_ = true;
  QObject::disconnect(sessionListener_);
  QObject::disconnect(tracksListener_);
  syncAgentVideo();
  composer_.clear();
  hasText_ = false;
  // The leave goes out at once: the controller may be gone before the session's release ends.
  if (room_ && room_->state() != live_kit::Room::State::disconnected) room_->disconnect();
  // Last on purpose: no member is touched after this suspension, so the controller may be
  // destroyed during it.
  if (session_) co_await session_->dispose();
}

void AiAgentLiveKitController::toggleMicrophoneFromUi() {
  detachLogged(toggleMicrophone(), "switching the voice room's microphone");
}

void AiAgentLiveKitController::sendMessageFromUi() {
  detachLogged(sendMessage(), "sending to the agent");
}

void AiAgentLiveKitController::hangUpFromUi() {
  detachLogged(disconnect(), "leaving the voice room");
}

void AiAgentLiveKitController::dismissBanner() {
  live_kit::AgentSession* s = session();
  // An error comes first, as in bannerMessage(), and is only dismissed; closing the banner of an
  // agent failure leaves the room.
  if (s->error()) {
    s->dismissError();
    return;
  }
  if (s->agentFailure()) hangUpFromUi();
}

QString AiAgentLiveKitController::bannerMessage() const {
  if (!session_) return {};
  if (const auto& error = session_->error()) return live_kit::withoutTokens(error->message);
  // No failure is mapped to didNotConnect to get into the switch, and that case asks again, so a
  // session without a failure gives no message.
  switch (session_->agentFailure().value_or(live_kit::AgentFailure::didNotConnect)) {
    case live_kit::AgentFailure::left:
      return QStringLiteral("Agent left the room unexpectedly");
    case live_kit::AgentFailure::didNotConnect:
      return session_->agentFailure() ? QStringLiteral("Agent did not connect") : QString();
  }
  return {};
}

QVariantList AiAgentLiveKitController::messageRows() const {
  QVariantList rows;
  if (!session_) return rows;
  for (const auto& m : session_->messages())
    rows.append(
        QVariantMap{{"id", m.id}, {"text", m.text.trimmed()}, {"fromMember", m.fromMember()}});
  return rows;
}

std::optional<live_kit::Participant> AiAgentLiveKitController::statusParticipant() const {
  if (!session_) return std::nullopt;
  if (auto agent = session_->agentParticipant()) return agent;
  // Before the session names an agent, the first remote participant stands in, so status() can
  // already see its audio and attributes.
  const auto remotes = room_->remoteParticipants();
  if (remotes.isEmpty()) return std::nullopt;
  return remotes.first();
}

AgentStatus AiAgentLiveKitController::status() const {
  const auto participant = statusParticipant();
  AgentStatusFacts facts;
  if (participant) {
    for (const auto& t : participant->tracks)
      if (t.type == livekit::AUDIO) facts.hasAudio = true;
    facts.participantSpeaking = participant->speaking;
  }
  const auto sessionState = session_ ? session_->agentState() : std::nullopt;
  // An agent that is connected but in another state, or in none, does not count as active.
  facts.agentActive =
      session_ && session_->agentConnected() &&
      (sessionState == AgentState::listening || sessionState == AgentState::thinking ||
       sessionState == AgentState::speaking);
  facts.state = sessionState;
  // The attribute fills in the state only, not agentActive: with audio present and the attribute
  // read as thinking, the page shows thinking although the session reports no state.
  if (!facts.state && participant)
    facts.state =
        live_kit::agentStateFrom(participant->attributes.value(QStringLiteral("lk.agent.state")));
  // Static, so the note is logged once per process, however often the status is read.
  static bool noted = false;
  if (facts.hasAudio && !facts.agentActive && !noted) {
    noted = true;
    consoleLog(QStringLiteral("Agent room: the agent talks but the session has it waiting; kind ") +
               QString::fromStdString(livekit::ParticipantInfo::Kind_Name(participant->kind)) +
               QStringLiteral(", lk.agent.state ") +
               participant->attributes.value(QStringLiteral("lk.agent.state")));
  }
  return agentStatus(facts);
}

QVariantList AiAgentLiveKitController::barRows() const {
  const auto agent = session_ ? session_->agentParticipant() : std::nullopt;
  QVariantList rows;
  // Without an agent the level is 0, which still gives five resting bars rather than an empty
  // list.
  for (const double b : agentBars(agent ? agent->audioLevel : 0.0)) rows.append(b);
  return rows;
}

}  // namespace calls

#include "moc_ai_agent_live_kit_controller.cpp"  // NOLINT(bugprone-suspicious-include): moc output, compiled here
