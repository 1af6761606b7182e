/*
 * Loads the call history into two tabs and turns each call into the map a QML row reads.
 * refreshTab() replaces a tab's calls, loadMore() appends the page behind its cursor, and both
 * hand the new calls to lookUpConversations(), which fills a conversation cache shared by the
 * tabs. Rows are not stored but rebuilt from the calls and that cache on every read, so a
 * conversation that arrives late needs only a rowsChanged() to correct its title, photo and
 * avatar. CallsPageState ties the controller's registration to the life of the page.
 */
#include "conversation/pages/calls/calls_controller.h"

#include "call_domain/usecases/call_usecases.h"
#include "common/detached_task.h"
#include "common/time/clock.h"
#include "conversation/calls/calls_app_router.h"
#include "conversation/extensions/message_display.h"
#include "conversation/list/conversation_view_item.h"
#include "conversation/module/chat_lookups.h"
#include "conversation/router/conversation_app_router.h"
#include "conversation_domain/usecases/conversation_usecases.h"
#include "desktop/app_router.h"
#include "localization/cldr_date_format.h"

#include <QPointer>

// These names go into a row's "outcome" field, so renaming one changes what QML receives. The
// switch has no default, and the last return covers a value outside the enum.
QString callOutcomeName(CallOutcome outcome) {
  switch (outcome) {
    case CallOutcome::live:
      return QStringLiteral("live");
    case CallOutcome::outgoing:
      return QStringLiteral("outgoing");
    case CallOutcome::noAnswer:
      return QStringLiteral("noAnswer");
    case CallOutcome::incoming:
      return QStringLiteral("incoming");
    case CallOutcome::missed:
      return QStringLiteral("missed");
    case CallOutcome::declined:
      return QStringLiteral("declined");
  }
  return {};
}

CallsController::CallsController(QObject* parent) : BaseGetXController(parent) {}

void CallsController::onInit() {
  // Both loads are under way at the same time; each writes to its own tab, and requested_ keeps
  // them from loading the same conversation twice.
  detachLogged(refreshTab(All), "loading the call history");
  detachLogged(refreshTab(Missed), "loading the missed calls");
}

QString CallsController::memberId() const { return chatMemberId(); }

QCoro::Task<void> CallsController::refreshTab(int which) {
  // The controller can be destroyed while the request is waited for. The pointer then reads null,
  // and no member may be touched after the wait until it has been tested.
  QPointer<CallsController> self(this);
  // The tab keeps its old calls during a refresh and after a failed one, as they are replaced only
  // by a page that has arrived.
  tab(which).loading = true;
  emit rowsChanged();
  const auto getCalls = getUseCase<GetCallsUseCase>();
  const GetCallsUseCaseParams params{tab(which).missedOnly, std::nullopt};
  const Either<CallsPageEntity> page = co_await getCalls->call(params);
  if (!self || isClosed()) co_return;
  CallsTab& t = tab(which);
  t.loading = false;
  if (!page) {
    handleResponse(page.error());
    emit rowsChanged();
    co_return;
  }
  t.calls = page->calls.toList();
  t.nextCursor = page->nextCursor;
  // Runs before the signal, so conversations the list already holds are in the cache when the rows
  // are read again.
  lookUpConversations(page->calls.toList());
  emit rowsChanged();
}

QCoro::Task<bool> CallsController::loadMore(int which) {
  QPointer<CallsController> self(this);
  // A copy, to be compared with the tab's cursor once the answer is here. When two requests start
  // from the same cursor, the first answer moves the cursor on and the second no longer matches,
  // so its page is dropped.
  const std::optional<QString> cursor = tab(which).nextCursor;
  if (!cursor) co_return false;
  const auto getCalls = getUseCase<GetCallsUseCase>();
  const GetCallsUseCaseParams params{tab(which).missedOnly, cursor};
  const Either<CallsPageEntity> page = co_await getCalls->call(params);
  if (!self || isClosed()) co_return false;
  CallsTab& t = tab(which);
  t.moreFailed = !page;
  // A refresh since the request began replaced the cursor: this page belongs to the old list.
  if (page && t.nextCursor == cursor) {
    // Pages can overlap when the history grows between requests: a tab with a and b and a page
    // with b and c ends as a, b, c. Each appended id is added too, which covers a repeat within
    // the page.
    QSet<QString> held;
    for (const auto& c : t.calls) held.insert(c.id);
    for (const auto& c : page->calls)
      if (!held.contains(c.id)) {
        t.calls.append(c);
        held.insert(c.id);
      }
    t.nextCursor = page->nextCursor;
    lookUpConversations(page->calls.toList());
    emit rowsChanged();
  }
  co_return t.nextCursor.has_value();
}

