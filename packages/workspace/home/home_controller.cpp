/*
 * Feeds the home tab: loads the meetings and the default agent through coroutines, and turns them
 * and the app-wide conversation state into rows for QML. Rows are not stored. The getters rebuild
 * them from the current clock, user and language, so a change needs just the matching signal to
 * make the page read again. Construction, a change of the member's applications and a pull to
 * refresh start both loads; coming back to the tab starts the meetings one. The row rules sit in
 * static functions that get their data, and `now` where time matters, as arguments.
 */
#include "workspace/home/home_controller.h"

#include "account/current_user_controller.h"
#include "account/main_app_router.h"
#include "agents_domain/usecases/agent_use_cases.h"
#include "common/detached_task.h"
#include "common/domain_resources/injector.h"
#include "common/parser.h"
#include "conversation_domain/unread/unread_summary.h"
#include "conversation_domain/usecases/conversation_usecases.h"
#include "desktop/app_router.h"
#include "localization/translations.h"
#include "workspace/launcher/app_launcher.h"
#include "workspace/main_home/main_included_controller.h"

#include <QLocale>
#include <QPointer>
#include <algorithm>

namespace {
// Each holds its use case for as long as its call runs.
QCoro::Task<Either<QList<MeetingEntity>>> fetchHomeMeetings(QDateTime from, QDateTime to) {
  if (!getIt().isRegistered<GetMeetingsUseCase>())
    co_return left(OtherFailure(QStringLiteral("no chat in this build")));
  auto useCase = getIt().get<GetMeetingsUseCase>();
  GetMeetingsUseCaseParams params;
  params.from = from;
  params.to = to;
  co_return co_await useCase->call(params);
}

QCoro::Task<Either<std::optional<DefaultAgentEntity>>> fetchHomeDefaultAgent() {
  if (!getIt().isRegistered<GetDefaultAgentUseCase>())
    co_return left(OtherFailure(QStringLiteral("no agents in this build")));
  auto useCase = getIt().get<GetDefaultAgentUseCase>();
  co_return co_await useCase->call();
}

QLocale appLocale() { return QLocale(Translations::instance().language()); }
}  // namespace

HomeController::Services HomeController::Services::defaults() {
  Services s;
  s.loadMeetings = &fetchHomeMeetings;
  s.loadDefaultAgent = &fetchHomeDefaultAgent;
  s.now = [] { return QDateTime::currentDateTime(); };
  return s;
}

// Hands out one shared, changeable set. A controller copies it when constructed, so a replacement
// put here reaches controllers made later and leaves existing ones as they are.
HomeController::Services& HomeController::Services::current() {
  static Services services = defaults();
  return services;
}

HomeController::HomeController(QObject* parent) : HomeController(Services::current(), parent) {}

