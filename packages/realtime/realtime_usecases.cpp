/*
 * Forwards each call to the shared repository and builds the "chat:" and "office:" channel names
 * where needed. Each coroutine copies the repository handle into its own frame before suspending,
 * so it does not reach back into the use case afterwards.
 */
#include "realtime/realtime_usecases.h"

QCoro::Task<void> ConnectRealtimeUseCase::call(ConnectRealtimeUseCaseParams params) {
  auto repository = repository_;
  co_await repository->connect(params.userId);
}

QCoro::Task<void> DisconnectRealtimeUseCase::call() {
  auto repository = repository_;
  co_await repository->disconnect();
}

QCoro::Task<void> UnsubscribeConversationUseCase::call(QString conversationId) const {
  auto repository = repository_;
  co_await repository->unsubscribeChatChannel(conversationId);
}

QCoro::Task<void> UnsubscribeOfficeUseCase::call(QString officeId) const {
  auto repository = repository_;
  // The prefix must match the one used to subscribe, or no holder is found and the channel stays.
  co_await repository->unsubscribeChannel(QStringLiteral("office:") + officeId);
}

QCoro::Task<void> WhenSubscribedUseCase::call(QString channel) const {
  auto repository = repository_;
  co_await repository->whenSubscribed(channel);
}

QCoro::Task<void> WhenSubscribedUseCase::office(const QString& officeId) const {
  // Not a coroutine: `call` takes the built name by value, so the `officeId` reference is not
  // needed after the return.
  return call(QStringLiteral("office:") + officeId);
}

QCoro::Task<void> WhenSubscribedUseCase::conversation(const QString& conversationId) const {
  return call(QStringLiteral("chat:") + conversationId);
}

QCoro::Task<void> WhenSubscribedUseCase::personal() const {
  auto repository = repository_;
  co_await repository->whenPersonalSubscribed();
}
