// The message components against the conversation view end to end over TLS: polls published,
// voted (at once, reverted on a refusal), voted by another member live and closed; a message
// forwarded to three chats in pick order; pins walked newest first; the readers of a message
// following a live read mark; the forward and the copy of media speaking only while their page is
// open.
#include "app_shell/tests/conversation_view_fixture.h"
#include "app_shell/tests/message_menu_values.h"
#include "app_shell/tests/route_catcher.h"

#include "common/tls_defaults.h"
#include "conversation/components/message_components.h"
#include "conversation/router/route_action.h"
#include "localization/translations.h"

#include <QBuffer>
#include <QClipboard>
#include <QGuiApplication>
#include <QImage>
#include <QRegularExpression>
#include <QScopeGuard>

#include "support/stub_http_server.h"

namespace {

class Components : public ConversationViewFixture {
protected:
  void SetUp() override {
    ConversationViewFixture::SetUp();
    // The operations only these components use, over the running fixture.
    if (!getIt().isRegistered<ForwardMessageUseCase>()) {
      getIt().registerFactory<ForwardMessageUseCase>(
          [] { return std::make_shared<ForwardMessageUseCase>(currentRepository()); });
      getIt().registerFactory<ClosePollUseCase>(
          [] { return std::make_shared<ClosePollUseCase>(currentRepository()); });
    }
  }

