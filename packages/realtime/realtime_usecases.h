#pragma once
// The thin use cases over the realtime repository; each operation is `call`.
#include "common/domain_resources/core/usecase.h"
#include "realtime/realtime_repository.h"

struct ConnectRealtimeUseCaseParams {
  QString userId;
  TARVO_VALUE(ConnectRealtimeUseCaseParams, userId)
};

class ConnectRealtimeUseCase : public UseCaseNoEitherNoReturn<ConnectRealtimeUseCaseParams> {
public:
  explicit ConnectRealtimeUseCase(std::shared_ptr<RealtimeRepository> repository)
      : repository_(std::move(repository)) {}
  QCoro::Task<void> call(ConnectRealtimeUseCaseParams params) override;

private:
  std::shared_ptr<RealtimeRepository> repository_;
};

class DisconnectRealtimeUseCase : public UseCaseNoEitherNoParamsNoReturn {
public:
  explicit DisconnectRealtimeUseCase(std::shared_ptr<RealtimeRepository> repository)
      : repository_(std::move(repository)) {}
  QCoro::Task<void> call() override;

private:
  std::shared_ptr<RealtimeRepository> repository_;
};

class StreamRealtimeEventsUseCase {
public:
  explicit StreamRealtimeEventsUseCase(std::shared_ptr<RealtimeRepository> repository)
      : repository_(std::move(repository)) {}
  Stream<RealtimeEvent> call() const { return repository_->events(); }

private:
  std::shared_ptr<RealtimeRepository> repository_;
};

class StreamRealtimeReconnectedUseCase {
public:
  explicit StreamRealtimeReconnectedUseCase(std::shared_ptr<RealtimeRepository> repository)
      : repository_(std::move(repository)) {}
  Stream<RealtimeReconnected> call() const { return repository_->reconnected(); }

private:
  std::shared_ptr<RealtimeRepository> repository_;
};

class SubscribeConversationUseCase {
public:
  explicit SubscribeConversationUseCase(std::shared_ptr<RealtimeRepository> repository)
      : repository_(std::move(repository)) {}
  void call(const QString& conversationId) const {
    repository_->subscribeChatChannel(conversationId);
  }

private:
  std::shared_ptr<RealtimeRepository> repository_;
};

class UnsubscribeConversationUseCase {
public:
  explicit UnsubscribeConversationUseCase(std::shared_ptr<RealtimeRepository> repository)
      : repository_(std::move(repository)) {}
  QCoro::Task<void> call(QString conversationId) const;

private:
  std::shared_ptr<RealtimeRepository> repository_;
};

class SubscribeOfficeUseCase {
public:
  explicit SubscribeOfficeUseCase(std::shared_ptr<RealtimeRepository> repository)
      : repository_(std::move(repository)) {}
  void call(const QString& officeId) const {
    repository_->subscribeChannel(QStringLiteral("office:") + officeId);
  }

private:
  std::shared_ptr<RealtimeRepository> repository_;
};

class UnsubscribeOfficeUseCase {
public:
  explicit UnsubscribeOfficeUseCase(std::shared_ptr<RealtimeRepository> repository)
      : repository_(std::move(repository)) {}
  QCoro::Task<void> call(QString officeId) const;

private:
  std::shared_ptr<RealtimeRepository> repository_;
};
