#pragma once
// The spoken conversation with an AI agent: the agents service opens a voice session (the room's
// address, token and name), an agent session runs it over a room of its own (no end-to-end
// encryption, only the microphone published), and the controller keeps what the voice room page
// draws: whether it is starting or connected, the service's refusal, the agent's status, the
// transcript, the composer and which view is shown. One per open voice room page.
#include "live_kit/agent_session.h"
#include "media_bridge/rtc_video_renderer.h"
#include "ui_kit/controllers/base/controller.h"

#include <QtQml/qqmlregistration.h>
#include <QVariantList>
#include <memory>

class ServiceLocator;

namespace calls {

// The agents service would not open a voice session; `code` is its error body's "code".
struct VoiceSessionRefusal {
  std::optional<QString> code;
  QString toString() const;
  bool operator==(const VoiceSessionRefusal&) const = default;
};

enum class AgentScreenState { visualizer, transcription };
QString toString(AgentScreenState state);

// What the status line of the voice room says, and its dot by theme role ("muted", "accent",
// "success").
struct AgentStatus {
  QString key;
  QString dot;
  bool operator==(const AgentStatus&) const = default;
};
struct AgentStatusFacts {
  bool hasAudio = false;     // the status participant publishes audio
  bool agentActive = false;  // the session's agent is connected and listening, thinking or speaking
  std::optional<live_kit::AgentState> state;
  bool participantSpeaking = false;
};
AgentStatus agentStatus(const AgentStatusFacts& facts);

// The five bars of the agent's sound at `level` (0 to 1): a low resting shape at silence, the
// middle bar filling the disc at full level; each 0 to 1.
QList<double> agentBars(double level);

// The snack bar's key for a voice room that did not connect.
QString voiceRefusalKey(const std::optional<VoiceSessionRefusal>& refusal);

class AiAgentLiveKitController : public Controller {
  Q_OBJECT
  QML_ELEMENT
  QML_UNCREATABLE("Made by the voice room page")
  Q_PROPERTY(bool starting READ starting NOTIFY stateChanged)
  Q_PROPERTY(bool connected READ connected NOTIFY stateChanged)
  Q_PROPERTY(bool microphoneOn READ microphoneOn NOTIFY sessionChanged)
  Q_PROPERTY(QString screenState READ screenStateText NOTIFY stateChanged)
  Q_PROPERTY(QString composer READ composer WRITE setComposer NOTIFY composerChanged)
  Q_PROPERTY(bool hasText READ hasText NOTIFY composerChanged)
  // {"id", "text" (trimmed), "fromMember"}, oldest first.
  Q_PROPERTY(QVariantList messages READ messageRows NOTIFY sessionChanged)
  Q_PROPERTY(QString statusKey READ statusKey NOTIFY sessionChanged)
  Q_PROPERTY(QString statusDot READ statusDot NOTIFY sessionChanged)
  Q_PROPERTY(QVariantList bars READ barRows NOTIFY sessionChanged)
  // The error banner's text ("" without one) and whether it is the session's own error.
  Q_PROPERTY(QString bannerMessage READ bannerMessage NOTIFY sessionChanged)
  // The agent's first video track once its media arrived (null without one): the disc shows it
  // instead of the sound bars.
  Q_PROPERTY(RTCVideoRenderer* agentVideo READ agentVideo NOTIFY agentVideoChanged)

public:
  explicit AiAgentLiveKitController(QString agentId, ServiceLocator* locator = nullptr,
                                    QObject* parent = nullptr);
  ~AiAgentLiveKitController() override;

  // Starts the session; true when connected. A second call while one runs answers false.
  QCoro::Task<bool> connect();
  QCoro::Task<void> disconnect();
  QCoro::Task<void> toggleMicrophone();
  QCoro::Task<void> sendMessage();
  void toggleAgentScreenMode();
  QCoro::Task<void> cleanUp();

  Q_INVOKABLE void toggleMicrophoneFromUi();
  Q_INVOKABLE void sendMessageFromUi();
  Q_INVOKABLE void hangUpFromUi();
  Q_INVOKABLE void toggleAgentScreenModeFromUi() { toggleAgentScreenMode(); }
  // The banner's close: the session's error is dismissed; an agent failure hangs up.
  Q_INVOKABLE void dismissBanner();

  const QString& agentId() const { return agentId_; }
  bool starting() const { return starting_; }
  bool connected() const { return connected_; }
  // The member hung up (a connect that then answers false was given up, not refused).
  bool hungUp() const { return hungUp_; }
  bool microphoneOn() const;
  const std::optional<VoiceSessionRefusal>& refusal() const { return refusal_; }
  AgentScreenState screenState() const { return screenState_; }
  QString screenStateText() const { return toString(screenState_); }
  const QString& composer() const { return composer_; }
  void setComposer(const QString& text);
  bool hasText() const { return hasText_; }
  QVariantList messageRows() const;
  AgentStatus status() const;
  QString statusKey() const { return status().key; }
  QString statusDot() const { return status().dot; }
  QVariantList barRows() const;
  QString bannerMessage() const;
  RTCVideoRenderer* agentVideo() const { return agentVideo_; }
  live_kit::AgentSession* session();
  live_kit::Room* room();
  // The session's options (tests shorten the agent's time and the join's).
  live_kit::AgentSession::Options sessionOptions;

signals:
  void stateChanged();
  void sessionChanged();
  void composerChanged();
  void agentVideoChanged();

protected:
  void onInit() override;
  void onClose() override;

private:
  std::unique_ptr<live_kit::AgentSession> createSession();
  QCoro::Task<std::expected<live_kit::ConnectionDetails, live_kit::SessionError>> openSession();
  void handleSessionChange();
  void syncAgentVideo();
  std::optional<live_kit::Participant> statusParticipant() const;
  void setConnected(bool connected);
  ServiceLocator& locator() const;

  QString agentId_;
  ServiceLocator* locator_;
  std::unique_ptr<live_kit::Room> room_;
  std::unique_ptr<live_kit::AgentSession> session_;
  std::optional<VoiceSessionRefusal> refusal_;
  AgentScreenState screenState_ = AgentScreenState::visualizer;
  QString composer_;
  bool hasText_ = false;
  bool starting_ = false;
  bool hungUp_ = false;
  bool connected_ = false;
  bool cleanedUp_ = false;
  QMetaObject::Connection sessionListener_;
  QMetaObject::Connection tracksListener_;
  RTCVideoRenderer* agentVideo_ = nullptr;
  QString agentVideoSid_;
};

// The time zone the voice session is opened in: the system's name for it, "" (logged) without one.
QString voiceTimezone();

}  // namespace calls