void CallsController::lookUpConversations(const QList<CallEntity>& calls) {
  QHash<QString, ConversationEntity> listed;
  if (const auto& list = ChatListLookups::listed())
    for (const auto& c : list()) listed.insert(c.id, c);
  for (const auto& call : calls) {
    const QString& id = call.conversationId;
    if (id.isEmpty() || conversations_.contains(id) || requested_.contains(id)) continue;
    // Marked before the load starts, so ten calls of one conversation make one request. The mark
    // stays after a failed load, so this controller does not ask for that conversation again.
    requested_.insert(id);
    if (listed.contains(id)) {
      // No signal is sent from here, because both callers emit rowsChanged() right after this
      // method returns.
      conversations_.insert(id, listed.value(id));
      continue;
    }
    detachLogged(loadConversation(id), "loading a call's conversation");
  }
}

// The id is taken by value: the coroutine goes on after its caller has returned, when a reference
// into the page's calls could be dangling.
QCoro::Task<void> CallsController::loadConversation(QString conversationId) {
  QPointer<CallsController> self(this);
  const auto get = getUseCase<GetConversationUseCase>();
  const GetConversationUseCaseParams params{conversationId};
  const Either<ConversationEntity> loaded = co_await get->call(params);
  // A conversation that cannot be loaded keeps its rows on the people's names.
  if (!self || isClosed() || !loaded) co_return;
  conversations_.insert(conversationId, *loaded);
  emit rowsChanged();
}

std::optional<ConversationEntity> CallsController::conversationOf(const CallEntity& call) const {
  const auto it = conversations_.constFind(call.conversationId);
  if (it == conversations_.constEnd()) return std::nullopt;
  return *it;
}

// Falls back to the people when the conversation is unknown or has no title. If Ann started the
// call and Ann, the member and Bob took part, the result is "Ann, Bob": the starter comes first
// and is skipped among the participants.
QString CallsController::titleOf(const CallEntity& call) const {
  if (const auto conversation = conversationOf(call)) {
    QString title = chatDisplayTitle(*conversation);
    if (!title.isEmpty()) return title;
  }
  const QString me = memberId();
  const QString starter = call.startedBy ? call.startedBy->ssoId : QString();
  QStringList names;
  if (call.startedBy && starter != me) names << call.startedBy->name();
  for (const auto& p : call.participants)
    if (p.user.ssoId != me && p.user.ssoId != starter) names << p.user.name();
  // A person without a name would otherwise leave a stray comma in the joined text.
  names.removeAll(QString());
  return names.join(QStringLiteral(", "));
}

// A known conversation settles the photo, even when it has none. Only without one are the people
// asked, the starter first and then the participants in order, leaving out the member's own photo.
std::optional<QString> CallsController::photoOf(const CallEntity& call) const {
  // The row's photo: a direct chat's is its peer's, which the conversation itself does not carry.
  if (const auto conversation = conversationOf(call))
    return ConversationViewItem::fromEntity(*conversation).imageUrl;
  const QString me = memberId();
  if (call.startedBy && call.startedBy->photoUrl && call.startedBy->ssoId != me)
    return call.startedBy->photoUrl;
  for (const auto& p : call.participants)
    if (p.user.ssoId != me && p.user.photoUrl) return p.user.photoUrl;
  return std::nullopt;
}

CallOutcome CallsController::outcomeOf(const CallEntity& call) const {
  if (call.isLive()) return CallOutcome::live;
  // Any one sign is enough: a second spent in the call, or a state showing that the member joined
  // or left it.
  const bool tookPart = call.mySeconds >= 1 || call.myState == CallParticipantState::joined ||
                        call.myState == CallParticipantState::left;
  // A call without a starter counts as one the member received. There, a declined state is tested
  // before tookPart and wins over time spent in the call; with neither, the call is missed, even
  // if others answered it.
  const bool started = call.startedBy && call.startedBy->ssoId == memberId();
  if (!started) {
    if (call.myState == CallParticipantState::declined) return CallOutcome::declined;
    return tookPart ? CallOutcome::incoming : CallOutcome::missed;
  }
  // For the member's own call, an answer or the member's own part in it makes it outgoing. With no
  // answer, 0 seconds and a state other than joined or left, the call's status decides between
  // declined and noAnswer.
  if (!call.answeredAt && !tookPart)
    return call.status == CallStatus::declined ? CallOutcome::declined : CallOutcome::noAnswer;
  return CallOutcome::outgoing;
}

QString CallsController::durationPart(qint64 seconds) {
  if (seconds < 1) return {};
  return QStringLiteral(" · ") + MessageDisplay::callDuration(seconds);
}

QString CallsController::dateText(const std::optional<QDateTime>& createdAt) {
  if (!createdAt) return {};
  const QDateTime now = Clock::current().now();
  const QDate day = createdAt->date();
  if (day == now.date()) return formatDatePattern(*createdAt, QStringLiteral("HH:mm"));
  // Calendar years are compared, not elapsed time: on 2 January a call from 31 December shows with
  // its year.
  if (day.year() == now.date().year())
    return formatDatePattern(*createdAt, QStringLiteral("d MMM"));
  return formatDatePattern(*createdAt, QStringLiteral("d MMM yyyy"));
}