  QString addPoll(const Json& sender, bool multiple = false) {
    const Json stored = chat->addMessage(
        chatId,
        Json{{"sender", sender},
             {"kind", "poll"},
             {"body", "Lunch?"},
             {"created_at", "2025-03-05T09:00:00.000Z"},
             {"poll",
              Json{{"question", "Lunch?"},
                   {"multiple", multiple},
                   {"options", Json::array({Json{{"id", 1}, {"text", "Pizza"}, {"votes", 0}},
                                            Json{{"id", 2}, {"text", "Sushi"}, {"votes", 0}}})},
                   {"total_voters", 0},
                   {"my_votes", Json::array()}}}});
    return QString::fromStdString(stored["id"].get<std::string>());
  }
  static std::optional<PollEntity> pollIn(const MessagesController& c, const QString& id) {
    const auto message = c.findMessage(id);
    return message ? message->poll : std::nullopt;
  }
  static QList<qint64> votes(const PollEntity& poll) {
    QList<qint64> out;
    for (const auto& o : poll.options) out << o.votes;
    return out;
  }
};

TEST_F(Components, APollIsPublishedWithTrimmedOptionsAndClosesAWeekLaterInUtc) {
  auto view = openView();
  ASSERT_TRUE(loaded(view, 0));
  ChatComponents components;
  const QVariantMap input =
      components.pollInput(" Lunch? ", {"  Pizza ", "", "Sushi"}, true, true, true, "week");
  const QDateTime closesAt = input.value("closesAt").toDateTime();
  EXPECT_TRUE(runTask(view->createPollFrom(input)));
  const RecordedRequest* post = chat->last("POST", "/api/conversations/c1/messages/");
  ASSERT_TRUE(post);
  const Json body = post->json();
  EXPECT_EQ(body["kind"], "poll");
  EXPECT_EQ(body["body"], "Lunch?");
  EXPECT_TRUE(QRegularExpression("^[0-9a-f-]{36}$")
                  .match(QString::fromStdString(body["client_msg_id"].get<std::string>()))
                  .hasMatch());
  EXPECT_EQ(body["poll"]["options"], Json::parse(R"([{"text":"Pizza"},{"text":"Sushi"}])"));
  EXPECT_EQ(body["poll"]["anonymous"], true);
  EXPECT_EQ(body["poll"]["multiple"], true);
  const QDateTime sent = QDateTime::fromString(
      QString::fromStdString(body["poll"]["closes_at"].get<std::string>()), Qt::ISODateWithMs);
  EXPECT_EQ(sent.timeSpec(), Qt::UTC);
  EXPECT_EQ(sent.toMSecsSinceEpoch() / 1000, closesAt.toMSecsSinceEpoch() / 1000);
  // The poll row is in the list as a card.
  ASSERT_EQ(view->chatController()->count(), 1);
  EXPECT_TRUE(PollCard::pollOf(view->chatController()->rows().first().metadata));

  // Closing switched off: no closing time at all.
  EXPECT_TRUE(runTask(view->createPollFrom(
      components.pollInput("Dinner?", {"a", "b"}, false, false, false, "week"))));
  const Json second = chat->last("POST", "/api/conversations/c1/messages/")->json();
  EXPECT_FALSE(second["poll"].contains("closes_at"));
  EXPECT_EQ(view->chatController()->count(), 2);
}

TEST_F(Components, AFailedPublishShowsTheFailureAndGivesFalse) {
  auto view = openView();
  ASSERT_TRUE(loaded(view, 0));
  chat->override("POST", QRegularExpression("/api/conversations/c1/messages/"),
                 [](const RecordedRequest&) {
                   return StubResponse::json(Json{{"detail", "no"}}, 500);
                 });
  ChatComponents components;
  EXPECT_FALSE(runTask(view->createPollFrom(
      components.pollInput("Lunch?", {"a", "b"}, false, false, false, "day"))));
  EXPECT_EQ(snackBars.size(), 1);
  EXPECT_EQ(view->chatController()->count(), 0);
}

TEST_F(Components, AVoteShowsAtOnceAndARefusedOneGoesBack) {
  const QString id = addPoll(bob);
  auto view = openView();
  ASSERT_TRUE(loaded(view, 1));
  chat->holdIf = [](const RecordedRequest& r) { return r.path.endsWith("/poll/vote/"); };
  chat->override("PUT", QRegularExpression("/api/messages/" + id + "/poll/vote/"),
                 [](const RecordedRequest&) {
                   return StubResponse::json(Json{{"detail", "no"}}, 500);
                 });
  view->vote(id, {2});
  // Shown before the service answers.
  ASSERT_TRUE(waitUntil([&] { return chat->heldCount() == 1; }));
  EXPECT_EQ(pollIn(*view, id)->myVotes, QList<qint64>{2});
  EXPECT_EQ(votes(*pollIn(*view, id)), (QList<qint64>{0, 1}));
  EXPECT_EQ(pollIn(*view, id)->totalVoters, 1);
  chat->releaseHeld();
  ASSERT_TRUE(waitUntil([&] { return !snackBars.isEmpty(); }));
  EXPECT_EQ(snackBars, QStringList{::tr("poll_vote_failed")});
  EXPECT_TRUE(pollIn(*view, id)->myVotes.isEmpty());
  EXPECT_EQ(votes(*pollIn(*view, id)), (QList<qint64>{0, 0}));
  EXPECT_EQ(pollIn(*view, id)->totalVoters, 0);
}

TEST_F(Components, AnotherMembersVoteArrivesLiveAndKeepsTheMembersOwn) {
  const QString id = addPoll(bob, true);
  auto view = openView();
  ASSERT_TRUE(loaded(view, 1));
  runTask(view->votePoll(id, {1}));
  EXPECT_EQ(votes(*pollIn(*view, id)), (QList<qint64>{1, 0}));
  chat->voteAs(bob, id, {1, 2});
  ASSERT_TRUE(waitUntil([&] { return votes(*pollIn(*view, id)) == QList<qint64>{2, 1}; }));
  EXPECT_EQ(pollIn(*view, id)->myVotes, QList<qint64>{1});
  EXPECT_EQ(pollIn(*view, id)->totalVoters, 2);
  EXPECT_EQ(pollIn(*view, id)->options[1].voterNames, QStringList{"Bob Brown"});
}

// The member's vote from another device comes announced without "my_votes": the member is read
// from the option's voters.
TEST_F(Components, AVoteFromTheMembersOtherDeviceBecomesTheirOwn) {
  const QString id = addPoll(bob);
  auto view = openView();
  ASSERT_TRUE(loaded(view, 1));
  chat->voteAs(me, id, {2});
  ASSERT_TRUE(waitUntil([&] { return pollIn(*view, id)->myVotes == QList<qint64>{2}; }));
  EXPECT_EQ(votes(*pollIn(*view, id)), (QList<qint64>{0, 1}));
}

// A pin of a message that lies further back than the loaded page reloads the pins.
TEST_F(Components, APinOfAMessageNotLoadedReloadsThePins) {
  seed(60);
  auto view = openView();
  ASSERT_TRUE(loaded(view, 50));
  const QString oldest =
      QString::fromStdString(chat->messages[chatId].first()["id"].get<std::string>());
  ASSERT_FALSE(view->findMessage(oldest));
  // The view's own read of the pins comes once the conversation's kind is known.
  ASSERT_TRUE(waitUntil([&] { return requestCount("GET", "/api/conversations/c1/pins/") == 1; }));
  const int before = 1;
  chat->pinAs(bob, oldest, true);
  ASSERT_TRUE(waitUntil([&] { return view->pinnedItems().size() == 1; }));
  EXPECT_EQ(requestCount("GET", "/api/conversations/c1/pins/"), before + 1);
  EXPECT_EQ(view->pinnedItems().first().toMap().value("id").toString(), oldest);
}

// A slow first read of the pins cannot put back the list that a pin event's read replaced.
TEST_F(Components, ASlowFirstReadOfThePinsKeepsAPinHeardMeanwhile) {
  seed(60);
  int pinReads = 0;
  chat->holdIf = [&](const RecordedRequest& r) {
    return r.path == "/api/conversations/c1/pins/" && ++pinReads == 1;
  };
  auto view = openView();
  ASSERT_TRUE(loaded(view, 50));
  ASSERT_TRUE(waitUntil([&] { return chat->heldCount() == 1; }));
  const QString oldest =
      QString::fromStdString(chat->messages[chatId].first()["id"].get<std::string>());
  chat->pinAs(bob, oldest, true);
  ASSERT_TRUE(waitUntil([&] { return view->pinnedItems().size() == 1; }));
  chat->holdIf = {};
  chat->releaseHeld();
  QTest::qWait(300);
  ASSERT_EQ(view->pinnedItems().size(), 1) << "the first read's empty list came back";
  EXPECT_EQ(view->pinnedItems().first().toMap().value("id").toString(), oldest);
}

// Reactions stay off poll cards, "read_by" is a group's, and a picture offers to be copied.
TEST_F(Components, MenuEntriesAreOfferedOnlyWhereTheyApply) {
  const QString poll = addPoll(bob);
  auto add = [&](const QString& conversation, const Json& extra) {
    Json message{{"sender", me},
                 {"kind", "text"},
                 {"body", "mine"},
                 {"created_at", "2025-03-05T09:00:00.000Z"}};
    message.update(extra);
    return QString::fromStdString(chat->addMessage(conversation, message)["id"].get<std::string>());
  };
  const QString mine = add(chatId, Json::object());
  const QString picture =
      add(chatId, Json{{"body", ""},
                       {"attachments", Json::array({Json{{"id", "a1"},
                                                         {"filename", "p.png"},
                                                         {"content_type", "image/png"},
                                                         {"url", "https://127.0.0.1/p.png"}}})}});
  chat->conversations << Json{{"id", "d1"}, {"kind", "dm"}, {"name", "Bob"}, {"member_count", 2}};
  const QString direct = add(QStringLiteral("d1"), Json::object());
  auto group = openView();
  ASSERT_TRUE(loaded(group, 3));
  auto dm = openView(QStringLiteral("d1"));
  ASSERT_TRUE(loaded(dm, 1));
  ASSERT_TRUE(waitUntil([&] { return dm->conversation().has_value(); }));

  EXPECT_FALSE(group->canReact(poll));
  EXPECT_TRUE(group->canReact(mine));
  EXPECT_TRUE(group->canSeeReaders(mine));
  EXPECT_TRUE(dm->canReact(direct));
  EXPECT_FALSE(dm->canSeeReaders(direct));
  EXPECT_FALSE(menuValuesOf(dm->menuEntries(direct, false)).contains("readers"));
  const QString pictureRow = picture + QStringLiteral(":a1");
  EXPECT_TRUE(menuValuesOf(group->menuEntries(pictureRow, false)).contains("copy_media"));
  EXPECT_FALSE(menuValuesOf(group->menuEntries(mine, false)).contains("copy_media"));
  bool labelled = false;
  for (const QVariant& entry : group->menuEntries(pictureRow, true))
    labelled |= entry.toMap().value("value") == "copy_media" &&
                entry.toMap().value("label").toString() == ::tr("copy_image");
  EXPECT_TRUE(labelled);
}

TEST_F(Components, OnlyTheAuthorClosesAnOpenPollAndARefusalGoesBack) {
  const QString others = addPoll(bob);
  const QString mine = addPoll(me);
  auto view = openView();
  ASSERT_TRUE(loaded(view, 2));
  EXPECT_FALSE(view->canClosePoll(others));
  EXPECT_TRUE(view->canClosePoll(mine));
  chat->override("POST", QRegularExpression("/api/messages/" + mine + "/poll/close/"),
                 [](const RecordedRequest&) {
                   return StubResponse::json(Json{{"detail", "no"}}, 500);
                 });
  runTask(view->closePoll(mine));
  EXPECT_EQ(snackBars, QStringList{::tr("poll_close_failed")});
  EXPECT_FALSE(pollIn(*view, mine)->isClosed());
}

TEST_F(Components, APollClosedByItsAuthorTakesTheServicesAnswer) {
  const QString mine = addPoll(me);
  auto view = openView();
  ASSERT_TRUE(loaded(view, 1));
  runTask(view->closePoll(mine));
  EXPECT_TRUE(snackBars.isEmpty());
  ASSERT_TRUE(pollIn(*view, mine)->closedAt);
  EXPECT_EQ(*pollIn(*view, mine)->closedAt,
            QDateTime::fromString("2025-03-05T12:00:00.000Z", Qt::ISODateWithMs));
  EXPECT_FALSE(view->canClosePoll(mine));
  // A closed poll takes no vote.
  const int before = requestCount("PUT", "/api/messages/" + mine + "/poll/vote/");
  view->vote(mine, {1});
  EXPECT_EQ(requestCount("PUT", "/api/messages/" + mine + "/poll/vote/"), before);
}

TEST_F(Components, AMessageIsForwardedToThreeChatsInPickOrder) {
  seed(1);
  const QString pollId = addPoll(bob);
  auto view = openView();
  ASSERT_TRUE(loaded(view, 2));
  const QString id = view->messages().first().id;
  EXPECT_TRUE(view->canForward(id));
  EXPECT_FALSE(view->canForward(pollId));
  EXPECT_TRUE(runTask(view->forwardTo(id, {"c4", "c2", "c3"})));
  const RecordedRequest* forward = chat->last("POST", "/api/messages/" + id + "/forward/");
  ASSERT_TRUE(forward);
  EXPECT_EQ(forward->json()["conversation_ids"], Json::parse(R"(["c4","c2","c3"])"));
  EXPECT_EQ(forward->json()["body"], "");
  chat->override("POST", QRegularExpression("/api/messages/" + id + "/forward/"),
                 [](const RecordedRequest&) {
                   return StubResponse::json(Json{{"detail", "no"}}, 500);
                 });
  EXPECT_FALSE(runTask(view->forwardTo(id, {"c2"})));
}

// The forward sheet is left open while the chosen forward is on its way; the page either stays or
// closes before the service answers. Only a page still open says the message went.
TEST_F(Components, AForwardSaysItWentOnlyWhileItsPageIsOpen) {
  registerMessageComponentPages();
  seed(1);
  for (const bool closesMeanwhile : {false, true}) {
    SCOPED_TRACE(closesMeanwhile ? "the page closes meanwhile" : "the page stays");
    RouteCatcher router({1100, 720});
    snackBars.clear();
    auto view = openView();
    ASSERT_TRUE(loaded(view, 1));
    const QString id = view->messages().first().id;
    const QString forwardPath = "/api/messages/" + id + "/forward/";
    chat->holdIf = [forwardPath](const RecordedRequest& r) { return r.path == forwardPath; };
    view->onMenuAction(view->chatController()->rows().first().id, QStringLiteral("forward"));
    ASSERT_TRUE(router.opened("ForwardMessageSheet"));
    auto* forward =
        qobject_cast<RouteAction*>(router.routes.last().properties["onForward"].value<QObject*>());
    ASSERT_TRUE(forward);
    QVariant answer;
    QObject::connect(forward, &RouteAction::finished, [&](const QVariant& r) { answer = r; });
    forward->call(QStringList{"c2"});
    ASSERT_TRUE(waitUntil([&] { return chat->heldCount() == 1; }, 20000));
    if (closesMeanwhile) closeView(view);
    chat->holdIf = {};
    chat->releaseHeld();
    ASSERT_TRUE(waitUntil([&] { return answer.isValid(); }, 20000));
    EXPECT_TRUE(answer.toBool()) << "the forward completes either way";
    // The sheet closes itself with its action's answer.
    router.navigator->pop(answer);
    QCoreApplication::processEvents();
    waitUntil([] { return false; }, 50);
    EXPECT_EQ(snackBars, closesMeanwhile ? QStringList() : QStringList{::tr("message_forwarded")});
    if (!closesMeanwhile) closeView(view);
  }
}

// A picture copied from a message while its download is still on its way; the page either stays
// or closes before the picture has arrived. Only a page still open says it was copied.
TEST_F(Components, ACopiedPictureIsAnnouncedOnlyWhileItsPageIsOpen) {
  installProcessTls({TestCertificates::get().caCertificate});
  const auto untrust = qScopeGuard([] {
    QGuiApplication::clipboard()->clear();
    installProcessTls({});
  });
  StubHttpServer pictures{TestCertificates::get().serverConfiguration()};
  QByteArray png;
  {
    QImage image(8, 6, QImage::Format_RGB32);
    image.fill(Qt::darkRed);
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
  }
  auto gate = std::make_shared<StubGate>();
  StubResponse held = StubResponse::bytes(png, "image/png");
  held.gate = gate;
  pictures.on("GET", "/held.png", held);
  pictures.on("GET", "/photo.png", StubResponse::bytes(png, "image/png"));
  chat->addMessage(
      chatId,
      Json{{"sender", bob},
           {"kind", "image"},
           {"body", ""},
           {"created_at", "2025-03-05T09:00:00.000Z"},
           {"attachments", Json::array({Json{{"id", "a1"},
                                             {"filename", "photo.png"},
                                             {"url", toStd(pictures.url("/held.png").toString())},
                                             {"content_type", "image/png"},
                                             {"size", png.size()}}})}});
  for (const bool closesMeanwhile : {false, true}) {
    SCOPED_TRACE(closesMeanwhile ? "the page closes meanwhile" : "the page stays");
    snackBars.clear();
    QGuiApplication::clipboard()->clear();
    auto view = openView();
    ASSERT_TRUE(loaded(view, 1));
    const QString row = view->chatController()->rows().first().id;
    ASSERT_EQ(view->copyableMediaOf(row).size(), 1);
    const int before = gate->heldCount();
    view->onMenuAction(row, QStringLiteral("copy_media"));
    ASSERT_TRUE(waitUntil([&] { return gate->heldCount() == before + 1; }, 20000));
    if (closesMeanwhile) closeView(view);
    gate->open();
    ASSERT_TRUE(waitUntil([] { return !QGuiApplication::clipboard()->image().isNull(); }, 20000))
        << "the copy completes either way";
    QCoreApplication::processEvents();
    EXPECT_EQ(snackBars, closesMeanwhile ? QStringList() : QStringList{::tr("image_copied")});
    if (!closesMeanwhile) closeView(view);
    // The next round holds its picture again.
    *gate = StubGate();
  }
}

TEST_F(Components, PinsAreWalkedTheLatestFirst) {
  seed(3);
  auto view = openView();
  ASSERT_TRUE(loaded(view, 3));
  const QList<MessageEntity> messages = view->messages();
  for (const auto& m : messages) chat->pinAs(bob, m.id, true);
  ASSERT_TRUE(waitUntil([&] { return view->pinnedItems().size() == 3; }));
  QStringList previews;
  for (const QVariant& item : view->pinnedItems())
    previews << item.toMap().value("preview").toString();
  EXPECT_EQ(previews, (QStringList{"hello 3", "hello 2", "hello 1"}));
  // Unpinned by another member: the bar follows.
  chat->pinAs(bob, messages[1].id, false);
  ASSERT_TRUE(waitUntil([&] { return view->pinnedItems().size() == 2; }));
  // The member unpins from the bar.
  view->unpin(messages[2].id);
  ASSERT_TRUE(waitUntil([&] { return view->pinnedItems().size() == 1; }));
  EXPECT_TRUE(waitUntil(
      [&] { return requestCount("DELETE", "/api/messages/" + messages[2].id + "/pin/") == 1; }));
}

TEST_F(Components, TheBarOrdersPinsByTheirTimeThenBySeq) {
  // Pinned before the page opened, in an order of their own; two at one moment, one with no time.
  const char* const pinnedAt[] = {"2025-03-05T10:00:00.000Z", nullptr, "2025-03-05T12:00:00.000Z",
                                  "2025-03-05T10:00:00.000Z"};
  for (int i = 0; i < 4; ++i) {
    Json pin{{"pinned_by", bob}};
    if (pinnedAt[i]) pin["pinned_at"] = pinnedAt[i];
    chat->addMessage(chatId, Json{{"sender", bob},
                                  {"kind", "text"},
                                  {"body", "pin " + std::to_string(i + 1)},
                                  {"created_at", "2025-03-05T09:00:00.000Z"},
                                  {"pinned", pin}});
  }
  auto view = openView();
  ASSERT_TRUE(loaded(view, 4));
  ASSERT_TRUE(waitUntil([&] { return view->pinnedItems().size() == 4; }));
  QStringList previews;
  for (const QVariant& item : view->pinnedItems())
    previews << item.toMap().value("preview").toString();
  EXPECT_EQ(previews, (QStringList{"pin 3", "pin 4", "pin 1", "pin 2"}));
}

// The member's own pin stands first in the bar at once, as the service's pin will put it, and
// stays there when the service's pin comes back; a refused pin leaves the bar as it was.
TEST_F(Components, TheMembersNewPinStandsWhereTheServicePutsIt) {
  auto add = [&](const char* body, const char* pinnedAt) {
    Json message{{"sender", bob},
                 {"kind", "text"},
                 {"body", body},
                 {"created_at", "2025-03-05T09:00:00.000Z"}};
    if (pinnedAt) message["pinned"] = Json{{"pinned_by", bob}, {"pinned_at", pinnedAt}};
    return QString::fromStdString(chat->addMessage(chatId, message)["id"].get<std::string>());
  };
  const QString mine = add("mine", nullptr);
  add("pin 1", "2025-03-05T10:00:00.000Z");
  add("pin 2", "2025-03-05T12:00:00.000Z");
  const QString refused = add("refused", nullptr);
  auto view = openView();
  ASSERT_TRUE(loaded(view, 4));
  ASSERT_TRUE(waitUntil([&] { return view->pinnedItems().size() == 2; }));
  auto bar = [&] {
    QStringList previews;
    for (const QVariant& item : view->pinnedItems())
      previews << item.toMap().value("preview").toString();
    return previews;
  };
  EXPECT_EQ(bar(), (QStringList{"pin 2", "pin 1"}));

  chat->holdIf = [&](const RecordedRequest& r) {
    return r.method == "PUT" && r.path == "/api/messages/" + mine + "/pin/";
  };
  auto pinning = view->togglePin(mine);
  EXPECT_EQ(bar(), (QStringList{"mine", "pin 2", "pin 1"})) << "before the service answers";
  // The service took the pin: its own pin (with its time and the member's name) comes back live
  // while the answer is still held.
  ASSERT_TRUE(waitUntil([&] { return chat->heldCount() == 1; }));
  ASSERT_TRUE(waitUntil([&] {
    const auto message = view->findMessage(mine);
    return message && message->pin && message->pin->pinnedByName == QStringLiteral("Mia Me");
  }));
  EXPECT_TRUE(view->findMessage(mine)->pin->pinnedAt);
  EXPECT_EQ(bar(), (QStringList{"mine", "pin 2", "pin 1"})) << "with the service's pin";
  chat->holdIf = nullptr;
  chat->releaseHeld();
  runTask(std::move(pinning));
  EXPECT_EQ(bar(), (QStringList{"mine", "pin 2", "pin 1"})) << "after the answer";
  EXPECT_TRUE(snackBars.isEmpty());

  // Refused: first at once, then gone again.
  chat->override("PUT", QRegularExpression("/api/messages/" + refused + "/pin/"),
                 [](const RecordedRequest&) {
                   return StubResponse::json(Json{{"detail", "no"}}, 403);
                 });
  auto refusing = view->togglePin(refused);
  EXPECT_EQ(bar(), (QStringList{"refused", "mine", "pin 2", "pin 1"}));
  runTask(std::move(refusing));
  EXPECT_EQ(bar(), (QStringList{"mine", "pin 2", "pin 1"}));
  EXPECT_FALSE(view->isPinned(refused));
  EXPECT_EQ(snackBars, QStringList{"pin_failed"});
}

// The pins are a conversation's: a thread view asks for none and keeps none, also when pin
// events come, while its messages still show the mark; the conversation's own view has them.
TEST_F(Components, AThreadViewHasNoPins) {
  seed(1);
  const Json post = chat->addMessage(chatId, Json{{"sender", bob},
                                                  {"kind", "text"},
                                                  {"body", "the post"},
                                                  {"created_at", "2025-03-05T09:00:00.000Z"}});
  const qint64 postSeq = post["seq"].get<qint64>();
  const QString postId = QString::fromStdString(post["id"].get<std::string>());
  const QString older =
      QString::fromStdString(chat->messages[chatId].first()["id"].get<std::string>());
  chat->pinAs(bob, older, true);
  const QString pinsPath = QStringLiteral("/api/conversations/c1/pins/");

  // The conversation's view (which holds the chat's channel) asks for its pins and shows them.
  auto view = openView();
  ASSERT_TRUE(loaded(view, 2));
  ASSERT_TRUE(waitUntil([&] { return view->pinnedItems().size() == 1; }));
  EXPECT_EQ(view->pinnedItems().first().toMap().value("id").toString(), older);
  ASSERT_TRUE(waitUntil([&] { return !view->pins().isEmpty(); }));
  EXPECT_EQ(requestCount("GET", pinsPath), 1);

  auto thread = std::make_shared<MessagesController>();
  tags << QStringLiteral("c1:thread");
  ControllerRegistry::instance().put<MessagesController>(thread, tags.last());
  thread->open(chatId, QVariant(), QVariant(postSeq));
  ASSERT_TRUE(waitUntil([&] { return !thread->isLoading() && thread->messages().size() == 1; }));
  // A pin of the shown post marks it; a pin of a message the thread does not show asks nothing.
  chat->pinAs(bob, postId, true);
  ASSERT_TRUE(waitUntil([&] { return thread->isPinned(postId); }));
  EXPECT_TRUE(thread->pinnedItems().isEmpty());
  chat->pinAs(bob, older, false);
  chat->pinAs(bob, older, true);
  // The events come in order: once this one has been taken, so have those before it.
  chat->pinAs(bob, postId, false);
  ASSERT_TRUE(waitUntil([&] { return !thread->isPinned(postId); }));
  EXPECT_TRUE(thread->pins().isEmpty());
  EXPECT_TRUE(thread->pinnedItems().isEmpty());
  EXPECT_EQ(requestCount("GET", pinsPath), 1) << "the conversation's view asked, the thread not";
  // The conversation's view followed every event.
  ASSERT_TRUE(waitUntil([&] { return view->pinnedItems().size() == 1; }));
  EXPECT_EQ(view->pinnedItems().first().toMap().value("id").toString(), older);
}

TEST_F(Components, TheReadersMoveOverOnALiveReadMark) {
  auto active = [](Json user) {
    user["is_active"] = true;
    return Json{{"user", user}, {"role", "member"}, {"joined_at", "2025-03-01T09:00:00.000Z"}};
  };
  const Json ana{{"sso_id", "ana"}, {"display_name", "Ana Pop"}};
  const Json late{{"sso_id", "cy"}, {"display_name", "Cy Late"}, {"is_active", true}};
  const Json gone{{"sso_id", "dan"}, {"display_name", "Dan Gone"}, {"is_active", false}};
  // The member, the sender, someone who joined after the message and someone inactive are in
  // neither list.
  chat->members[chatId] = {active(me), active(bob), active(ana),
                           Json{{"user", late}, {"joined_at", "2025-03-06T09:00:00.000Z"}},
                           Json{{"user", gone}}};
  chat->addMessage(chatId, Json{{"sender", me},
                                {"kind", "text"},
                                {"body", "Ship it"},
                                {"created_at", "2025-03-05T09:00:00.000Z"}});
  auto view = openView();
  ASSERT_TRUE(loaded(view, 1));
  ASSERT_TRUE(
      waitUntil([&] { return view->readersOf(view->messages().first().id).notRead.size() == 2; }));
  const QString id = view->messages().first().id;
  EXPECT_TRUE(view->canSeeReaders(id));
  auto names = [](const QList<ConversationMemberEntity>& members) {
    QStringList out;
    for (const auto& m : members) out << MessagesController::memberName(m);
    return out;
  };
  EXPECT_EQ(names(view->readersOf(id).notRead), (QStringList{"Ana Pop", "Bob Brown"}));
  EXPECT_TRUE(view->readersOf(id).read.isEmpty());
  const int revision = view->readsRevision();
  chat->readAs(bob, chatId, *view->messages().first().seq);
  ASSERT_TRUE(waitUntil([&] { return view->readsRevision() > revision; }));
  EXPECT_EQ(names(view->readersOf(id).read), QStringList{"Bob Brown"});
  EXPECT_EQ(names(view->readersOf(id).notRead), QStringList{"Ana Pop"});
}

}  // namespace
