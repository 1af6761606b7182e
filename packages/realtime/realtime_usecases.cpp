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
  co_await repository->unsubscribeChannel(QStringLiteral("office:") + officeId);
}
