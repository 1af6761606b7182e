/*
 * Plain value types for meetings: a page carries a list of meetings, and a meeting carries its
 * organizer, host, participants and attendees. A participant wraps a user with a text id, while an
 * attendee carries a name and email directly and may point to a contact by number. The one piece
 * of logic is the cancel test, worked out from the status text.
 */
#pragma once
// Meetings read from the CRM service (a range of days, or those of one record).
#include "common/value_type.h"

struct CrmMeetingUserEntity {
  QString id;
  QString name;
  QString email;
  TARVO_STRICT_VALUE(CrmMeetingUserEntity, id, name, email)
};

struct CrmMeetingParticipantEntity {
  CrmMeetingUserEntity user;
  QString response;
  TARVO_STRICT_VALUE(CrmMeetingParticipantEntity, user, response)
};

struct CrmMeetingAttendeeEntity {
  QString name;
  QString email;
  std::optional<QString> photoUrl;
  std::optional<qint64> contactId;
  QString response;
  TARVO_STRICT_VALUE(CrmMeetingAttendeeEntity, name, email, photoUrl, contactId, response)
};

struct CrmMeetingEntity {
  qint64 id = 0;
  QString title;
  QString body;
  QString location;
  QDateTime startsAt;
  QDateTime endsAt;
  bool isAllDay = false;
  // isCanceled() compares this with "canceled" exactly, so "Canceled" or "cancelled" does not
  // count as canceled.
  QString status;
  std::optional<QString> onlineMeetingUrl;
  ReadOnlyList<CrmMeetingAttendeeEntity> attendees;
  ReadOnlyList<CrmMeetingParticipantEntity> participants;
  std::optional<CrmMeetingUserEntity> organizer;
  std::optional<CrmMeetingUserEntity> host;
  QString cancelComment;
  bool canEdit = false;
  bool canCancel = false;
  TARVO_STRICT_VALUE(CrmMeetingEntity, id, title, body, location, startsAt, endsAt, isAllDay,
                     status, onlineMeetingUrl, attendees, participants, organizer, host,
                     cancelComment, canEdit, canCancel)

  bool isCanceled() const { return status == QLatin1String("canceled"); }
};

struct CrmMeetingsPageEntity {
  qint64 count = 0;
  std::optional<qint64> next;
  std::optional<qint64> previous;
  ReadOnlyList<CrmMeetingEntity> meetings;
  TARVO_STRICT_VALUE(CrmMeetingsPageEntity, count, next, previous, meetings)
};
