#pragma once
// The thin use cases over the realtime repository; each operation is `call`.
#include "common/domain_resources/core/usecase.h"
#include "realtime/realtime_repository.h"

struct ConnectRealtimeUseCaseParams {
  QString userId;
  TARVO_VALUE(ConnectRealtimeUseCaseParams, userId)
};

class ConnectRealtimeUseCase : public UseCaseNoEitherNoReturn<ConnectRealtimeUseCaseParams>,
                               RepositoryUseCase<RealtimeRepository> {
public:
  using RepositoryUseCase::RepositoryUseCase;
  QCoro::Task<void> call(ConnectRealtimeUseCaseParams params) override;
};

class DisconnectRealtimeUseCase : public UseCaseNoEitherNoParamsNoReturn,
                                  RepositoryUseCase<RealtimeRepository> {
public:
  using RepositoryUseCase::RepositoryUseCase;
  QCoro::Task<void> call() override;
};

class StreamRealtimeEventsUseCase : RepositoryUseCase<RealtimeRepository> {
public:
  using RepositoryUseCase::RepositoryUseCase;
  Stream<RealtimeEvent> call() const { return repository_->events(); }
};

class StreamRealtimeReconnectedUseCase : RepositoryUseCase<RealtimeRepository> {
public:
  using RepositoryUseCase::RepositoryUseCase;
  Stream<RealtimeReconnected> call() const { return repository_->reconnected(); }
};

class SubscribeConversationUseCase : RepositoryUseCase<RealtimeRepository> {
public:
  using RepositoryUseCase::RepositoryUseCase;
  void call(const QString& conversationId) const {
    repository_->subscribeChatChannel(conversationId);
  }
};

class UnsubscribeConversationUseCase : RepositoryUseCase<RealtimeRepository> {
public:
  using RepositoryUseCase::RepositoryUseCase;
  QCoro::Task<void> call(QString conversationId) const;
};

class SubscribeOfficeUseCase : RepositoryUseCase<RealtimeRepository> {
public:
  using RepositoryUseCase::RepositoryUseCase;
  void call(const QString& officeId) const {
    repository_->subscribeChannel(QStringLiteral("office:") + officeId);
  }
};

class UnsubscribeOfficeUseCase : RepositoryUseCase<RealtimeRepository> {
public:
  using RepositoryUseCase::RepositoryUseCase;
  QCoro::Task<void> call(QString officeId) const;
};

// Completes once the server has subscribed a channel the caller holds, before the caller reads
// the state the channel changes (`RealtimeRepository::whenSubscribed`, `RealtimeCatchUp`).
class WhenSubscribedUseCase : RepositoryUseCase<RealtimeRepository> {
public:
  using RepositoryUseCase::RepositoryUseCase;
  QCoro::Task<void> call(QString channel) const;
  QCoro::Task<void> office(const QString& officeId) const;
  QCoro::Task<void> conversation(const QString& conversationId) const;
  // The member's personal channel, subscribed with the connection.
  QCoro::Task<void> personal() const;
  // Channels subscribed after a read went out without them: their followers read again.
  Stream<RealtimeSubscribedLate> late() const { return repository_->subscribedLate(); }
};
