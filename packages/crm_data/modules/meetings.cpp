/*
 * Runs the four meeting reads and turns their answers into entities. A service method builds path
 * and query, awaits the JSON and parses it into a page transfer object. The matching repository
 * method awaits that and converts it inside one try block, so a failed call, parse or conversion
 * ends as a left value built by crmFailure. The range read hands on the whole page, while the
 * company, contact and opportunity reads keep just the list of meetings.
 */
#include "crm_data/modules/meetings.h"

#include "crm_data/models/crm_json.h"

TARVO_WIRE_IO(CrmMeetingUserApiDto)
TARVO_WIRE_IO(CrmMeetingParticipantApiDto)
TARVO_WIRE_IO(CrmMeetingAttendeeApiDto)
TARVO_WIRE_IO(CrmMeetingApiDto)

namespace {
// Count, next and previous are dropped here, so callers of the three list reads cannot tell
// whether more meetings exist than they received.
QList<CrmMeetingEntity> meetingsOf(const CrmMeetingsPageApiDto& page) {
  return page.toEntity().meetings.toList();
}
}  // namespace

// The id may be any JSON value and is turned into text, with null becoming an empty string. A user
// without a usable name is shown by email; with neither, both texts are empty.
CrmMeetingUserEntity CrmMeetingUserApiDto::toEntity() const {
  const QString mail = email.value_or(QString());
  return CrmMeetingUserEntity{id.is_null() ? QString() : textForm(id),
                              crmNonEmpty(name).value_or(mail), mail};
}

// Photo and contact stay optional in the entity, while a missing response becomes an empty string.
CrmMeetingAttendeeEntity CrmMeetingAttendeeApiDto::toEntity() const {
  const QString mail = email.value_or(QString());
  return CrmMeetingAttendeeEntity{crmNonEmpty(name).value_or(mail), mail, crmNonEmpty(photo),
                                  contact, response.value_or(QString())};
}

std::optional<CrmMeetingEntity> CrmMeetingApiDto::toEntity() const {
  // The start is read first because the end falls back to it and the entity cannot do without it.
  const auto start = crmDate(startsAt);
  if (!start) return std::nullopt;
  CrmMeetingEntity e;
  e.id = id;
  e.title = title.value_or(QString());
  e.body = body.value_or(QString());
  e.location = location.value_or(QString());
  e.startsAt = *start;
  // A missing or unreadable end takes the start, giving a meeting of zero length.
  e.endsAt = crmDate(endsAt).value_or(*start);
  e.isAllDay = isAllDay.value_or(false);
  e.status = status.value_or(QString());
  // Comparing the optional with true treats an absent flag like false, so a URL sent without the
  // flag is not passed on.
  if (isOnlineMeeting == true) e.onlineMeetingUrl = crmNonEmpty(onlineMeetingUrl);
  e.attendees = crmEntities(attendees);
  // Built by hand because a participant has no toEntity(). Entries without a user are skipped,
  // even if they carry a response.
  QList<CrmMeetingParticipantEntity> taking;
  if (participants)
    for (const auto& p : *participants)
      if (p.user)
        taking << CrmMeetingParticipantEntity{p.user->toEntity(), p.response.value_or(QString())};
  e.participants = taking;
  if (organizer) e.organizer = organizer->toEntity();
  if (host) e.host = host->toEntity();
  e.cancelComment = cancelComment.value_or(QString());
  // Missing permissions count as refused: an answer that does not mention them allows neither
  // editing nor cancelling.
  e.canEdit = canEdit.value_or(false);
  e.canCancel = canCancel.value_or(false);
  return e;
}

CrmMeetingsPageEntity CrmMeetingsPageApiDto::toEntity() const {
  // The count is passed on as sent, not recomputed, so it can exceed the number of meetings kept.
  // If absent it is 0, even when the list has entries.
  return CrmMeetingsPageEntity{count.value_or(0), next, previous, crmEntities(results)};
}

