/*
 * Gathers a range of meetings by following each answer's next page until none is named, an error
 * arrives or the cap is reached.
 */
#include "crm_domain/usecases/crm_usecases.h"

#include "common/logger.h"

CrmResult<QList<CrmMeetingEntity>> GetCrmMeetingsUseCase::call(GetCrmMeetingsUseCaseParams params) {
  QList<CrmMeetingEntity> meetings;
  std::optional<qint64> page;
  for (int requests = 0; requests < kMaxPages; ++requests) {
    auto answer =
        co_await repository_->getMeetings(params.from, params.to, params.owner, page, kPageSize);
    if (!answer) co_return left(answer.error());
    for (const auto& meeting : answer->meetings) meetings.append(meeting);
    page = answer->next;
    if (!page) break;
    // True when the tenth page (requests is 9) still names a next one; the meetings gathered so
    // far are returned as a success.
    if (requests + 1 == kMaxPages)
      consoleLog(QStringLiteral("getMeetings stopped at its cap of %1 pages").arg(kMaxPages));
  }
  co_return meetings;
}
