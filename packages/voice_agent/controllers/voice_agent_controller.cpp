/*
 * Joins the microphone, the agent connection and a separate replay player to one list of chat
 * messages. onInit() hooks the connection's callbacks to that list and to the speaking flag, so it
 * has to run before a conversation opens. Listening and typed text share the same connection, and
 * both open it through connectOrTell(). The longer operations are coroutines, so after a wait they
 * check that the controller still exists or that their work is still current.
 */
#include "voice_agent/controllers/voice_agent_controller.h"

#include "desktop/app_router.h"

#include "common/detached_task.h"
#include "voice_agent/voice_utils/recorder.h"

#include <qcoro/qcorosignal.h>
#include <QTimer>

namespace {
// A function-local static is built on first use, so the provider can be set before any controller
// exists.
std::function<std::optional<qint64>()>& userIdProvider() {
  static std::function<std::optional<qint64>()> provider;
  return provider;
}
}  // namespace

void ElevenAgentController::setUserIdProvider(std::function<std::optional<qint64>()> provider) {
  userIdProvider() = std::move(provider);
}

ElevenAgentController::ElevenAgentController(QObject* parent)
    : ElevenAgentController(Devices{}, parent) {}

// The connection and the player are built from devices_, not from the moved-from parameter, so
// devices_ must stay declared before them.
ElevenAgentController::ElevenAgentController(Devices devices, QObject* parent)
    : BaseGetXController(parent),
      devices_(std::move(devices)),
      chat_(this),
      connection_(std::make_unique<WebsocketConnect>(devices_.connection)),
      messagePlayer_(devices_.makeMessagePlayer()) {}

QString ElevenAgentController::memberId() const { return currentMemberId(); }

QString ElevenAgentController::currentMemberId() {
  const auto& provider = userIdProvider();
  const auto id = provider ? provider() : std::nullopt;
  return QString::number(id.value_or(0));
}

int ElevenAgentController::lastMemberMessageIndex() const {
  // messages() returns a temporary that this reference keeps alive; it has one entry for each row
  // in the same order, so the index is also the row number.
  const auto& messages = chat_.messages();
  for (int i = int(messages.size()) - 1; i >= 0; --i)
    if (messages[i].authorId != AgentChatMessages::kAgentAuthor) return i;
  return -1;
}

void ElevenAgentController::onInit() {
  BaseGetXController::onInit();
  connection_->onSpeechStart = [this] { setSpeaking(true); };
  connection_->onSpeechEnd = [this] { setSpeaking(false); };
  connection_->onUserTranscript = [this](const QString& text) { chat_.insert(memberId(), text); };
  connection_->onAgentResponse = [this](const QString& text, const QList<QByteArray>& audio) {
    const QString id = chat_.insert(AgentChatMessages::kAgentAuthor, text);
    if (!audio.isEmpty()) {
      // The audio is stored before the row is flagged, so a replay started by the flag's change
      // already finds it.
      messageAudio_.insert(id, audio);
      chat_.setHasAudio(id, true);
    }
  };
}

void ElevenAgentController::onClose() {
  if (isListening_) stopRealtimeRecording();
  if (connection_->isConnected() || connection_->isConnecting() || connection_->isPlayerStarted())
    connection_->stop();
  messagePlayer_->close();
  BaseGetXController::onClose();
}

void ElevenAgentController::setListening(bool value) {
  if (isListening_ == value) return;
  isListening_ = value;
  emit isListeningChanged();
}

void ElevenAgentController::setSpeaking(bool value) {
  if (isSpeaking_ == value) return;
  isSpeaking_ = value;
  emit isSpeakingChanged();
}

void ElevenAgentController::setPlaying(std::optional<QString> id) {
  if (playingMessageId_ == id) return;
  playingMessageId_ = std::move(id);
  emit playingMessageIdChanged();
}

QCoro::Task<void> ElevenAgentController::startListen() {
  if (isListening_) {
    // The flag drops before the waits, so the orb reacts at once and a connect that fails
    // meanwhile does not stop the recording a second time.
    setListening(false);
    co_await stopRealtimeRecording();
    co_await connection_->stop();
    co_return;
  }
  setListening(true);
  // Recording and the conversation start side by side; pieces captured before the socket is
  // open go nowhere.
  QPointer<WebsocketConnect> connection = connection_.get();
  detachLogged(startRealtimeRecording([connection](const QString& piece) {
                 if (connection) connection->sendMessage(piece);
               }),
               "startRealtimeRecording");
  detachLogged(connectOrTell(std::nullopt), "voice agent connect");
}

