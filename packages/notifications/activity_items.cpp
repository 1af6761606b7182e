/*
 * Supplies the feed's built-in entries and the rules for filtering, labelling and colouring them.
 * sampleActivity() builds each entry in two steps: entry() fills the fields common to all, then
 * the details for its kind (calls, a thread or a record) are added before the entry is appended.
 * The lookup functions are plain switches over the enums with a fallback for values outside them.
 * Nothing here keeps state, so read marks made later by the controller are not seen.
 */
#include "notifications/activity_items.h"

#include "localization/translations.h"

#include <algorithm>

// Calls and apps go by the source, mentions by the kind. The built-in entries split into 4 calls,
// 2 mentions and 5 apps, which add up to the 11 under all.
bool ActivityViewItem::matches(ActivityFilter filter) const {
  switch (filter) {
    case ActivityFilter::all:
      return true;
    case ActivityFilter::calls:
      return source == ActivitySource::call;
    case ActivityFilter::mentions:
      return kind == ActivityKind::mention || kind == ActivityKind::reply;
    case ActivityFilter::apps:
      // Apps is whatever is neither call nor chat, so a new source lands under this filter unless
      // it is excluded here.
      return source != ActivitySource::call && source != ActivitySource::chat;
  }
  // Reached only by a value outside the enum, which then matches nothing. As the switch has no
  // default, compilers with switch warnings on report an enumerator that lacks a case.
  return false;
}

// The text is looked up on each call and not stored here, so rows built earlier keep the label
// they were given.
QString activitySourceLabel(ActivitySource source) {
  switch (source) {
    case ActivitySource::call:
      return tr(QStringLiteral("activity_tag_call"));
    case ActivitySource::chat:
      return tr(QStringLiteral("chat"));
    case ActivitySource::crm:
      return QStringLiteral("CRM");
    case ActivitySource::tms:
      return QStringLiteral("TMS");
    case ActivitySource::hrm:
      return QStringLiteral("HRM");
    case ActivitySource::calendar:
      return tr(QStringLiteral("calendar"));
  }
  return {};
}

// Returns the key itself, not translated text; selectedEntry() passes these keys on in the
// record's "actions", in the record's order.
QString activityActionKey(ActivityAction action) {
  switch (action) {
    case ActivityAction::openOpportunity:
      return QStringLiteral("notifications_open_opportunity");
    case ActivityAction::message:
      return QStringLiteral("activity_message");
    case ActivityAction::openTask:
      return QStringLiteral("notifications_open_task");
    case ActivityAction::reviewApplication:
      return QStringLiteral("activity_review_application");
    case ActivityAction::scheduleInterview:
      return QStringLiteral("activity_schedule_interview");
    case ActivityAction::accept:
      return QStringLiteral("calendar_accept");
    case ActivityAction::tentative:
      return QStringLiteral("activity_tentative");
    case ActivityAction::decline:
      return QStringLiteral("calendar_decline");
  }
  return {};
}

QColor activityKindColor(ActivityKind kind) {
  switch (kind) {
    case ActivityKind::missedCall:
    case ActivityKind::missedVideo:
      return QColor(0xC9, 0x37, 0x2C);
    case ActivityKind::call:
    case ActivityKind::won:
      return QColor(0x1F, 0x9D, 0x55);
    case ActivityKind::noAnswer:
    case ActivityKind::stageChange:
      return QColor(0x2F, 0x6F, 0xED);
    case ActivityKind::mention:
    case ActivityKind::invite:
      return QColor(0x7C, 0x3A, 0xED);
    case ActivityKind::reply:
      return QColor(0x0F, 0x76, 0x6E);
    case ActivityKind::application:
      return QColor(0xC0, 0x4B, 0x8B);
  }
  // A default-constructed QColor is invalid, which callers can tell from a real colour with
  // isValid().
  return {};
}

namespace {
using S = ActivitySource;
using K = ActivityKind;
using P = ActivityPeriod;
using T = CallLogType;
using A = ActivityAction;

// Fills only the common fields. The count stays 0, the lists and the conversation stay empty and
// the record stays unset until the caller adds them. Seven of the parameters are strings, five of
// them in a row around the person, so swapped arguments would still compile.
ActivityViewItem entry(QString id, S source, K kind, P period, QString time, QString title,
                       QString subtitle, QString person, QString initials, QColor colour,
                       bool unread) {
  ActivityViewItem e;
  e.id = std::move(id);
  e.source = source;
  e.kind = kind;
  e.period = period;
  e.time = std::move(time);
  e.title = std::move(title);
  e.subtitle = std::move(subtitle);
  e.person = std::move(person);
  e.initials = std::move(initials);
  e.colour = colour;
  e.unread = unread;
  return e;
}
}  // namespace

