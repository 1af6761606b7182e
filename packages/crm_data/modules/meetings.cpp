#include "crm_data/modules/meetings.h"

#include "crm_data/models/crm_json.h"

namespace {
QList<CrmMeetingEntity> meetingsOf(const CrmMeetingsPageApiDto& page) {
  return page.toEntity().meetings.toList();
}
}  // namespace

CrmMeetingUserApiDto CrmMeetingUserApiDto::fromJson(const Json& json) {
  auto f = crmFields(json, "meeting user");
  CrmMeetingUserApiDto d;
  d.id = crmAny(f, "id");
  d.name = f.optString("name");
  d.email = f.optString("email");
  return d;
}

CrmMeetingUserEntity CrmMeetingUserApiDto::toEntity() const {
  const QString mail = email.value_or(QString());
  return CrmMeetingUserEntity{id.is_null() ? QString() : textForm(id),
                              crmNonEmpty(name).value_or(mail), mail};
}

CrmMeetingParticipantApiDto CrmMeetingParticipantApiDto::fromJson(const Json& json) {
  auto f = crmFields(json, "meeting participant");
  CrmMeetingParticipantApiDto d;
  d.user = crmObject<CrmMeetingUserApiDto>(f, "user");
  d.response = f.optString("response");
  return d;
}

CrmMeetingAttendeeApiDto CrmMeetingAttendeeApiDto::fromJson(const Json& json) {
  auto f = crmFields(json, "meeting attendee");
  CrmMeetingAttendeeApiDto d;
  d.name = f.optString("name");
  d.email = f.optString("email");
  d.photo = f.optString("photo");
  d.contact = f.optTruncatedInteger("contact");
  d.response = f.optString("response");
  return d;
}

CrmMeetingAttendeeEntity CrmMeetingAttendeeApiDto::toEntity() const {
  const QString mail = email.value_or(QString());
  return CrmMeetingAttendeeEntity{crmNonEmpty(name).value_or(mail), mail, crmNonEmpty(photo),
                                  contact, response.value_or(QString())};
}

CrmMeetingApiDto CrmMeetingApiDto::fromJson(const Json& json) {
  auto f = crmFields(json, "meeting");
  CrmMeetingApiDto d;
  d.id = f.truncatedInteger("id");
  d.title = f.optString("title");
  d.body = f.optString("body");
  d.location = f.optString("location");
  d.startsAt = f.optString("starts_at");
  d.endsAt = f.optString("ends_at");
  d.isAllDay = f.optBoolean("is_all_day");
  d.status = f.optString("status");
  d.isOnlineMeeting = f.optBoolean("is_online_meeting");
  d.onlineMeetingUrl = f.optString("online_meeting_url");
  d.attendees = crmObjectList<CrmMeetingAttendeeApiDto>(f, "attendees");
  d.participants = crmObjectList<CrmMeetingParticipantApiDto>(f, "participants");
  d.organizer = crmObject<CrmMeetingUserApiDto>(f, "organizer");
  d.host = crmObject<CrmMeetingUserApiDto>(f, "host");
  d.cancelComment = f.optString("cancel_comment");
  d.canEdit = f.optBoolean("can_edit");
  d.canCancel = f.optBoolean("can_cancel");
  return d;
}

std::optional<CrmMeetingEntity> CrmMeetingApiDto::toEntity() const {
  const auto start = crmDate(startsAt);
  if (!start) return std::nullopt;
  CrmMeetingEntity e;
  e.id = id;
  e.title = title.value_or(QString());
  e.body = body.value_or(QString());
  e.location = location.value_or(QString());
  e.startsAt = *start;
  e.endsAt = crmDate(endsAt).value_or(*start);
  e.isAllDay = isAllDay.value_or(false);
  e.status = status.value_or(QString());
  if (isOnlineMeeting == true) e.onlineMeetingUrl = crmNonEmpty(onlineMeetingUrl);
  QList<CrmMeetingAttendeeEntity> people;
  if (attendees)
    for (const auto& a : *attendees) people << a.toEntity();
  e.attendees = people;
  QList<CrmMeetingParticipantEntity> taking;
  if (participants)
    for (const auto& p : *participants)
      if (p.user)
        taking << CrmMeetingParticipantEntity{p.user->toEntity(), p.response.value_or(QString())};
  e.participants = taking;
  if (organizer) e.organizer = organizer->toEntity();
  if (host) e.host = host->toEntity();
  e.cancelComment = cancelComment.value_or(QString());
  e.canEdit = canEdit.value_or(false);
  e.canCancel = canCancel.value_or(false);
  return e;
}

CrmMeetingsPageApiDto CrmMeetingsPageApiDto::fromJson(const Json& json) {
  auto f = crmFields(json, "meetings page");
  CrmMeetingsPageApiDto d;
  d.count = f.optTruncatedInteger("count");
  d.next = f.optTruncatedInteger("next");
  d.previous = f.optTruncatedInteger("previous");
  d.results = crmObjectList<CrmMeetingApiDto>(f, "results");
  return d;
}

CrmMeetingsPageEntity CrmMeetingsPageApiDto::toEntity() const {
  QList<CrmMeetingEntity> meetings;
  if (results)
    for (const auto& m : *results)
      if (auto entity = m.toEntity()) meetings << *entity;
  return CrmMeetingsPageEntity{count.value_or(0), next, previous, meetings};
}

QCoro::Task<CrmMeetingsPageApiDto> CrmMeetingsApiService::getMeetings(QueryList query) {
  const Json answer = co_await caller_.typed("GET", QStringLiteral("meetings"), std::move(query));
  co_return CrmMeetingsPageApiDto::fromJson(answer);
}

QCoro::Task<CrmMeetingsPageApiDto> CrmMeetingsApiService::getCompanyMeetings(qint64 companyId) {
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
