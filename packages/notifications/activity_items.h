#pragma once
// The activity feed's entries: missed and past calls, chat mentions and replies, a calendar
// invitation and changes in the CRM, task and hiring applications. The feed has no service yet;
// its entries are a fixed set built into the application.
#include <QColor>
#include <QList>
#include <QString>
#include <optional>
#include <utility>

enum class ActivityFilter { all, calls, mentions, apps };
enum class ActivitySource { call, chat, crm, tms, hrm, calendar };
enum class ActivityKind {
  missedCall,
  missedVideo,
  call,
  noAnswer,
  mention,
  reply,
  invite,
  stageChange,
  application,
  won
};
enum class ActivityPeriod { today, yesterday, thisWeek };
enum class ActivityAction {
  openOpportunity,
  message,
  openTask,
  reviewApplication,
  scheduleInterview,
  accept,
  tentative,
  decline
};
enum class CallLogType { missed, noAnswer, incoming, outgoing };

struct CallLogViewItem {
  CallLogType type = CallLogType::missed;
  bool video = false;
  QString time;
  QString duration;
};

struct ActivityMessageViewItem {
  QString initials;
  QColor colour;
  QString author;
  QString time;
  QString text;
  bool highlighted = false;
};

struct ActivityChange {
  QString field;
  QString oldValue;
  QString newValue;
};

struct ActivityRecordViewItem {
  QString reference;
  QString title;
  QString description;
  std::optional<ActivityChange> change;
  QList<std::pair<QString, QString>> facts;
  QList<ActivityAction> actions;
};

struct ActivityViewItem {
  QString id;
  ActivitySource source = ActivitySource::call;
  ActivityKind kind = ActivityKind::call;
  ActivityPeriod period = ActivityPeriod::today;
  QString time;
  QString title;
  QString subtitle;
  QString person;
  QString initials;
  QColor colour;
  int count = 0;
  bool unread = false;
  QList<CallLogViewItem> calls;
  QString conversation;
  QList<ActivityMessageViewItem> thread;
  std::optional<ActivityRecordViewItem> record;

  bool matches(ActivityFilter filter) const;
};

// The source's label: translated "activity_tag_call", "chat" and "calendar"; "CRM", "TMS" and
// "HRM" as they are.
QString activitySourceLabel(ActivitySource source);
// The translation key of a follow-up button.
QString activityActionKey(ActivityAction action);
// The kind's colour: red for missed calls, green for calls and wins, blue for no answer and
// stage changes, violet for mentions and invitations, teal for replies, pink for applications.
QColor activityKindColor(ActivityKind kind);

// The eleven entries in their order.
QList<ActivityViewItem> sampleActivity();
// How many of the entries came unread.
int unreadEntries(const QList<ActivityViewItem>& entries);