QCoro::Task<void> ElevenAgentController::connectOrTell(std::optional<QString> text) {
  QPointer<ElevenAgentController> self(this);
  auto connecting = connection_->connect(std::move(text));
  const auto connected = co_await std::move(connecting);
  // The order matters: `self` is checked before any member is used, and the error is read only
  // when the connect failed. A deliberate stop ends here without a message.
  if (!self || connected || connected.error() == WebsocketConnect::kStopped) co_return;
  // The conversation cannot start (an address that is not valid, a service out of reach): the
  // orb stops listening and the member is told.
  if (isListening_) {
    setListening(false);
    co_await stopRealtimeRecording();
    if (!self) co_return;
  }
  AppRouter::showSnackBar(QStringLiteral("voice_agent_unreachable"), true);
}

QCoro::Task<void> ElevenAgentController::sendTextOnlyMessage(QString text, bool insertMsg) {
  if (insertMsg) chat_.insert(memberId(), text);
  // During a connect the text is handed to the connection already being made rather than opening a
  // second one; otherwise it goes along with the new connect.
  if (connection_->isConnected() || connection_->isConnecting()) {
    connection_->sendTextMessage(text);
    co_return;
  }
  auto connecting = connectOrTell(std::move(text));
  co_await std::move(connecting);
}

void ElevenAgentController::resendTextOnlyMessage(const QString& text) {
  if (text.isEmpty()) return;
  // Removing the old answer before sending keeps a new one from being taken for it. The member's
  // own row stays, hence `insertMsg` is false.
  chat_.removeLastNotBy(memberId());
  detachLogged(sendTextOnlyMessage(text, false), "sendTextOnlyMessage");
}

QCoro::Task<void> ElevenAgentController::playMessageAudio(QString messageId) {
  const auto it = messageAudio_.constFind(messageId);
  if (it == messageAudio_.constEnd() || it->isEmpty()) co_return;
  if (playingMessageId_ == messageId) {
    // Raising the count makes the replay still waiting on its timer give up when it wakes.
    ++replayCount_;
    messagePlayer_->stop();
    setPlaying(std::nullopt);
    co_return;
  }
  if (!isMessagePlayerOpen_) {
    // The player is opened on the first replay and stays open until onClose().
    messagePlayer_->open();
    isMessagePlayerOpen_ = true;
  }
  setPlaying(messageId);
  // The count tells apart replays of the same message: play, stop and play again give 1, 2 and 3,
  // so the first wait wakes holding 1 and leaves the third alone, though the message id matches.
  const quint64 replay = ++replayCount_;
  QByteArray all;
  // The pieces are joined before the wait, because an answer arriving meanwhile may change the
  // hash and invalidate `it`.
  for (const auto& chunk : *it) all += chunk;
  messagePlayer_->start(voice::kSampleRate, voice::kChannels, WebsocketConnect::kPlayerBufferBytes);
  messagePlayer_->feed(all);
  QPointer<ElevenAgentController> self = this;
  // The audio's length; a precise timer, since a coarse one may end up to 5% early.
  QTimer wait;
  wait.setTimerType(Qt::PreciseTimer);
  wait.setSingleShot(true);
  wait.start(qRound(double(all.size()) / voice::kBytesPerMillisecond));
  co_await qCoro(&wait, &QTimer::timeout);
  // Stopped by a second tap, or another replay started meanwhile: that one owns the player now.
  if (!self || replay != replayCount_ || playingMessageId_ != messageId) co_return;
  messagePlayer_->stop();
  setPlaying(std::nullopt);
}

// Dropping the returned task does not cancel it: a QCoro task starts at once and carries on after
// each wait.
void ElevenAgentController::toggleListen() { startListen(); }
void ElevenAgentController::send(const QString& text) { sendTextOnlyMessage(text); }
void ElevenAgentController::replay(const QString& messageId) { playMessageAudio(messageId); }

#include "moc_voice_agent_controller.cpp"  // NOLINT(bugprone-suspicious-include): moc output, compiled here