HomeController::HomeController(Services services, QObject* parent)
    : QObject(parent), services_(std::move(services)) {
  clock_.setInterval(60'000);
  connect(&clock_, &QTimer::timeout, this, [this] {
    emit meetingsChanged();
    emit messagesChanged();
    emit dateLineChanged();
  });
  clock_.start();
  auto& user = currentUserController();
  connect(&user, &CurrentUserController::applicationsChanged, this, [this] {
    emit appsChanged();
    keepChat();
  });
  // The member's identity decides between the start and join buttons, so the meeting rows are read
  // again although no load is started here.
  connect(&user, &CurrentUserController::currentUserChanged, this, [this] {
    emit meetingsChanged();
    emit messagesChanged();
  });
  connect(&UnreadSummary::instance(), &UnreadSummary::changed, this,
          &HomeController::messagesChanged);
  // The kept list writes the feed on every change of its rows: a message, a read, a presence.
  connect(&TodayFeed::instance(), &TodayFeed::changed, this, &HomeController::messagesChanged);
  // Labels and dates are translated while the rows are built, so QML would keep the old language's
  // text without these signals.
  connect(&Translations::instance(), &Translations::tableChanged, this, [this] {
    emit meetingsChanged();
    emit messagesChanged();
    emit dateLineChanged();
  });
  keepChat();
}

// Writing the same value again does nothing, so a repeated write starts no second load. Leaving
// the tab just records the state; coming back also refreshes the meetings.
void HomeController::setHomeSelected(bool selected) {
  if (selected == homeSelected_) return;
  homeSelected_ = selected;
  emit homeSelectedChanged();
  if (selected) detachLogged(loadMeetings(), "the home page's meetings");
}

bool HomeController::hasChat() const { return currentUserController().hasChatApp(); }
bool HomeController::hasSquad() const { return currentUserController().hasSquadApp(); }

QString HomeController::mySsoId() const {
  const auto& user = currentUserController().currentUser();
  return user && user->ssoId ? *user->ssoId : QString();
}

QDateTime HomeController::now() const {
  return services_.now ? services_.now() : QDateTime::currentDateTime();
}

// Runs at construction and again whenever the applications change. Both loads are started even
// when the application they need is gone, because their first branch is what empties the old data.
void HomeController::keepChat() {
  // The latest-messages card reads the member's kept conversation list (it publishes its rows to
  // the today feed and ends with the member, not with this page); without chat there is none.
  if (auto& keep = MainIncludedController::conversationsList().keep; hasChat() && keep) keep();
  detachLogged(loadMeetings(), "the home page's meetings");
  detachLogged(loadDefaultAgent(), "the default agent");
}

void HomeController::refresh() {
  detachLogged(currentUserController().syncMyProfile(), "the member's profile");
  if (auto& reload = MainIncludedController::conversationsList().reload; hasChat() && reload)
    reload();
  detachLogged(loadMeetings(), "the home page's meetings");
  detachLogged(loadDefaultAgent(), "the default agent");
}

QCoro::Task<void> HomeController::loadMeetings() {
  if (!hasChat()) {
    if (!meetings_.isEmpty()) {
      meetings_.clear();
      emit meetingsChanged();
    }
    co_return;
  }
  // The coroutine can outlive the page, since nothing cancels it. After the await it touches
  // members through this pointer, which turns null when the controller is destroyed.
  QPointer<HomeController> self(this);
  const QDateTime from = now();
  // 259,200 seconds are three days of 24 hours: asked on Monday at 09:00 UTC, the range ends on
  // Thursday at 09:00 UTC.
  auto answer = co_await services_.loadMeetings(from, from.addSecs(259'200));
  // An answer for a member who has lost the chat meanwhile would bring back what that loss
  // emptied.
  if (!self || !self->hasChat()) co_return;
  if (!answer) co_return;  // the page keeps what it showed
  self->meetings_ = *answer;
  emit self->meetingsChanged();
}

QCoro::Task<void> HomeController::loadDefaultAgent() {
  if (!hasSquad()) {
    if (defaultAgent_) {
      defaultAgent_.reset();
      emit defaultAgentChanged();
    }
    co_return;
  }
  QPointer<HomeController> self(this);
  auto answer = co_await services_.loadDefaultAgent();
  // A failure keeps the earlier agent, while a successful answer holding no agent is stored below
  // and turns hasDefaultAgent() false.
  if (!self || !self->hasSquad() || !answer) co_return;
  self->defaultAgent_ = *answer;
  emit self->defaultAgentChanged();
}

// ---- Rows ----

QList<UpcomingMeeting> HomeController::upcoming(const QList<MeetingEntity>& meetings,
                                                const QDateTime& now) {
  QList<UpcomingMeeting> entries;
  for (const MeetingEntity& meeting : meetings) {
    // Takes the first occurrence, in the order times() gives, that has not ended, so a meeting
    // yields at most one entry. With a daily meeting from 09:00 to 09:30, today's is taken at
    // 09:20 and tomorrow's from 09:30 on, because an end equal to now counts as over.
    for (const MeetingOccurrenceEntity& occurrence : meeting.times()) {
      if (occurrence.endsAt > now) {
        entries.append({meeting, occurrence.startsAt});
        break;
      }
    }
  }
  // Stable, so meetings that start together keep the order in which they were fetched and do not
  // swap places between redraws.
  std::stable_sort(entries.begin(), entries.end(),
                   [](const auto& a, const auto& b) { return a.start < b.start; });
  return entries;
}

// Negative for a start on an earlier day. From Monday 23:50 to Tuesday 00:10 the result is 1,
// though just twenty minutes pass.
qint64 HomeController::dayOffset(const QDateTime& start, const QDateTime& now) {
  // Calendar days, not 24-hour spans: the night a clock moves lasts 23 or 25 hours.
  return now.toLocalTime().date().daysTo(start.toLocalTime().date());
}

QVariantMap HomeController::meetingRow(const UpcomingMeeting& entry, const QDateTime& now,
                                       const QString& mySsoId) {
  const MeetingEntity& meeting = entry.meeting;
  const QDateTime start = entry.start.toLocalTime();
  const QDateTime end = start.addSecs(meeting.durationMinutes * 60);
  const bool running = start <= now;
  const qint64 offset = dayOffset(start, now);
  QString label;
  // Running is tested first, so a meeting that began yesterday before midnight still reads as now,
  // although its offset is -1.
  if (running)
    label = ::tr(QStringLiteral("home_meeting_now"));
  else if (offset == 0)
    label = ::tr(QStringLiteral("today"));
  else if (offset == 1)
    label = ::tr(QStringLiteral("tomorrow"));
  else
    label = appLocale().toString(start.date(), QStringLiteral("ddd d"));
  const QString hhmm = QStringLiteral("HH:mm");
  QString detail = start.toString(hhmm) + QStringLiteral(" – ") + end.toString(hhmm);
  if (const qsizetype guests = meeting.guestInvitations().size(); guests > 0)
    detail +=
        QStringLiteral(" · ") + ::tr(QStringLiteral("calendar_guests"), {QString::number(guests)});
  QString button;
  const QString conversationId = meeting.conversationId.value_or(QString());
  // The button appears once less than ten minutes remain before the start and stays while the row
  // is shown. For a 10:00 meeting it is missing at 09:50:00 exactly and there a second later.
  // Without a conversation there is nothing to call, so there is no button.
  if (start.addSecs(-600) < now && !conversationId.isEmpty()) {
    const bool mine =
        meeting.createdBy && !mySsoId.isEmpty() && meeting.createdBy->ssoId == mySsoId;
    button = mine ? QStringLiteral("home_start") : QStringLiteral("home_join");
  }
  return {{QStringLiteral("id"), meeting.id},
          {QStringLiteral("title"), meeting.title},
          {QStringLiteral("dayLabel"), label.toUpper()},
          {QStringLiteral("tone"), running       ? QStringLiteral("now")
                                   : offset == 0 ? QStringLiteral("today")
                                                 : QStringLiteral("later")},
          {QStringLiteral("time"), start.toString(hhmm)},
          {QStringLiteral("detail"), detail},
          {QStringLiteral("button"), button},
          {QStringLiteral("conversationId"), conversationId}};
}

int HomeController::upcomingCount() const { return int(upcoming(meetings_, now()).size()); }

QVariantList HomeController::meetingRows() const {
  // One reading of the clock serves the filter and the rows, so a meeting cannot pass as upcoming
  // at one instant and be labelled for another.
  const QDateTime at = now();
  const QString me = mySsoId();
  QVariantList rows;
  for (const UpcomingMeeting& entry : upcoming(meetings_, at).mid(0, 4))
    rows << meetingRow(entry, at, me);
  return rows;
}

// NOLINTNEXTLINE(performance-unnecessary-value-param): sorted in place.
QList<TodayConversation> HomeController::latest(QList<TodayConversation> conversations) {
  sortNewestFirst(conversations);
  return conversations.mid(0, 3);
}

QVariantMap HomeController::messageRow(const TodayConversation& c, const QDateTime& now) {
  const bool unread = c.unread != 0;
  QString line;
  if (c.hasLastMessage) {
    if (!c.sender.isEmpty()) line = c.sender + QStringLiteral(": ");
    line += c.preview;
  } else {
    line = ::tr(QStringLiteral("no_messages"));
  }
  const QDateTime time = c.lastActivity();
  // A kind other than group or channel falls back to person, so the page has just three cases to
  // draw.
  QString kind = QStringLiteral("person");
  if (c.kind == QLatin1String("group") || c.kind == QLatin1String("channel")) kind = c.kind;
  return {{QStringLiteral("id"), c.id},
          {QStringLiteral("title"), c.title},
          {QStringLiteral("kind"), kind},
          {QStringLiteral("photoUrl"), c.photoUrl},
          {QStringLiteral("unread"), unread},
          {QStringLiteral("unreadCount"), countText(std::min(c.unread, 100))},
          {QStringLiteral("muted"), c.muted},
          {QStringLiteral("time"),
           time.isValid() ? ::tr(formatRelativeTime(time.toLocalTime(), now)) : QString()},
          {QStringLiteral("line"), line},
          {QStringLiteral("presence"), c.presence}};
}

QVariantList HomeController::messageRows() const {
  QVariantList rows;
  const auto& listed = TodayFeed::instance().conversations();
  // A feed that has no list yet and a member without chat both give no rows; the chat check also
  // hides rows the feed may still hold.
  if (!hasChat() || !listed) return rows;
  const QDateTime at = now();
  for (const TodayConversation& c : latest(*listed)) rows << messageRow(c, at);
  return rows;
}

int HomeController::unreadCount() const { return UnreadSummary::instance().conversations(); }

QString HomeController::dateLine() const {
  return appLocale().toString(now().date(), QStringLiteral("dddd, d MMMM"));
}

// An allow list: a type not named here, including one added later, stays off the home page until
// it gets a case.
QList<AppViewItem> HomeController::homeApps(const QList<AppViewItem>& items) {
  QList<AppViewItem> shown;
  for (const AppViewItem& item : items) {
    switch (item.type) {
      case IncludedAppType::crm:
      case IncludedAppType::ai:
      case IncludedAppType::networking:
      case IncludedAppType::chat:
        shown << item;
        break;
      default:
        break;
    }
  }
  return shown;
}

QString HomeController::countText(int count) {
  return count >= 100 ? QStringLiteral("99+") : QString::number(count);
}

QVariantList HomeController::mainApps(const QVariantList& launcherItems) const {
  QVariantList shown;
  for (const QVariant& item : launcherItems) {
    const auto type = IncludedAppType(item.toMap().value(QStringLiteral("type")).toInt());
    // homeApps() looks at nothing but the type, so a tile with just that filled in is enough to
    // apply the same rule to QML's maps.
    AppViewItem probe;
    probe.type = type;
    if (!homeApps({probe}).isEmpty()) shown << item;
  }
  return shown;
}

void HomeController::startCall(const QString& conversationId, const QString& title) {
  MainAppRouter::openCallPage(conversationId, title, true);
}

void HomeController::openConversation(const QString& conversationId) {
  MainAppRouter::openMessagesPage(conversationId);
}

void HomeController::openNotifications() { MainAppRouter::openNotificationsPage(); }

void HomeController::openSettings() { MainAppRouter::openSuperSettingsPage(); }

void HomeController::openApps(const QJSValue& onOpenAgents, const QJSValue& onOpenChat) {
  // Undefined or null becomes an empty function, so the router gets no action rather than one that
  // does nothing. Otherwise the lambda keeps its own copy of the script value, because it may run
  // after this call has returned.
  auto wrap = [](const QJSValue& action) -> std::function<void()> {
    if (action.isUndefined() || action.isNull()) return {};
    return [action] { runPageAction(action); };
  };
  MainAppRouter::openAppsPage(wrap(onOpenAgents), wrap(onOpenChat));
}

void HomeController::showComingSoon() { AppRouter::showSnackBar(QStringLiteral("coming_soon")); }

#include "moc_home_controller.cpp"  // NOLINT(bugprone-suspicious-include): moc output, compiled here
