/*
 * Declares the transfer objects for a page of meetings, the service that fetches them and the
 * repository that exposes them as entities. A page contains meetings, which contain attendees,
 * participants, an organizer and a host. Conversion runs from the page downwards through
 * toEntity(), and the repository reaches the network through the service it shares.
 */
#pragma once
// Meetings: a range of days page by page, or the first 100 of one company, contact or
// opportunity. Meetings without a readable start are left out.
#include "common/wire_page.h"
#include "crm_data/crm_data_module.h"
#include "crm_data/models/crm_json.h"
#include "crm_domain/repositories/crm_repositories.h"

struct CrmMeetingUserApiDto {
  // Kept as raw JSON so that a number and a string are both accepted; toEntity() turns it into
  // text.
  Json id;
  std::optional<QString> name, email;
  TARVO_WIRE_STRICT_VALUE(CrmMeetingUserApiDto, "meeting user", (id, "id", crmAnyValue),
                          (name, "name"), (email, "email"))
  CrmMeetingUserEntity toEntity() const;
};

// Has no toEntity(): the meeting's conversion builds the entity itself, because it must first
// check that a user is present.
struct CrmMeetingParticipantApiDto {
  std::optional<CrmMeetingUserApiDto> user;
  std::optional<QString> response;
  TARVO_WIRE_STRICT_VALUE(CrmMeetingParticipantApiDto, "meeting participant", (user, "user"),
                          (response, "response"))
};

// Unlike a participant, an attendee carries name and email directly instead of a nested user, and
// may point to a contact by id.
struct CrmMeetingAttendeeApiDto {
  std::optional<QString> name, email, photo;
  std::optional<qint64> contact;
  std::optional<QString> response;
  TARVO_WIRE_STRICT_VALUE(CrmMeetingAttendeeApiDto, "meeting attendee", (name, "name"),
                          (email, "email"), (photo, "photo"), (contact, "contact", wire::truncated),
                          (response, "response"))
  CrmMeetingAttendeeEntity toEntity() const;
};

struct CrmMeetingApiDto {
  qint64 id = 0;
  // Dates stay text at this level and are parsed in toEntity(). An unreadable date therefore
  // affects its own meeting and does not fail the parsing of the page.
  std::optional<QString> title, body, location, startsAt, endsAt;
  std::optional<bool> isAllDay;
  std::optional<QString> status;
  std::optional<bool> isOnlineMeeting;
  std::optional<QString> onlineMeetingUrl;
  std::optional<ReadOnlyList<CrmMeetingAttendeeApiDto>> attendees;
  std::optional<ReadOnlyList<CrmMeetingParticipantApiDto>> participants;
  std::optional<CrmMeetingUserApiDto> organizer, host;
  std::optional<QString> cancelComment;
  std::optional<bool> canEdit, canCancel;
  TARVO_WIRE_STRICT_VALUE(CrmMeetingApiDto, "meeting", (id, "id", wire::truncated),
                          (title, "title"), (body, "body"), (location, "location"),
                          (startsAt, "starts_at"), (endsAt, "ends_at"), (isAllDay, "is_all_day"),
                          (status, "status"), (isOnlineMeeting, "is_online_meeting"),
                          (onlineMeetingUrl, "online_meeting_url"), (attendees, "attendees"),
                          (participants, "participants"), (organizer, "organizer"), (host, "host"),
                          (cancelComment, "cancel_comment"), (canEdit, "can_edit"),
                          (canCancel, "can_cancel"))
  // None for a meeting without a readable start.
  std::optional<CrmMeetingEntity> toEntity() const;
};

// The count, next, previous and results that toEntity() uses come from the NumberedPage base.
struct CrmMeetingsPageApiDto : wire::NumberedPage<CrmMeetingApiDto> {
  TARVO_WIRE_PAGE(CrmMeetingsPageApiDto, "meetings page")
  CrmMeetingsPageEntity toEntity() const;
};

class CrmMeetingsApiService {
public:
  explicit CrmMeetingsApiService(std::shared_ptr<HttpClient> client) : caller_(std::move(client)) {}
  // The query is taken by value because a coroutine keeps its parameters in its frame; a reference
  // could dangle after the first suspension.
  QCoro::Task<CrmMeetingsPageApiDto> getMeetings(QueryList query);
  QCoro::Task<CrmMeetingsPageApiDto> getCompanyMeetings(qint64 companyId);
  QCoro::Task<CrmMeetingsPageApiDto> getContactMeetings(qint64 contactId);
  QCoro::Task<CrmMeetingsPageApiDto> getOpportunityMeetings(qint64 opportunityId);

private:
  CrmCaller caller_;
};

// The returned tasks use api_ through this object, so it must outlive them.
class CrmMeetingsRepositoryImpl : public CrmMeetingsRepository {
public:
  explicit CrmMeetingsRepositoryImpl(std::shared_ptr<CrmMeetingsApiService> api)
      : api_(std::move(api)) {}
  // Date range and page size are required, while owner and page may be absent.
  CrmResult<CrmMeetingsPageEntity> getMeetings(QDateTime from, QDateTime to,
                                               std::optional<QString> owner,
                                               std::optional<qint64> page, qint64 perPage) override;
  CrmResult<QList<CrmMeetingEntity>> getCompanyMeetings(qint64 companyId) override;
  CrmResult<QList<CrmMeetingEntity>> getContactMeetings(qint64 contactId) override;
  CrmResult<QList<CrmMeetingEntity>> getOpportunityMeetings(qint64 opportunityId) override;

private:
  std::shared_ptr<CrmMeetingsApiService> api_;
};
