// The meeting rows of a conversation on the messages page over TLS: an invitation card answered at
// once and taken back when the service refuses; the "see" link of a scheduled meeting loading the
// meeting once however often it is tapped; the notes card; and a poll published while the chat
// is open sitting where a poll loaded with the chat sits.
#include "app_shell/tests/messages_page_view_fixture.h"
#include "conversation/components/meeting_calendar_entries.h"
#include "conversation/components/message_components.h"
#include "conversation_data/remote/conversation_api_service.h"
#include "desktop/navigator.h"
#include "support/pull_gesture.h"

#include <QQuickItem>
#include <QSignalSpy>
#include <QTest>

namespace {

class MeetingRows : public MessagesPageView {
protected:
  void SetUp() override {
    MessagesPageView::SetUp();
    meetings =
        std::make_shared<MeetingRepositoryImpl>(std::make_shared<MeetingApiService>(chatClient));
    if (!getIt().isRegistered<RsvpMeetingUseCase>()) {
      getIt().registerFactory<RsvpMeetingUseCase>(
          [] { return std::make_shared<RsvpMeetingUseCase>(meetings); });
      getIt().registerFactory<GetMeetingUseCase>(
          [] { return std::make_shared<GetMeetingUseCase>(meetings); });
      getIt().registerFactory<EnterMeetingUseCase>(
          [] { return std::make_shared<EnterMeetingUseCase>(meetings); });
    }
    MeetingActions::setCurrent(std::nullopt);
    sheetWindow.resize(1100, 800);
    DesktopWindows::instance().setMainWindow(&sheetWindow);
    QObject::connect(DesktopWindows::instance().mainNavigator(), &Navigator::sheetRequested, &guard,
                     [this](const QString&, const QString& url, const QVariantMap&, bool, bool,
                            const QColor&, qreal) { sheets << url; });
  }
  void TearDown() override {
    Navigator* navigator = DesktopWindows::instance().mainNavigator();
    while (navigator && !navigator->routes().isEmpty()) navigator->pop();
    DesktopWindows::instance().setMainWindow(nullptr);
    MeetingActions::setCurrent(std::nullopt);
    MessagesPageView::TearDown();
    meetings.reset();
  }

  static Json invitation(const char* id, const Json& user, const char* response) {
    return Json{{"id", id}, {"user", user}, {"response", response}};
  }
  // A meeting tomorrow that "me" is invited to (not answered yet), with Bob going and Cleo not
  // answered either.
  static Json meeting() {
    const QDateTime start = QDateTime::currentDateTimeUtc().addDays(1);
    return Json{
        {"id", "mt9"},
        {"title", "Quarterly planning"},
        {"code", "abc-defg"},
        {"conversation_id", "c1"},
        {"starts_at", toStd(start.toString(Qt::ISODateWithMs))},
        {"duration_minutes", 60},
        {"created_by", Json{{"sso_id", "boss"}, {"display_name", "Boss"}}},
        {"invitations",
         Json::array(
             {invitation("i0", Json{{"sso_id", "boss"}, {"display_name", "Boss"}}, "accepted"),
              invitation("i1", bob, "accepted"),
              invitation("i2", Json{{"sso_id", "cleo"}, {"display_name", "Cleo"}}, "none"),
              invitation("i3", me, "none")})}};
  }
  void addScheduled(const Json& event, const std::optional<Json>& carried = std::nullopt) {
    Json message{{"sender", bob},
                 {"kind", "system"},
                 {"body", "meeting_scheduled"},
                 {"system_event", event},
                 {"created_at", "2025-03-05T09:40:00.000Z"}};
    if (carried) message["meeting"] = *carried;
    chat->addMessage(chatId, message);
  }
  void openDesktop(int rows) {
    openPage({{"conversationId", chatId}, {"desktop", true}}, {1100, 720});
    ASSERT_TRUE(waitUntil([&] { return controller()->chatController()->count() == rows; }, 20000));
    view->settle();
  }