QCoro::Task<CrmMeetingsPageApiDto> CrmMeetingsApiService::getMeetings(QueryList query) {
  const Json answer = co_await caller_.typed("GET", QStringLiteral("meetings"), std::move(query));
  co_return CrmMeetingsPageApiDto::fromJson(answer);
}

QCoro::Task<CrmMeetingsPageApiDto> CrmMeetingsApiService::getCompanyMeetings(qint64 companyId) {
  // One request is made and no page key is sent, so the result is capped by this page size.
  QueryList query{{QStringLiteral("per_page"), QStringLiteral("100")}};
  const Json answer = co_await caller_.typed(
      "GET", QStringLiteral("companies/%1/meetings").arg(companyId), std::move(query));
  co_return CrmMeetingsPageApiDto::fromJson(answer);
}

QCoro::Task<CrmMeetingsPageApiDto> CrmMeetingsApiService::getContactMeetings(qint64 contactId) {
  QueryList query{{QStringLiteral("per_page"), QStringLiteral("100")}};
  const Json answer = co_await caller_.typed(
      "GET", QStringLiteral("contacts/%1/meetings").arg(contactId), std::move(query));
  co_return CrmMeetingsPageApiDto::fromJson(answer);
}

QCoro::Task<CrmMeetingsPageApiDto> CrmMeetingsApiService::getOpportunityMeetings(
    qint64 opportunityId) {
  // Opportunities use the general meetings path with a filter key, where companies and contacts
  // have a path of their own.
  QueryList query{{QStringLiteral("opportunity"), QString::number(opportunityId)},
                  {QStringLiteral("per_page"), QStringLiteral("100")}};
  const Json answer = co_await caller_.typed("GET", QStringLiteral("meetings"), std::move(query));
  co_return CrmMeetingsPageApiDto::fromJson(answer);
}

CrmResult<CrmMeetingsPageEntity> CrmMeetingsRepositoryImpl::getMeetings(
    QDateTime from, QDateTime to, std::optional<QString> owner, std::optional<qint64> page,
    qint64 perPage) {
  try {
    QueryBuilder query;
    // Just the calendar days are sent; times of day are dropped. A range from 15:00 on one day to
    // 09:00 on the next asks for both days by date.
    query.add(QStringLiteral("date_from"), std::optional<QString>(crmDayText(from.date())))
        .add(QStringLiteral("date_to"), std::optional<QString>(crmDayText(to.date())))
        .add(QStringLiteral("owner"), owner)
        .add(QStringLiteral("page"), page)
        .add(QStringLiteral("per_page"), std::optional<qint64>(perPage));
    const auto answer = co_await api_->getMeetings(query.build());
    co_return answer.toEntity();
  } catch (...) {
    co_return left(crmFailure(QStringLiteral("getMeetings"), std::current_exception()));
  }
}

CrmResult<QList<CrmMeetingEntity>> CrmMeetingsRepositoryImpl::getCompanyMeetings(qint64 companyId) {
  try {
    const auto page = co_await api_->getCompanyMeetings(companyId);
    co_return meetingsOf(page);
  } catch (...) {
    co_return left(crmFailure(QStringLiteral("getCompanyMeetings"), std::current_exception()));
  }
}

CrmResult<QList<CrmMeetingEntity>> CrmMeetingsRepositoryImpl::getContactMeetings(qint64 contactId) {
  try {
    const auto page = co_await api_->getContactMeetings(contactId);
    co_return meetingsOf(page);
  } catch (...) {
    co_return left(crmFailure(QStringLiteral("getContactMeetings"), std::current_exception()));
  }
}

CrmResult<QList<CrmMeetingEntity>> CrmMeetingsRepositoryImpl::getOpportunityMeetings(
    qint64 opportunityId) {
  try {
    const auto page = co_await api_->getOpportunityMeetings(opportunityId);
    co_return meetingsOf(page);
  } catch (...) {
    co_return left(crmFailure(QStringLiteral("getOpportunityMeetings"), std::current_exception()));
  }
}
