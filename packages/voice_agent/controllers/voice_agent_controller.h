#pragma once
// The voice agent's page controller: a tap on the orb toggles listening (the microphone streams
// to the agent, which answers aloud); typed messages open the conversation when needed; agent
// answers that came with speech can be replayed.
#include "ui_kit/controllers/base/base_getx_controller.h"
#include "voice_agent/controllers/agent_chat_messages.h"
#include "voice_agent/voice_utils/websocket_connect.h"

#include <QtQml/qqmlregistration.h>
#include <QHash>

class ElevenAgentController : public BaseGetXController {
  Q_OBJECT
  QML_ELEMENT
  Q_PROPERTY(bool isListening READ isListening NOTIFY isListeningChanged)
  Q_PROPERTY(bool isSpeaking READ isSpeaking NOTIFY isSpeakingChanged)
  Q_PROPERTY(AgentChatMessages* chatController READ chatController CONSTANT)
  Q_PROPERTY(QString playingMessageId READ playingMessageId NOTIFY playingMessageIdChanged)

public:
  struct Devices {
    WebsocketConnect::Devices connection;
    std::function<std::unique_ptr<voice::PcmPlayer>()> makeMessagePlayer = &voice::makeDevicePlayer;
  };

  explicit ElevenAgentController(QObject* parent = nullptr);
  explicit ElevenAgentController(Devices devices, QObject* parent = nullptr);

  // The member's user id for their messages; none gives "0". Set by the module's registrations.
  static void setUserIdProvider(std::function<std::optional<qint64>()> provider);
  // The member's user id in decimal, "0" when no member is loaded.
  static QString currentMemberId();

  bool isListening() const { return isListening_; }
  bool isSpeaking() const { return isSpeaking_; }
  AgentChatMessages* chatController() { return &chat_; }
  QString playingMessageId() const { return playingMessageId_.value_or(QString()); }
  WebsocketConnect& connection() { return *connection_; }
  // The speech of each agent message that came with audio.
  const QHash<QString, QList<QByteArray>>& messageAudio() const { return messageAudio_; }

  QCoro::Task<void> startListen();
  QCoro::Task<void> sendTextOnlyMessage(QString text, bool insertMsg = true);
  void resendTextOnlyMessage(const QString& text);
  QCoro::Task<void> playMessageAudio(QString messageId);

  // For QML: each starts its operation and returns at once.
  Q_INVOKABLE void toggleListen();
  Q_INVOKABLE void send(const QString& text);
  Q_INVOKABLE void resend(const QString& text) { resendTextOnlyMessage(text); }
  Q_INVOKABLE void replay(const QString& messageId);
  Q_INVOKABLE QString memberId() const;
  // The row of the member's last message in the conversation, -1 when there is none.
  Q_INVOKABLE int lastMemberMessageIndex() const;
  // The page that owns this controller starts it when shown and closes it when it goes.
  Q_INVOKABLE void pageOpened() { start(); }
  Q_INVOKABLE void pageClosed() { close(); }

signals:
  void isListeningChanged();
  void isSpeakingChanged();
  void playingMessageIdChanged();

protected:
  void onInit() override;
  void onClose() override;

private:
  // Connects; a connect that fails for any reason but a stop ends the listening and says so.
  QCoro::Task<void> connectOrTell(std::optional<QString> text);
  void setListening(bool value);
  void setSpeaking(bool value);
  void setPlaying(std::optional<QString> id);

  Devices devices_;
  AgentChatMessages chat_;
  std::unique_ptr<WebsocketConnect> connection_;
  std::unique_ptr<voice::PcmPlayer> messagePlayer_;
  bool isMessagePlayerOpen_ = false;
  bool isListening_ = false;
  bool isSpeaking_ = false;
  std::optional<QString> playingMessageId_;
  quint64 replayCount_ = 0;
  QHash<QString, QList<QByteArray>> messageAudio_;
};
