#pragma once
// The call history's pages and the readers of the realtime call events.
#include "conversation_domain/repositories/conversation_repository.h"

#include <memory>

struct GetCallsUseCaseParams {
  bool missedOnly = false;
  std::optional<QString> cursor;
  TARVO_VALUE(GetCallsUseCaseParams, missedOnly, cursor)
};

class GetCallsUseCase {
public:
  explicit GetCallsUseCase(std::shared_ptr<ConversationRepository> repository)
      : repository_(std::move(repository)) {}
  virtual ~GetCallsUseCase() = default;
  virtual QCoro::Task<Either<CallsPageEntity>> call(GetCallsUseCaseParams p) {
    auto pending = repository_->getCalls(p.missedOnly, p.cursor);
    co_return co_await std::move(pending);
  }

private:
  std::shared_ptr<ConversationRepository> repository_;
};

class ParseCallRingingUseCase {
public:
  std::optional<CallRingingEntity> call(const Json& event) const {
    auto ringing = parseCallRinging(event);
    // The register keys calls by conversation: a call without one takes the event's.
    if (ringing && ringing->call.conversationId.isEmpty())
      ringing->call.conversationId = ringing->conversationId;
    return ringing;
  }
};

class ParseCallUpdatedUseCase {
public:
  std::optional<CallEntity> call(const Json& event) const { return parseCallUpdated(event); }
};