QVariantMap CallsController::rowOf(const CallEntity& call) const {
  const CallOutcome outcome = outcomeOf(call);
  const auto conversation = conversationOf(call);
  // Stays "person" while the conversation is unknown; the signal sent after its load lets the row
  // be built again with the right kind.
  QString avatar = QStringLiteral("person");
  if (conversation && conversation->kind == ConversationKind::group)
    avatar = QStringLiteral("group");
  if (conversation && conversation->kind == ConversationKind::channel)
    avatar = QStringLiteral("channel");
  QString textKey;
  QString extra;
  // Only outgoing and incoming rows carry a time, and that part is empty below one second. Video
  // changes the text of a missed call alone; other rows show it through the "video" field.
  switch (outcome) {
    case CallOutcome::live:
      textKey = QStringLiteral("call_in_progress");
      break;
    case CallOutcome::outgoing:
      textKey = QStringLiteral("call_history_outgoing");
      extra = durationPart(call.mySeconds);
      break;
    case CallOutcome::noAnswer:
      textKey = QStringLiteral("system_call_no_answer");
      break;
    case CallOutcome::incoming:
      textKey = QStringLiteral("call_history_incoming");
      extra = durationPart(call.mySeconds);
      break;
    case CallOutcome::missed:
      textKey = call.startedWithVideo ? QStringLiteral("system_video_call_missed")
                                      : QStringLiteral("system_call_missed");
      break;
    case CallOutcome::declined:
      textKey = QStringLiteral("system_call_declined");
      break;
  }
  return {{QStringLiteral("id"), call.id},
          {QStringLiteral("conversationId"), call.conversationId},
          {QStringLiteral("title"), titleOf(call)},
          {QStringLiteral("photo"), photoOf(call).value_or(QString())},
          {QStringLiteral("avatar"), avatar},
          {QStringLiteral("outcome"), callOutcomeName(outcome)},
          {QStringLiteral("textKey"), textKey},
          {QStringLiteral("durationPart"), extra},
          {QStringLiteral("video"), call.startedWithVideo},
          {QStringLiteral("date"), dateText(call.createdAt)}};
}

QVariantList CallsController::rowsOf(const CallsTab& t) const {
  QVariantList rows;
  rows.reserve(t.calls.size());
  for (const auto& call : t.calls) rows << rowOf(call);
  return rows;
}

void CallsController::refresh(int which) { detachLogged(refreshTab(which), "refreshing calls"); }

void CallsController::requestMore(int which) {
  // The lambda captures nothing and takes its state as parameters, which are copied into the
  // coroutine's frame. Captures would live in the lambda object, which is gone once requestMore()
  // returns while the load still runs.
  auto run = [](QPointer<CallsController> self, int which) -> QCoro::Task<void> {
    const bool more = co_await self->loadMore(which);
    if (self) emit self->loadMoreFinished(which, more, self->tab(which).moreFailed);
  };
  detachLogged(run(this, which), "loading more calls");
}

void CallsController::call(int which, int row) {
  const CallsTab& t = tab(which);
  // Rows are built in the order of the tab's calls, so the index leads straight back to the call.
  // An index from a list that has since become shorter is ignored.
  if (row < 0 || row >= t.calls.size()) return;
  const CallEntity& c = t.calls.at(row);
  CallsAppRouter::openCallPage(c.conversationId, titleOf(c), c.startedWithVideo);
}

void CallsController::openMessages(int which, int row) {
  const CallsTab& t = tab(which);
  if (row < 0 || row >= t.calls.size()) return;
  const QString id = t.calls.at(row).conversationId;
  if (id.isEmpty()) return;
  ConversationAppRouter::openMessagesPage(id);
}

// The controller exists from construction, so the constant property is never null for a binding,
// while its registration waits for componentComplete().
CallsPageState::CallsPageState(QObject* parent)
    : QObject(parent), controller_(std::make_shared<CallsController>()) {}

CallsPageState::~CallsPageState() {
  // An empty tag means the page never completed, so there is nothing to remove.
  if (!tag_.isEmpty()) ControllerRegistry::instance().remove<CallsController>(tag_);
}

void CallsPageState::componentComplete() {
  // The object's address in hex is unique among living pages, so two open call pages keep separate
  // controllers.
  tag_ = QStringLiteral("calls:") + QString::number(reinterpret_cast<quintptr>(this), 16);
  ControllerRegistry::instance().put<CallsController>(controller_, tag_);
}

void registerCallsPage() {
  AppRouter::registerPage(QStringLiteral("CallsPage"),
                          QStringLiteral("qrc:/Tarvo/Conversation/CallsPage.qml"));
}

#include "moc_calls_controller.cpp"  // NOLINT(bugprone-suspicious-include): moc output, compiled here