// Entries run from newest to oldest and by period: today, yesterday, this week. The controller
// does not sort, so this order is what visible() returns. Ids must differ, since selection and
// read marks are kept by id: of two entries with the same id, find() would reach only the first,
// and both would share their marks. The literals become QString as UTF-8, which matters for
// characters such as "→" and "€".
QList<ActivityViewItem> sampleActivity() {
  const QColor teal(0x0F, 0x76, 0x6E), amber(0xD9, 0x77, 0x06), blue(0x25, 0x63, 0xEB),
      violet(0x7C, 0x3A, 0xED), rose(0xC0, 0x4B, 0x8B), green(0x0E, 0x9F, 0x6E),
      slate(0x5B, 0x66, 0x75);
  QList<ActivityViewItem> all;

  auto c1 = entry("c1", S::call, K::missedCall, P::today, "11:06", "Missed call",
                  "Elena Popescu tried to reach you 4 times", "Elena Popescu", "EP", teal, true);
  // Written by hand to agree with the four missed calls below and with the subtitle; nothing
  // computes it from the list.
  c1.count = 4;
  // Each row gives type, video, time and duration. Times are display text that nothing here
  // parses, and calls that were not answered have an empty duration.
  c1.calls = {{T::missed, false, "Today 11:06", ""},
              {T::missed, false, "Today 11:05", ""},
              {T::missed, false, "Today 11:04", ""},
              {T::missed, false, "Today 11:01", ""},
              {T::outgoing, false, "Yesterday 17:42", "6 min"},
              {T::incoming, true, "Mon 10:15", "24 min"}};
  // The list takes a copy, so details have to be set before this step; later changes to the local
  // variable would not reach the list.
  all << c1;

  auto m1 =
      entry("m1", S::chat, K::mention, P::today, "10:41", "Andrei mentioned you",
            "@you can you check the numbers before the call?", "Andrei Ionescu", "AI", blue, true);
  m1.conversation = "Q4 planning";
  // Fields go by position: initials, colour, author, time, text, highlighted. The highlighted
  // message is the one the entry is about, and its text is the same as the subtitle.
  m1.thread = {{"MR", amber, "Maria Radu", "10:32",
                "The revenue sheet is up to date, the last two deals are in.", false},
               {"AI", blue, "Andrei Ionescu", "10:41",
                "@you can you check the numbers before the call?", true}};
  all << m1;

  auto c2 = entry("c2", S::call, K::missedVideo, P::today, "10:20", "Missed video call",
                  "Design review", "Mihai Stan", "MS", violet, true);
  // One missed video call and one answered voice call, so selectedEntry() reports 1 missed, while
  // the count field stays 0.
  c2.calls = {{T::missed, true, "Today 10:20", ""}, {T::incoming, false, "Tue 16:05", "3 min"}};
  all << c2;

  auto c3 = entry("c3", S::call, K::call, P::today, "09:40", "Call with Ioana Dobre",
                  "Incoming call · 12 min", "Ioana Dobre", "ID", rose, false);
  c3.calls = {{T::incoming, false, "Today 09:40", "12 min"},
              {T::outgoing, false, "Mon 14:22", "4 min"}};
  all << c3;

  auto i1 = entry("i1", S::calendar, K::invite, P::today, "09:12", "Invitation: Product sync",
                  "Thursday 14:00 – 15:00", "Cristina Matei", "CM", green, true);
  // With no change given, "hasChange" is false. The three actions come out as "calendar_accept",
  // "activity_tentative" and "calendar_decline".
  i1.record = ActivityRecordViewItem{
      "Thursday, 14:00 – 15:00",
      "Product sync",
      "A weekly look at what shipped, what is next and what blocks the team.",
      std::nullopt,
      {{"Organizer", "Cristina Matei"},
       {"Guests", "6 people"},
       {"Where", "Meeting room 2"},
       {"Calendar", "Work"}},
      {A::accept, A::tentative, A::decline}};
  all << i1;

  auto r1 = entry("r1", S::chat, K::reply, P::yesterday, "18:02", "Maria replied to you",
                  "Yes, I will send it tomorrow morning.", "Maria Radu", "MR", amber, false);
  r1.conversation = "Marketing";
  // The user's own message appears as author "You" and is not highlighted; the reply to it is.
  r1.thread = {{"YO", slate, "You", "17:40", "Can you send me the campaign brief?", false},
               {"MR", amber, "Maria Radu", "18:02", "Yes, I will send it tomorrow morning.", true}};
  all << r1;

  auto c4 = entry("c4", S::call, K::noAnswer, P::yesterday, "16:30", "No answer",
                  "Victor Enache did not pick up", "Victor Enache", "VE", slate, false);
  c4.calls = {{T::noAnswer, false, "Yesterday 16:30", ""}, {T::missed, true, "Today 10:20", ""}};
  all << c4;

  auto o1 = entry("o1", S::crm, K::stageChange, P::yesterday, "13:15",
                  "Northwind renewal moved to Negotiation", "Stage: New → Negotiation",
                  "Sales team", "ST", blue, true);
  // The change holds field, old value and new value apart, while the subtitle spells out the same
  // step as text. The two are not linked, so edit them together.
  o1.record =
      ActivityRecordViewItem{"OPP-1042",
                             "Northwind renewal",
                             "Yearly renewal of the Northwind licences with two more seats.",
                             ActivityChange{"Stage", "New", "Negotiation"},
                             {{"Amount", "€ 24,000"},
                              {"Owner", "Elena Popescu"},
                              {"Contact", "Tom Becker"},
                              {"Expected close", "30 Jan"}},
                             {A::openOpportunity, A::message}};
  all << o1;

  auto h1 =
      entry("h1", S::hrm, K::application, P::thisWeek, "Tue", "New application",
            "Alexandra Pop applied for Frontend developer", "Alexandra Pop", "AP", rose, true);
  // The adjacent literals in the description join into one string, which is why the first part
  // ends in a space. The reference is free text here, not a number as in "OPP-1042".
  h1.record = ActivityRecordViewItem{"Frontend developer · Engineering",
                                     "Alexandra Pop",
                                     "Five years with web applications, the last two leading a "
                                     "small team.",
                                     std::nullopt,
                                     {{"Stage", "Screening"},
                                      {"Source", "Referral"},
                                      {"Location", "Cluj-Napoca"},
                                      {"Applied", "Tue"}},
                                     {A::reviewApplication, A::scheduleInterview}};
  all << h1;

  auto t1 = entry("t1", S::tms, K::stageChange, P::thisWeek, "Mon", "Task moved to In review",
                  "Status: In progress → In review", "Mobile team", "MT", teal, false);
  // The change is named "Status" here and "Stage" in the CRM entries; the field name is plain
  // text, so no code depends on it.
  t1.record = ActivityRecordViewItem{
      "TASK-318 · Mobile app",
      "Offline mode for the inbox",
      "Messages written without a connection are sent once the device is back online.",
      ActivityChange{"Status", "In progress", "In review"},
      {{"Assignee", "Mihai Stan"}, {"Due", "Fri"}, {"Project", "Mobile app"}, {"Priority", "High"}},
      {A::openTask}};
  all << t1;

  auto o2 = entry("o2", S::crm, K::won, P::thisWeek, "Mon", "Contoso deal won",
                  "Stage: Negotiation → Won", "Sales team", "ST", green, false);
  // This entry came read, so it is outside the starting total of 6 until it is toggled.
  o2.record = ActivityRecordViewItem{"OPP-0987",
                                     "Contoso onboarding",
                                     "Onboarding package for the Contoso support team.",
                                     ActivityChange{"Stage", "Negotiation", "Won"},
                                     {{"Amount", "€ 12,500"},
                                      {"Owner", "Andrei Ionescu"},
                                      {"Contact", "Sara Lind"},
                                      {"Closed", "Mon"}},
                                     {A::openOpportunity}};
  all << o2;
  return all;
}

// Counts the flags the entries came with. For the built-in list the result is 6 even after the
// controller has marked everything read; ActivityController::unreadCount() is the one that
// respects marks.
int unreadEntries(const QList<ActivityViewItem>& entries) {
  // The pointer to member serves as the predicate, and the cast narrows the list's wider count
  // type to int.
  return int(std::ranges::count_if(entries, &ActivityViewItem::unread));
}