  static inline std::shared_ptr<MeetingRepositoryImpl> meetings;
  QQuickWindow sheetWindow;
  QObject guard;
  QStringList sheets;
};

TEST_F(MeetingRows, AnInvitationAnswerShowsAtOnceAndGoesBackWhenRefused) {
  seed(1);
  chat->meetings << meeting();
  addScheduled(Json{{"type", "meeting_scheduled"}, {"meeting_id", "mt9"}}, meeting());
  chat->holdIf = [](const RecordedRequest& r) { return r.path.endsWith("/rsvp/"); };
  openDesktop(2);
  ASSERT_TRUE(waitUntil([&] { return view->item("meetingInvitationCard") != nullptr; }));
  EXPECT_EQ(view->text("invitationTitle"), "Quarterly planning");
  EXPECT_EQ(view->text("invitationAnswers"), "1 going · 2 no answer");
  view->snapshot("meeting-invitation-card");

  ASSERT_TRUE(view->click("rsvp_calendar_rsvp_going"));
  // Shown before the service answers.
  EXPECT_EQ(view->text("invitationAnswers"), "2 going · 1 no answer");
  EXPECT_TRUE(view->property("rsvp_calendar_rsvp_going", "chosen").toBool());
  ASSERT_TRUE(waitUntil([&] { return chat->heldCount() == 1; }));
  // One answer at a time: a tap while sending does nothing.
  ASSERT_TRUE(view->click("rsvp_calendar_rsvp_maybe"));
  chat->releaseHeld();
  ASSERT_TRUE(waitUntil([&] {
    const auto message = controller()->findMessage(
        QString::fromStdString(chat->messages.value(chatId).last()["id"].get<std::string>()));
    return message && message->meeting &&
           message->meeting->invitationOf("me")->response == "accepted";
  }));
  const auto posts = chat->requestsTo("POST", "/api/meetings/mt9/rsvp/");
  ASSERT_EQ(posts.size(), 1);
  EXPECT_EQ(posts.first().json()["response"], "accepted");
  view->settle();
  view->snapshot("meeting-invitation-card-going");

  chat->holdIf = {};
  chat->override("POST", QRegularExpression("^/api/meetings/mt9/rsvp/$"),
                 [](const RecordedRequest&) { return StubResponse::text("down", 500); });
  ASSERT_TRUE(view->click("rsvp_calendar_rsvp_not_going"));
  ASSERT_TRUE(waitUntil([&] { return snackBars.contains(::tr("calendar_rsvp_failed")); }));
  view->settle();
  EXPECT_TRUE(view->property("rsvp_calendar_rsvp_going", "chosen").toBool());
  EXPECT_FALSE(view->property("rsvp_calendar_rsvp_not_going", "chosen").toBool());
  EXPECT_EQ(view->text("invitationAnswers"), "2 going · 1 no answer");
}

TEST_F(MeetingRows, TwoQuickTapsOnSeeLoadTheMeetingOnceAndOpenItsSheet) {
  chat->meetings << meeting();
  addScheduled(Json{{"type", "meeting_scheduled"}, {"meeting_id", "mt9"}});
  addScheduled(Json{{"type", "meeting_scheduled"}, {"meeting_id", "gone"}});
  chat->holdIf = [](const RecordedRequest& r) { return r.path == "/api/meetings/mt9/"; };
  openDesktop(2);
  ASSERT_TRUE(waitUntil([&] { return view->item("systemMeetingSee") != nullptr; }));
  view->snapshot("meeting-scheduled-see");
  QList<QQuickItem*> links;
  const std::function<void(QQuickItem*)> collect = [&](QQuickItem* item) {
    if (item->objectName() == "systemMeetingSee") links << item;
    for (QQuickItem* child : item->childItems()) collect(child);
  };
  collect(view->window()->contentItem());
  ASSERT_EQ(links.size(), 2);
  QQuickItem* first = nullptr;
  QQuickItem* missing = nullptr;
  for (QQuickItem* link : links)
    (link->property("meetingId").toString() == "mt9" ? first : missing) = link;
  ASSERT_TRUE(first && missing);
  QMetaObject::invokeMethod(first, "press");
  QMetaObject::invokeMethod(first, "press");
  ASSERT_TRUE(waitUntil([&] { return chat->heldCount() == 1; }));
  EXPECT_TRUE(first->property("loading").toBool());
  view->settle();
  view->snapshot("meeting-scheduled-see-loading");
  chat->releaseHeld();
  ASSERT_TRUE(waitUntil([&] { return sheets.size() == 1; }));
  EXPECT_EQ(sheets.first(), "qrc:/Tarvo/CalendarKit/MobileEventSheet.qml");
  EXPECT_EQ(chat->requestsTo("GET", "/api/meetings/mt9/").size(), 1);
  EXPECT_FALSE(first->property("loading").toBool());

  // A meeting the service no longer has: an error and no sheet.
  chat->holdIf = {};
  QMetaObject::invokeMethod(missing, "press");
  ASSERT_TRUE(waitUntil([&] { return snackBars.contains(::tr("meeting_join_failed")); }));
  EXPECT_EQ(sheets.size(), 1);
}

// A system line is the service's words: a name with markup in it shows literally, beside the
// "See" link of a scheduled meeting as on a plain line.
TEST_F(MeetingRows, AMembersNameInASystemLineShowsLiterally) {
  const QString name = "<b>Eve</b> & <font color=\"red\">co</font>";
  const Json eve{{"sso_id", "eve"}, {"display_name", toStd(name)}, {"first_name", "Eve"}};
  for (const char* type : {"member_joined", "meeting_scheduled"}) {
    Json event{{"type", type}};
    if (std::string(type) == "meeting_scheduled") event["meeting_id"] = "mt9";
    chat->addMessage(chatId, Json{{"sender", eve},
                                  {"kind", "system"},
                                  {"body", type},
                                  {"system_event", event},
                                  {"created_at", "2025-03-05T09:40:00.000Z"}});
  }
  openDesktop(2);
  ASSERT_TRUE(waitUntil([&] { return view->item("systemMeetingSee") != nullptr; }));
  view->settle();
  QStringList lines;
  const std::function<void(QQuickItem*)> collect = [&](QQuickItem* item) {
    if (item->objectName() == "systemText" && item->isVisible()) {
      EXPECT_EQ(item->property("textFormat").toInt(), Qt::PlainText);
      lines << item->property("text").toString();
    }
    for (QQuickItem* child : item->childItems()) collect(child);
  };
  collect(view->window()->contentItem());
  QStringList expected{::tr("system_meeting_scheduled", {name}),
                       ::tr("system_member_joined", {name})};
  lines.sort();
  expected.sort();
  EXPECT_EQ(lines, expected);
  EXPECT_EQ(view->text("systemMeetingSeeText"), ::tr("system_meeting_see"));
  view->snapshot("system-lines-markup-name");
}

TEST_F(MeetingRows, TheNotesCardExpandsToItsSections) {
  chat->addMessage(
      chatId,
      Json{{"sender", bob},
           {"kind", "notes"},
           {"body", "Notes"},
           {"created_at", "2025-03-05T09:40:00.000Z"},
           {"meeting_notes",
            Json{{"status", "ready"},
                 {"duration_seconds", 2705},
                 {"people", 3},
                 {"summary",
                  Json{{"title", "Design review"},
                       {"overview", "We went through the new onboarding and agreed on the order."},
                       {"decisions", Json::array({"Ship the <b>new</b> onboarding & <i>more</i>"})},
                       {"action_items", Json::array({Json{{"text", "Write the release note"},
                                                          {"owner_name", "Ana"},
                                                          {"due", "Friday"}}})},
                       {"topics", Json::array({Json{{"title", "Onboarding"},
                                                    {"start_ms", 90000},
                                                    {"summary", "Order of the steps"}}})}}}}}});
  openDesktop(1);
  ASSERT_TRUE(waitUntil([&] { return view->item("meetingNotesCard") != nullptr; }));
  EXPECT_EQ(view->text("notesTitle"), "Design review");
  EXPECT_EQ(view->text("notesMeta"), "45:05 · 3 people");
  EXPECT_EQ(view->item("notesBullet"), nullptr);
  ASSERT_TRUE(view->click("notesToggle"));
  view->settle();
  ASSERT_NE(view->item("notesBullet"), nullptr);
  // The notes' texts come from the service: shown as they are, never read as markup.
  EXPECT_EQ(view->text("notesBullet"), "Ship the <b>new</b> onboarding & <i>more</i>");
  EXPECT_EQ(view->text("notesTopicStart").trimmed(), "1:30");
  EXPECT_EQ(view->text("notesTopic"), "Onboarding");
  view->snapshot("meeting-notes-card-expanded");
}

// A card the member opened is still open when its row is scrolled away and drawn again, and a
// card drawn meanwhile in the same recycled drawing is not: the list's model keeps the fold.
TEST_F(MeetingRows, AnOpenedNotesCardStaysOpenWhenItsRowIsDrawnAgain) {
  const auto line = [&](int i, const char* hour) {
    chat->addMessage(
        chatId,
        Json{{"sender", bob},
             {"body", "Line " + std::to_string(i)},
             {"created_at", "2025-03-05T" + std::string(hour) + ":" +
                                QStringLiteral("%1").arg(i, 2, 10, QChar('0')).toStdString() +
                                ":00.000Z"}});
  };
  const auto notesAt = [&](const char* time, const char* title) {
    return chat->addMessage(
        chatId, Json{{"sender", bob},
                     {"kind", "notes"},
                     {"body", "Notes"},
                     {"created_at", std::string("2025-03-05T") + time + ":00.000Z"},
                     {"meeting_notes",
                      Json{{"status", "ready"},
                           {"duration_seconds", 60},
                           {"people", 2},
                           {"summary", Json{{"title", title},
                                            {"overview", "Short."},
                                            {"decisions", Json::array({"Keep it short"})}}}}}});
  };
  // Rows around the cards, so that each can be brought to the middle of the list.
  for (int i = 0; i < 8; ++i) line(i, "08");
  const QString first = QString::fromStdString(notesAt("09:00", "Stand-up")["id"]);
  for (int i = 0; i < 30; ++i) line(i, "10");
  const QString second = QString::fromStdString(notesAt("11:00", "Retro")["id"]);
  for (int i = 0; i < 6; ++i) line(i, "12");
  openDesktop(46);
  ChatRowModel* rows = controller()->chatController();
  // The card drawn for a row now (a recycled drawing may sit hidden in the list's pool).
  const auto cardOf = [&](const QString& rowId) -> QQuickItem* {
    for (QQuickItem* card : view->shownItems())
      if (card->objectName() == QLatin1String("meetingNotesCard") &&
          card->property("rowId").toString() == rowId)
        return card;
    return nullptr;
  };
  ASSERT_TRUE(rows->scrollToId(first));
  ASSERT_TRUE(waitUntil([&] { return cardOf(first) != nullptr; }));
  view->settle();
  ASSERT_TRUE(view->click(cardOf(first)->findChild<QQuickItem*>("notesToggle")));
  view->settle();
  ASSERT_TRUE(cardOf(first)->property("expanded").toBool());
  ASSERT_TRUE(rows->scrollToId(second));
  ASSERT_TRUE(waitUntil([&] { return cardOf(second) != nullptr; }));
  view->settle();
  EXPECT_FALSE(cardOf(second)->property("expanded").toBool()) << "another card starts folded";
  ASSERT_TRUE(rows->scrollToId(first));
  ASSERT_TRUE(waitUntil([&] { return cardOf(first) != nullptr; }));
  view->settle();
  EXPECT_TRUE(cardOf(first)->property("expanded").toBool()) << "drawn again, still open";
}

// Waits for `item` to come to rest once the chat's list has laid its rows out again, as it does
// when no row has moved for a moment.
bool atRestAfterRelayout(QmlView& view, QQuickItem* item) {
  QObject* relayout = view.find("rowsRest");
  if (!relayout || !item) return false;
  QSignalSpy laidOut(relayout, SIGNAL(triggered()));
  return waitUntil([&] { return laidOut.count() > 0; }, 10000) && waitUntilAtRest(view, item);
}

// Where a row's bottom sits above the list's bottom edge.
qreal gapBelow(QQuickItem* item, QQuickItem* list) {
  const QPointF bottom = item->mapToItem(list, QPointF(0, item->height()));
  return list->height() - bottom.y();
}

TEST_F(MeetingRows, APollPublishedWhileTheChatIsOpenSitsWhereALoadedPollSits) {
  seed(1);
  openDesktop(1);
  QQuickItem* list = view->item("messagesChat");
  ASSERT_NE(list, nullptr);
  ChatComponents components;
  EXPECT_TRUE(runTask(controller()->createPollFrom(
      components.pollInput("Lunch?", {"Pizza", "Sushi"}, false, false, false, "week"))));
  ASSERT_TRUE(waitUntil([&] { return view->item("pollCard") != nullptr; }));
  ASSERT_TRUE(waitUntil([&] {
    const auto rows = controller()->chatController()->rows();
    return rows.size() == 2 && rows.last().status != ChatRowStatus::sending;
  }));
  // The new row has faded in and the older rows have moved up.
  const QString pollRow = "row_" + controller()->chatController()->rows().last().id;
  ASSERT_TRUE(waitUntil([&] {
    QQuickItem* row = view->item(pollRow);
    return row && row->opacity() == 1.0 && view->text("pollQuestion") == "Lunch?";
  }));
  // The older rows have moved up and the poll card has come to rest.
  ASSERT_TRUE(atRestAfterRelayout(*view, view->item("pollCard")));
  view->snapshot("poll-published-while-open");
  const qreal published = gapBelow(view->item("pollCard"), list);

  // The same chat opened afresh shows the stored poll.
  view.reset();
  openDesktop(2);
  ASSERT_TRUE(waitUntil([&] { return view->item("pollCard") != nullptr; }));
  ASSERT_TRUE(atRestAfterRelayout(*view, view->item("pollCard")));
  view->snapshot("poll-loaded-with-the-chat");
  const qreal loaded = gapBelow(view->item("pollCard"), view->item("messagesChat"));
  EXPECT_NEAR(published, loaded, 1.0);

  // Laying the rows out again moves nothing that is in its place, so it starts no further wait:
  // a list at rest is not laid out again and again.
  QObject* rest = view->find("rowsRest");
  ASSERT_NE(rest, nullptr);
  ASSERT_TRUE(waitUntil([&] { return !rest->property("running").toBool(); }));
  ASSERT_TRUE(QMetaObject::invokeMethod(view->item("messagesChat"), "relayoutRows"));
  EXPECT_FALSE(rest->property("running").toBool());
}

}  // namespace
