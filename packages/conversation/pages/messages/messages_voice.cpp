// Voice messages from the composer's microphone: recorded by the controller's one recorder and
// sent as a message with one voice attachment, like any other send.
#include "common/detached_task.h"
#include "conversation/pages/messages/messages_controller.h"

#include <QFileInfo>

// Wraps the recorder's start, stop and cancel in coroutines, each with a plain method that runs it
// detached. Stopping hands the finished recording to sendVoiceMessage, which builds the send and
// passes it to deliver; cancelling sends nothing.
QCoro::Task<bool> MessagesController::startRecording() {
  auto starting = recorder_->start();
  co_return co_await std::move(starting);
}

void MessagesController::startRecordingThen(const QJSValue& done) {
  // Controller and callback are parameters, not captures, because the lambda is gone before its
  // coroutine ends.
  auto run = [](QPointer<MessagesController> self, QJSValue callback) -> QCoro::Task<void> {
    bool started = false;
    if (self) {
      auto starting = self->startRecording();
      started = co_await std::move(starting);
    }
    if (callback.isCallable()) callback.call({QJSValue(started)});
  };
  detachLogged(run(QPointer<MessagesController>(this), done), "starting a recording");
}

QCoro::Task<void> MessagesController::stopAndSendRecording() {
  QPointer<MessagesController> self(this);
  auto stopping = recorder_->stop();
  const std::optional<VoiceRecording> recording = co_await std::move(stopping);
  // Without a recording there is nothing to send, and a closed page sends none.
  if (!recording || !self || isClosed()) co_return;
  auto sending = sendVoiceMessage(*recording);
  co_await std::move(sending);
}

void MessagesController::stopAndSend() {
  detachLogged(stopAndSendRecording(), "sending a recording");
}

QCoro::Task<void> MessagesController::cancelRecording() {
  auto cancelling = recorder_->cancel();
  co_await std::move(cancelling);
}

void MessagesController::cancelVoice() {
  detachLogged(cancelRecording(), "cancelling a recording");
}

QCoro::Task<void> MessagesController::sendVoiceMessage(VoiceRecording recording) {
  Outgoing out;
  const QFileInfo file(recording.path);
  out.documents << PendingDocument{recording.path, file.fileName(), file.size(), {}};
  out.voiceDurationMs = recording.durationMs;
  // The quoted message is copied into the send before the composer forgets it; the other way round
  // the reply would lose its quote.
  out.replyTo = replyingTo_;
  replyingTo_.reset();
  emit composerModeChanged();
  out.clientId = PendingSends::newClientId();
  out.now = QDateTime::currentDateTime();
  co_await deliver(std::move(out));
}
