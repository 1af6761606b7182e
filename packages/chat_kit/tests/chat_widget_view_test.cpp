#include "chat_view_fixture.h"

#include <algorithm>
#include <utility>

#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>
#include <QtMath>

#include "support/async.h"

namespace {

// Every row kind the list draws, in a conversation of the member "me" and two others.
QList<ChatRow> everyKind() {
  using F = ChatViewFixture;
  const QDateTime today = QDateTime::currentDateTime();
  const QDateTime base(today.date().addDays(-1), QTime(9, 0));
  QList<ChatRow> rows;
  rows << F::row(ChatRowKind::system, "s1", "ana", base, "Ana joined");
  rows << F::row(ChatRowKind::text, "t1", "ana", base.addSecs(60),
                 "Good morning **team**, see https://example.com/plan");
  rows << F::row(ChatRowKind::text, "t2", "ana", base.addSecs(120),
                 "_Second_ line of the group with <@me>")
              .withMetadata({{"mentions", QVariantMap{{"me", "Me"}}}});
  ChatRow quoted =
      F::row(ChatRowKind::text, "t3", "me", base.addSecs(400), "Replying with a quote");
  quoted = quoted.withMetadata(
      {{"replyTo", QVariant::fromValue(ReplyQuote{"Ana", "Good morning team", 12})},
       {"pinned", true},
       {"edited", true}});
  quoted.status = ChatRowStatus::seen;
  rows << quoted;
  ChatRow jumbo = F::row(ChatRowKind::text, "t4", "me", base.addSecs(430), "👍");
  jumbo.status = ChatRowStatus::delivered;
  rows << jumbo;
  ChatRow forwarded = F::row(ChatRowKind::text, "t5", "ion", QDateTime(today.date(), QTime(8, 0)),
                             "<img src=\"https://evil/x.png\"> stays text");
  forwarded =
      forwarded.withMetadata({{"forwarded", QVariant::fromValue(ForwardedFrom{"Dan"})},
                              {"reactions", reactionsValue({{"👍", 3, true}, {"🎉", 1, false}})}});
  rows << forwarded;
  ChatRow file = F::row(ChatRowKind::file, "f1:a", "ion", QDateTime(today.date(), QTime(8, 1)));
  file.name = "quarterly-report.pdf";
  file.size = 1048576;
  file.mimeType = "application/pdf";
  rows << file;
  ChatRow video = F::row(ChatRowKind::file, "v1:a", "me", QDateTime(today.date(), QTime(8, 2)));
  video.name = "clip.mp4";
  video.mimeType = "video/mp4";
  video.status = ChatRowStatus::sending;
  rows << video;
  ChatRow image = F::row(ChatRowKind::image, "i1:a", "ion", QDateTime(today.date(), QTime(8, 3)),
                         "Three pictures");
  image = image.withMetadata({{"image_sources", QStringList{"", "", "", "", ""}}});
  rows << image;
  ChatRow single = F::row(ChatRowKind::image, "i2:a", "me", QDateTime(today.date(), QTime(8, 4)));
  single.status = ChatRowStatus::error;
  rows << single;
  rows << F::row(ChatRowKind::custom, "typing", "thinking", QDateTime(today.date(), QTime(8, 5)));
  return rows;
}

class ChatWidgetView : public ChatViewFixture {
protected:
  void show(bool people, bool desktop, int width, const QList<ChatRow>& rows, bool posts = false) {
    view.reset();
    model = std::make_unique<ChatRowModel>();
    model->replaceAll(rows);
    view = QmlView::fromText(
        "import QtQuick\nimport Tarvo.ChatKit\n"
        "Item {\n"
        "  id: root\n  property alias chat: chat\n  required property ChatRowModel rows\n"
        "  required property bool people\n  required property bool desktop\n  required property bool posts\n"
        "  property var menus: []\n"
        "  ChatWidget {\n    id: chat\n    anchors.fill: parent\n    chatController: root.rows\n"
        "    currentUserId: 'me'\n    peopleChat: root.people\n    isDesktop: root.desktop\n    reversed: root.people\n"
        "    channelPosts: root.posts\n"
        "    currentUser: ({ firstName: 'Maria', lastName: 'Pop' })\n"
        "    senderNameOf: (row) => row.authorId === 'ana' ? 'Ana Ionescu' : row.authorId === 'ion' ? 'Ion Rusu' : ''\n"
        "    messageMenuAction: (row, point) => root.menus = root.menus.concat([row.rowId])\n"
        "    composer: Component { DesktopComposer { chatModel: root.rows; hint: 'Message' } }\n"
        "  }\n}\n",
        {{"rows", QVariant::fromValue(model.get())},
         {"people", people},
         {"desktop", desktop},
         {"posts", posts}},
        engine.get());
    ASSERT_TRUE(view->root());
    view->window()->resize(width, 820);
    view->root()->setProperty("width", width);
    view->root()->setProperty("height", 820);
    view->settle();
  }
  // `count` texts a minute apart, every third the member's own; `text` has the number as %1.
  static QList<ChatRow> textRows(int count, const char* text) {
    const QDateTime base(QDate(2026, 12, 1), QTime(9, 0));
    QList<ChatRow> rows;
    for (int i = 0; i < count; ++i)
      rows << row(ChatRowKind::text, QString("m%1").arg(i), i % 3 == 0 ? "me" : "ana",
                  base.addSecs(60 * i), QString(text).arg(i));
    return rows;
  }
  std::unique_ptr<ChatRowModel> model;
};

TEST_F(ChatWidgetView, DrawsEveryRowKindInBothStyles) {
  struct Case {
    const char* name;
    bool people;
    bool desktop;
    int width;
  } cases[] = {{"chat_people_desktop", true, true, 1280},
               {"chat_people_phone", true, false, 420},
               {"chat_agent_desktop", false, true, 1280},
               {"chat_agent_phone", false, false, 420}};
  for (const auto& c : cases) {
    show(c.people, c.desktop, c.width, everyKind());
    // The people style starts at the newest row, the voice-agent style at the oldest.
    const char* first = c.people ? "row_typing" : "row_s1";
    const char* last = c.people ? "row_s1" : "row_typing";
    EXPECT_TRUE(view->find(first) != nullptr) << c.name;
    view->snapshot(c.name);
    QMetaObject::invokeMethod(view->find("chatList"), "positionViewAtEnd");
    view->settle();
    EXPECT_TRUE(view->find(last) != nullptr) << c.name;
    view->snapshot(QString(c.name) + "_end");
    EXPECT_TRUE(view->warnings().isEmpty()) << c.name << view->warnings().join('\n').toStdString();
  }
}

// The composer floats over the list's bottom edge with a margin under its box: the rows end above
// it, so nothing of a row past the list's edge shows in that margin. The first line of that margin.
int marginUnderTheComposer(QmlView& view) {
  QQuickItem* box = view.item("composer-box");
  return box ? qCeil(box->mapToScene(QPointF(0, box->height())).y()) + 2 : -1;
}

// How many pixels of the margin under the composer differ from the list's background there.
int foreignPixelsUnderTheComposer(QmlView& view) {
  const int below = marginUnderTheComposer(view);
  const QImage shown = view.window()->grabWindow();
  if (below < 0 || below >= shown.height() - 1) return -1;
  int foreign = 0;
  for (int y = below; y < shown.height(); ++y) {
    // The list's own background, left of where any row is drawn.
    const QRgb background = shown.pixel(2, y);
    for (int x = 0; x < shown.width(); ++x)
      if (shown.pixel(x, y) != background) ++foreign;
  }
  return foreign;
}

// Here the picture bubble just below the list's edge in the voice-agent style.
TEST_F(ChatWidgetView, NothingOfARowShowsUnderTheComposer) {
  for (bool people : {true, false}) {
    SCOPED_TRACE(people ? "people" : "voice agent");
    show(people, true, 1280, everyKind());
    EXPECT_EQ(foreignPixelsUnderTheComposer(*view), 0);
  }
}

// On a phone the last bubble of a group has a tail; one of a row just past the list's edge, lying
// where the margin under the composer is, does not show there either.
TEST_F(ChatWidgetView, NoTailOfARowPastTheListShowsUnderTheComposer) {
  // Senders take turns, so every bubble ends its group and has its tail.
  const QDateTime base(QDate(2026, 12, 1), QTime(9, 0));
  QList<ChatRow> rows;
  for (int i = 0; i < 200; ++i)
    rows << row(ChatRowKind::text, QString("m%1").arg(i), i % 2 ? "me" : "ana",
                base.addSecs(60 * i), QString("Message %1").arg(i));
  show(true, false, 420, rows);
  auto* list = view->item("chatList");
  ASSERT_TRUE(list);
  // Scrolled back to older rows, the newer ones wait below the list's edge.
  QObject* chat = view->root()->property("chat").value<QObject*>();
  ASSERT_TRUE(chat);
  QMetaObject::invokeMethod(chat, "scrollToIndex", Q_ARG(QVariant, 100), Q_ARG(QVariant, 0),
                            Q_ARG(QVariant, 0.5), Q_ARG(QVariant, 0));
  view->settle();
  const qreal edge = list->mapToScene(QPointF(0, list->height())).y();
  // A bubble wholly below the edge, tail and all.
  const auto top = [](QQuickItem* item) { return item->mapToScene(QPointF(0, 0)).y(); };
  QList<QQuickItem*> below;
  for (QQuickItem* tail :
       itemsNamed(list->property("contentItem").value<QQuickItem*>(), "bubbleTail"))
    if (tail->isVisible() && top(tail->parentItem()) >= edge) below << tail;
  ASSERT_FALSE(below.isEmpty());
  // The nearest of them moved to end in the margin under the composer, the whole bubble still
  // past the edge.
  QQuickItem* tail = *std::min_element(below.begin(), below.end(), [&](auto* a, auto* b) {
    return top(a->parentItem()) < top(b->parentItem());
  });
  QQuickItem* bubble = tail->parentItem();
  const int margin = marginUnderTheComposer(*view);
  ASSERT_GT(margin, edge);
  list->setProperty("contentY", list->property("contentY").toReal() + top(bubble) +
                                    bubble->height() - (margin + 10));
  view->settle();
  ASSERT_GE(top(bubble), edge);
  ASSERT_GT(top(tail) + tail->height(), margin)
      << "edge " << edge << " tail " << top(tail) << " margin " << margin;
  const int foreign = foreignPixelsUnderTheComposer(*view);
  view->snapshot("chat_people_phone_tail_past_the_edge");
  EXPECT_EQ(foreign, 0);
}

// Rows scrolled out of sight are refilled with other messages: what one message left open or
// moving (a swipe, the hover toolbar, an opened post) must not show on the next.
TEST_F(ChatWidgetView, ARowReusedForAnotherMessageStartsClosed) {
  const QList<ChatRow> rows = textRows(400, "Message %1 with a few words");
  for (bool posts : {false, true}) {
    show(true, true, 1280, rows, posts);
    auto* list = view->item("chatList");
    ASSERT_TRUE(list);
    const auto contents = [&](const QString& name) {
      return itemsNamed(list->property("contentItem").value<QQuickItem*>(), name);
    };
    const auto opened = posts ? contents("postCard") : contents("rowSwipe");
    ASSERT_FALSE(opened.isEmpty());
    for (QQuickItem* item : opened) item->setProperty(posts ? "bodyExpanded" : "offset", 40);
    for (QQuickItem* hover : contents("rowHover")) hover->setProperty("shown", true);
    for (int index : {150, 300, 20}) {
      QMetaObject::invokeMethod(list, "positionViewAtIndex", Q_ARG(int, index), Q_ARG(int, 2));
      view->settle();
      // The rows around the one scrolled to are on screen (the newest row is the list's first);
      // rows parked for reuse keep their old message's name, so they are not among these.
      for (int shown = 399 - index - 3; shown <= 399 - index + 3; ++shown) {
        const auto delegates = contents(QString("row_m%1").arg(shown));
        ASSERT_FALSE(delegates.isEmpty()) << shown;
        for (QQuickItem* d : delegates) {
          for (QQuickItem* item : itemsNamed(d, posts ? "postCard" : "rowSwipe"))
            EXPECT_EQ(item->property(posts ? "bodyExpanded" : "offset").toReal(), 0)
                << (posts ? "post " : "row ") << shown;
          for (QQuickItem* hover : itemsNamed(d, "rowHover"))
            EXPECT_FALSE(hover->property("shown").toBool()) << shown;
        }
      }
    }
  }
}

// On the desktop a text can be selected with the pointer, yet the list lays out each text once:
// the editable copy exists only for the text under the pointer, and stays while it holds a
// selection.
TEST_F(ChatWidgetView, OnlyTheTextUnderThePointerIsEditable) {
  show(true, true, 1280, textRows(30, "Message %1 to select"));
  auto* list = view->item("chatList");
  ASSERT_TRUE(list);
  const auto editors = [&] {
    return itemsNamed(list->property("contentItem").value<QQuickItem*>(), "selectableText");
  };
  EXPECT_TRUE(editors().isEmpty());
  QQuickItem* newest = view->item("row_m29");
  ASSERT_TRUE(newest);
  const auto texts = itemsNamed(newest, "messageText");
  ASSERT_EQ(texts.size(), 1);
  QQuickItem* text = texts.first();
  const QPointF over = text->mapToScene(QPointF(4, text->height() / 2));
  QTest::mouseMove(view->window(), over.toPoint());
  ASSERT_TRUE(waitUntil([&] { return editors().size() == 1; }, 5000));
  QQuickItem* editor = editors().first();
  EXPECT_TRUE(editor->property("selectByMouse").toBool());
  EXPECT_TRUE(text->isAncestorOf(editor));
  EXPECT_NEAR(editor->height(), text->height(), 1);
  // A selection keeps the copy when the pointer leaves; without one it goes.
  QMetaObject::invokeMethod(editor, "selectAll");
  QTest::mouseMove(view->window(), QPoint(2, 2));
  view->settle();
  ASSERT_EQ(editors().size(), 1);
  EXPECT_TRUE(
      editors().first()->property("selectedText").toString().startsWith("Message 29 to select"));
  QMetaObject::invokeMethod(editors().first(), "deselect");
  EXPECT_TRUE(waitUntil([&] { return editors().isEmpty(); }, 5000));
  EXPECT_TRUE(view->warnings().isEmpty()) << view->warnings().join('\n').toStdString();
}

// Scrolling to a message jumps there at once, or glides there over the duration asked for.
TEST_F(ChatWidgetView, ScrollingToAMessageJumpsOrGlides) {
  const QDateTime base(QDate(2026, 12, 1), QTime(9, 0));
  QList<ChatRow> rows;
  for (int i = 0; i < 200; ++i)
    rows << row(ChatRowKind::text, QString("g%1").arg(i), "ana", base.addSecs(60 * i),
                QString("Line %1").arg(i));
  show(true, true, 1280, rows);
  auto* glide = view->find("scrollGlide");
  ASSERT_TRUE(glide);
  const auto onScreen = [&](const QString& id) {
    QQuickItem* row = view->item("row_" + id);
    if (!row || !row->isVisible()) return false;
    const QRectF box = row->mapRectToScene(QRectF(0, 0, row->width(), row->height()));
    return box.bottom() > 0 && box.top() < 820;
  };
  EXPECT_FALSE(onScreen("g20"));
  ASSERT_TRUE(model->scrollToId("g20"));
  view->settle();
  EXPECT_FALSE(glide->property("running").toBool());
  EXPECT_TRUE(onScreen("g20"));

  ASSERT_TRUE(model->scrollToId("g180", 300));
  EXPECT_TRUE(glide->property("running").toBool());
  EXPECT_FALSE(onScreen("g180"));
  EXPECT_TRUE(QTest::qWaitFor([&] { return !glide->property("running").toBool(); }, 5000));
  view->settle();
  EXPECT_TRUE(onScreen("g180"));
  EXPECT_FALSE(model->scrollToId("missing", 300));
}

// The middle-click scroller lies over the whole list: idle, the pointer shows what the row under
// it shows; scrolling, the scroller's own shape.
TEST_F(ChatWidgetView, TheAutoScrollerHidesNoRowsPointerShape) {
  view = QmlView::fromText(
      "import QtQuick\nimport Tarvo.ChatKit\n"
      "Item {\n  width: 400; height: 300\n"
      "  Flickable {\n    id: list\n    anchors.fill: parent\n    contentHeight: 900\n"
      "    MouseArea { width: 400; height: 900; cursorShape: Qt.PointingHandCursor }\n  }\n"
      "  MiddleClickAutoScroll { anchors.fill: list; flickable: list }\n}\n",
      {}, engine.get());
  ASSERT_TRUE(view->root());
  ASSERT_TRUE(view->showAt(400, 300));
  QQuickWindow* window = view->window();
  const auto shapeAt = [&](QPoint at) {
    QTest::mouseMove(window, at);
    view->settle();
    return window->cursor().shape();
  };
  EXPECT_EQ(shapeAt({100, 100}), Qt::PointingHandCursor);
  QTest::mouseClick(window, Qt::MiddleButton, {}, {100, 100});
  EXPECT_EQ(shapeAt({101, 101}), Qt::SizeAllCursor);
  QTest::mouseClick(window, Qt::MiddleButton, {}, {101, 101});
  EXPECT_EQ(shapeAt({100, 100}), Qt::PointingHandCursor);
  EXPECT_TRUE(view->warnings().isEmpty()) << view->warnings().join('\n').toStdString();
}

// A row added at the newest end, or grown there, is brought into sight while the member is at
// that end, and the member's own always is; one who has scrolled back to older rows is left
// there by the others' rows. In posts mode (cards) as with message rows.
TEST_F(ChatWidgetView, TheNewestRowIsFollowedFromTheNewestEndAndAfterASend) {
  const QDateTime base(QDate(2026, 12, 1), QTime(9, 0));
  for (const bool posts : {true, false}) {
    SCOPED_TRACE(posts ? "posts" : "messages");
    QList<ChatRow> rows;
    for (int i = 0; i < 30; ++i)
      rows << row(ChatRowKind::text, QString("p%1").arg(i), "ana", base.addSecs(60 * i),
                  QString("Post %1\nwith a second line\nand a third").arg(i));
    show(true, true, 1100, rows, posts);
    ASSERT_TRUE(view->show());
    view->settle();
    auto* list = qobject_cast<QQuickItem*>(view->find("chatList"));
    ASSERT_TRUE(list);
    const auto inSight = [&](const QString& id) {
      QQuickItem* r = view->item("row_" + id);
      if (!r || !r->isVisible()) return false;
      const QRectF box = r->mapRectToItem(list, QRectF(0, 0, r->width(), r->height()));
      return box.top() >= -1 && box.bottom() <= list->height() + 1;
    };
    int next = 30;
    const auto lines = [&](int count) {
      QStringList text;
      for (int l = 0; l < count; ++l) text << QString("Line %1 of post %2").arg(l).arg(next);
      return text.join('\n');
    };
    const auto add = [&](const QString& author, int count) {
      QString id = QString("p%1").arg(next);
      model->insert(row(ChatRowKind::text, id, author, base.addSecs(60 * next), lines(count)));
      ++next;
      return id;
    };
    // At the newest end: short and tall rows come into sight whole.
    QString newest;
    for (const int count : {1, 12, 3}) {
      newest = add("ana", count);
      EXPECT_TRUE(waitUntil([&] { return inSight(newest); }, 3000)) << count << " lines";
    }
    // The newest row grows (an edit made it longer) and its end stays in sight.
    ChatRow grown = model->rows().last();
    grown.text = lines(10);
    ASSERT_TRUE(model->update(grown));
    EXPECT_TRUE(waitUntil([&] { return inSight(newest); }, 3000)) << "the grown row";

    // Scrolled back to an older row: another member's row leaves the member there.
    ASSERT_TRUE(model->scrollToId("p5"));
    view->settle();
    ASSERT_TRUE(inSight("p5"));
    const QString others = add("ana", 2);
    // A follow would have run by now: it is one event-loop pass and one layout away.
    view->settle();
    view->settle();
    EXPECT_TRUE(inSight("p5")) << "the member stays where they read";
    EXPECT_FALSE(inSight(others));
    // The member's own row, just sent, is brought into sight.
    const QString own = add("me", 2);
    EXPECT_TRUE(waitUntil([&] { return inSight(own); }, 3000)) << "the member's own row";
  }
}
// Rows that arrive faster than a row fades in (a busy group, or a reconnect delivering what it
// missed) each end fully drawn: in a conversation on the desktop and in a narrow window, among a
// channel's posts and in a thread under its post.
TEST_F(ChatWidgetView, RowsArrivingFasterThanTheyFadeInEndFullyDrawn) {
  const QDateTime base(QDate(2026, 12, 1), QTime(9, 0));
  struct Case {
    const char* name;
    bool desktop;
    int width;
    bool posts;
    bool thread;
  } cases[] = {{"conversation", true, 1280, false, false},
               {"chat window", false, 420, false, false},
               {"channel posts", true, 1100, true, false},
               {"thread", true, 1100, false, true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    QList<ChatRow> rows = textRows(6, "Earlier message %1");
    if (c.thread)
      rows.prepend(row(ChatRowKind::text, "post", "ana", base.addSecs(-60), "The post")
                       .withMetadata({{"threadPost", true}}));
    ASSERT_NO_FATAL_FAILURE(show(true, c.desktop, c.width, rows, c.posts));
    ASSERT_TRUE(view->show());
    view->settle();
    QStringList added;
    for (int i = 0; i < 8; ++i) {
      const QString id = QString("fast%1").arg(i);
      model->insert(
          row(ChatRowKind::text, id, "ana", base.addSecs(600 + i), QString("Quick %1").arg(i)));
      added << id;
      // The next one comes as soon as this one is in the list, while it still fades in, as a
      // burst arrives.
      ASSERT_TRUE(waitUntil([&] { return view->item("row_" + id) != nullptr; }, 3000)) << i;
    }
    const auto drawn = [&](const QString& id) {
      QQuickItem* r = view->item("row_" + id);
      return r && qFuzzyCompare(r->opacity(), 1.0) && qFuzzyCompare(r->scale(), 1.0);
    };
    for (const QString& id : added) {
      EXPECT_TRUE(waitUntil([&] { return drawn(id); }, 3000))
          << id.toStdString() << " opacity "
          << (view->item("row_" + id) ? view->item("row_" + id)->opacity() : -1);
    }
    EXPECT_TRUE(view->warnings().isEmpty()) << view->warnings().join('\n').toStdString();
  }
}

// Rows that come faster than the list moves its rows (a burst of messages, one of them deleted as
// the next ones land) while rows grow under them (a neighbour joining their group, an edit): once
// nothing moves, every row the list holds stands right on the one below it, with no gap and no
// overlap.
TEST_F(ChatWidgetView, RowsComingFasterThanTheListMovesThemEndEachInItsPlace) {
  const QDateTime base(QDate(2026, 12, 1), QTime(9, 0));
  ASSERT_NO_FATAL_FAILURE(show(true, true, 1280, textRows(40, "Earlier message %1")));
  ASSERT_TRUE(view->show());
  view->settle();
  QQuickItem* list = view->item("chatList");
  ASSERT_TRUE(list);
  const auto itemAt = [&](int index) {
    QQuickItem* item = nullptr;
    QMetaObject::invokeMethod(list, "itemAtIndex", Q_RETURN_ARG(QQuickItem*, item),
                              Q_ARG(int, index));
    return item;
  };
  // The first row (newest first) that does not stand right on the one below it, or -1.
  const auto misplaced = [&] {
    for (int i = 0; i + 1 < model->count(); ++i) {
      const QQuickItem* lower = itemAt(i);
      const QQuickItem* upper = itemAt(i + 1);
      if (lower && upper && !qFuzzyCompare(1000 + upper->y() + upper->height(), 1000 + lower->y()))
        return i + 1;
    }
    return -1;
  };
  const auto offBy = [&](int index) {
    return index < 1 ? 0.0
                     : itemAt(index - 1)->y() - (itemAt(index)->y() + itemAt(index)->height());
  };
  // While the rows move, an older row grows by a line and the list lays its rows out again.
  const auto growWhileMoving = [&](int newestFirst) {
    ChatRow grown = model->rows()[model->count() - 1 - newestFirst];
    grown.text += QStringLiteral("\nand one line more");
    ASSERT_TRUE(model->update(grown));
    QMetaObject::invokeMethod(list, "forceLayout");
  };

  // A burst: each message lands while the rows still move for the one before.
  for (int i = 0; i < 6; ++i) {
    model->insert(row(ChatRowKind::text, QString("fast%1").arg(i), i % 2 ? "ion" : "ana",
                      base.addSecs(3600 + i), QString("Quick %1").arg(i)));
    // The list takes the row in at once: its rows start moving.
    QMetaObject::invokeMethod(list, "forceLayout");
    ASSERT_NO_FATAL_FAILURE(growWhileMoving(3));
  }
  EXPECT_TRUE(waitUntil([&] { return misplaced() < 0; }, 3000))
      << "after the burst, row " << misplaced() << " (newest first) is off by "
      << offBy(misplaced()) << " px";
  view->snapshot("chat-fast-rows-burst");

  // One of them is deleted, and the rows above it move down into its place.
  ASSERT_TRUE(model->remove("fast3"));
  QMetaObject::invokeMethod(list, "forceLayout");
  ASSERT_NO_FATAL_FAILURE(growWhileMoving(4));
  // The deleted row is drawn no more.
  const auto deletedShown = [&] {
    const QQuickItem* gone = view->item("row_fast3");
    return gone && gone->isVisible() && gone->opacity() > 0;
  };
  EXPECT_TRUE(waitUntil([&] { return misplaced() < 0 && !deletedShown(); }, 3000))
      << (deletedShown() ? "the deleted row is still drawn; " : "") << "after the deletion, row "
      << misplaced() << " (newest first) is off by " << offBy(misplaced()) << " px";
  view->snapshot("chat-fast-rows-deletion");
  EXPECT_TRUE(view->warnings().isEmpty()) << view->warnings().join('\n').toStdString();
}

// The forwarded label's sender name comes from the service: whatever it holds is shown as it is,
// never read as markup; a blank name leaves only "Forwarded".
TEST_F(ChatWidgetView, AForwardedSendersNameShowsLiterally) {
  struct Case {
    QString sender;
    QString words;
    QString name;  // empty: no name is shown
  } cases[] = {{"<b>Eve</b> & <i>co</i> <img src=\"x.png\">", "Forwarded from",
                "<b>Eve</b> & <i>co</i> <img src=\"x.png\">"},
               {"  Dan Ray  ", "Forwarded from", "Dan Ray"},
               {"   ", "Forwarded", ""}};
  for (const auto& c : cases) {
    ChatRow forwarded = row(ChatRowKind::text, "t1", "ana", QDateTime::currentDateTime(), "Hi");
    forwarded =
        forwarded.withMetadata({{"forwarded", QVariant::fromValue(ForwardedFrom{c.sender})}});
    show(true, true, 1280, {forwarded});
    auto* label = view->item("forwardedLabel");
    ASSERT_TRUE(label && label->isVisible()) << c.sender.toStdString();
    const QStringList shown = QmlView::shownTexts(label);
    const QStringList expected =
        c.name.isEmpty() ? QStringList{c.words} : QStringList{c.words, c.name};
    EXPECT_EQ(shown, expected) << c.sender.toStdString();
    for (auto* text : QmlView::shownItems(label)) {
      if (text->metaObject()->indexOfProperty("text") < 0) continue;
      EXPECT_EQ(text->property("textFormat").toInt(), Qt::PlainText) << c.sender.toStdString();
    }
  }
  view->snapshot("chat-forwarded-markup-name");
}

// An empty chat greets the member by first name, drawn in the accent as the member wrote it.
TEST_F(ChatWidgetView, TheEmptyChatGreetsTheMemberByTheirNameAsWritten) {
  struct Case {
    QString firstName;
    QStringList shown;
  } cases[] = {
      {"<b>Eve</b> & <font color=\"red\">co</font>",
       {"How can I help you, ", "<b>Eve</b> & <font color=\"red\">co</font>", "?"}},
      {"Maria", {"How can I help you, ", "Maria", "?"}},
  };
  for (const auto& c : cases) {
    show(true, true, 1280, {});
    view->root()->property("chat").value<QObject*>()->setProperty(
        "currentUser", QVariantMap{{"firstName", c.firstName}, {"lastName", "Pop"}});
    ASSERT_TRUE(waitUntil([&] {
      auto* greeting = view->item("chatGreeting");
      return greeting && greeting->isVisible() && view->item("chatGreetingName");
    })) << c.firstName.toStdString();
    view->settle();
    auto* greeting = view->item("chatGreeting");
    EXPECT_EQ(QmlView::shownTexts(greeting), c.shown) << c.firstName.toStdString();
    for (auto* text : QmlView::shownItems(greeting)) {
      if (text->metaObject()->indexOfProperty("text") < 0) continue;
      EXPECT_EQ(text->property("textFormat").toInt(), Qt::PlainText) << c.firstName.toStdString();
    }
    // The name is the accent's, the rest of the sentence the chat's ink.
    EXPECT_NE(view->property("chatGreetingName", "color"),
              greeting->childItems().first()->property("color"));
  }
  view->snapshot("chat-greeting-markup-name");
}

// The member's own rows end in the delivery mark of their status; other members' rows have none.
TEST_F(ChatWidgetView, EachOwnRowShowsTheDeliveryMarkOfItsStatus) {
  struct Case {
    const char* id;
    std::optional<ChatRowStatus> status;
    const char* icon;
  } cases[] = {{"sending", ChatRowStatus::sending, "clockIcon"},
               {"failed", ChatRowStatus::error, "errorCircle"},
               {"sent", ChatRowStatus::sent, "expandedCheckmark"},
               {"delivered", ChatRowStatus::delivered, "expandedCheckmark"},
               {"seen", ChatRowStatus::seen, "seenAllIcon"}};
  const QDateTime base = QDateTime::currentDateTime().addSecs(-600);
  QList<ChatRow> rows;
  int minute = 0;
  for (const auto& c : cases) {
    ChatRow own = row(ChatRowKind::text, c.id, "me", base.addSecs(60 * minute++), c.id);
    own.status = c.status;
    rows << own;
  }
  rows << row(ChatRowKind::text, "theirs", "ana", base.addSecs(60 * minute), "theirs");
  show(true, true, 1280, rows);
  for (const auto& c : cases) {
    auto* rowItem = view->item(QString("row_") + c.id);
    ASSERT_TRUE(rowItem) << c.id;
    QQuickItem* mark = nullptr;
    for (auto* shown : QmlView::shownItems(rowItem))
      if (shown->objectName().startsWith("metaStatus_")) mark = shown;
    ASSERT_TRUE(mark) << c.id;
    EXPECT_EQ(mark->property("name").toString(), c.icon) << c.id;
  }
  auto* theirs = view->item("row_theirs");
  ASSERT_TRUE(theirs);
  for (auto* shown : QmlView::shownItems(theirs))
    EXPECT_FALSE(shown->objectName().startsWith("metaStatus_"));
  view->snapshot("chat-delivery-marks");
}
}  // namespace
