// Frame times and memory of the chat list: 10,000 messages of mixed kinds (marked-up texts,
// mentions, replies, reactions, pictures, files, system lines) are made into rows and shown by
// the chat list at 1280 x 820 with the renderer the program would pick; the list then scrolls from
// the newest row to the oldest and back at a steady pace, and the median and 99th-percentile
// frame times and the resident memory are printed. Also times the rows' making and the markup of
// 100,000 characters of unclosed markers. Not a test: figures depend on the machine.
#include "chat_kit/chat_kit.h"
#include "chat_kit/model/chat_row_model.h"
#include "chat_kit/text/message_markup.h"
#include "conversation/rows/chat_rows.h"
#include "localization/translations.h"
#include "machine_context.h"
#include "scene_graph.h"
#include "ui_kit/tests/kit_engine.h"

#include <QElapsedTimer>
#include <QGuiApplication>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTimer>
#include <algorithm>
#include <cstdio>

namespace {

// Each feature recurs at its own prime step (7, 11, 13, 17, 29), so the features fall together in
// changing combinations. Message 0 meets every condition and gets them all. The content depends
// only on the index; only the times follow the clock.
QList<MessageEntity> mixedMessages(int count) {
  QList<MessageEntity> out;
  // At 90 s apart, 10,000 messages reach back 900,000 s, a little over ten days, and the last one
  // lies 90 s before now.
  const QDateTime start = QDateTime::currentDateTime().addSecs(-qint64(count) * 90);
  const char* longText =
      "A longer message that wraps over more than one line of the bubble, so the list holds rows of "
      "different heights, as a real conversation does on any ordinary working day.";
  const QStringList texts{"Morning **team**, the plan is at https://example.com/plan",
                          "_Quick_ question for <@u2>: can we ship ~~Friday~~ Monday?",
                          "See [the doc](https://example.com/doc) and __sign__ it",
                          "ok",
                          longText,
                          "👍"};
  for (int i = 0; i < count; ++i) {
    MessageEntity m;
    m.id = QString("m%1").arg(i);
    m.conversationId = "c1";
    m.senderId = i % 3 == 0 ? "me" : (i % 3 == 1 ? "u2" : "u3");
    m.senderName = i % 3 == 1 ? "Ana Ionescu" : "Ion Rusu";
    m.sentAt = start.addSecs(qint64(i) * 90);
    m.seq = i + 1;
    m.text = texts[i % texts.size()];
    m.mentionedUsers.insert("u2", "Ana");
    if (i % 7 == 0)
      m.reactions = {MessageReactionEntity{"👍", 2, true, {}},
                     MessageReactionEntity{"🎉", 1, false, {}}};
    // A reply quotes the message just before it: m11 quotes m10. Message 0 has none before it, so
    // it quotes itself as filled in so far.
    if (i % 11 == 0) m.replyTo = out.isEmpty() ? m : out.last();
    if (i % 13 == 0) {
      AttachmentEntity a;
      a.id = "a" + QString::number(i);
      a.filename = "report.pdf";
      a.contentType = "application/pdf";
      a.size = 1048576;
      m.attachments = {a};
    }
    // This assignment replaces the list, so where both steps meet (i = 0, 221, 442 and so on) the
    // report is dropped and the two pictures stay. Their ids differ by a suffix: p17 and p17b.
    if (i % 17 == 0) {
      AttachmentEntity a;
      a.id = "p" + QString::number(i);
      a.filename = "photo.jpg";
      a.contentType = "image/jpeg";
      m.attachments = {a, a.copyWith(&AttachmentEntity::id, a.id + "b")};
    }
    if (i % 29 == 0) m.systemEvent = SystemEventEntity{SystemEventType::unknown, Json::object()};
    out.append(m);
  }
  return out;
}

}  // namespace

int main(int argc, char** argv) {
  // Applied before the application and the first window exist, because Qt Quick settles on its
  // renderer when the first window is made.
  applySceneGraph(chooseSceneGraph(QProcessEnvironment::systemEnvironment(), "/dev/dri"));
  QGuiApplication app(argc, argv);
  // An unset variable or one that is not a number reads as 0, so those, zero and negative values
  // all give the default.
  const int pace = qEnvironmentVariableIntValue("TARVO_BENCH_SCROLL_PX") > 0
                       ? qEnvironmentVariableIntValue("TARVO_BENCH_SCROLL_PX")
                       : 240;  // pixels per frame
  Translations::instance().changeLanguage("en");
  printMachineContext();

  QElapsedTimer clock;
  clock.start();
  // Markers that never close: each of the three texts is 100,000 characters long.
  qsizetype markupRunCount = 0;
  // The run counts are added up and printed at the end, so the result of the formatting is used.
  for (const QString& unclosed :
       {QStringLiteral("[").repeated(100000), QStringLiteral("_a ").repeated(33334),
        QStringLiteral("**") + QString(99998, QLatin1Char('a'))})
    markupRunCount += MessageMarkup::format(unclosed, {}, "All").size();
  // Nanoseconds to milliseconds, then the mean of the three texts: 90,000,000 ns in all gives 30
  // ms.
  const double markupMs = double(clock.nsecsElapsed()) / 1e6 / 3;

  // The messages are made before the clock restarts, so the figure for the rows leaves their
  // making out.
  const auto messages = mixedMessages(10000);
  clock.restart();
  ChatRowContext context;
  // The same id as the sender of every third message and as currentUserId in the QML below; change
  // them together.
  context.myId = "me";
  QList<ChatRow> rows;
  for (const auto& m : messages) rows.append(ChatRows::fromMessage(m, context));
  const double rowsMs = double(clock.nsecsElapsed()) / 1e6;

  // Declared before the engine and the window, which use it, so that it outlives both.
  ChatRowModel model;
  model.replaceAll(rows);
  QQmlEngine engine;
  setUpKitEngine(engine);
  QQmlComponent component(&engine);
  // The alias gives the C++ side the inner list view to scroll. The URL names this text in error
  // messages and is the base for relative paths.
  component.setData(
      "import QtQuick\nimport Tarvo.ChatKit\n"
      "Window {\n  width: 1280; height: 820; visible: true\n  required property ChatRowModel rows\n"
      "  property alias list: chat.listView\n"
      "  ChatWidget {\n    id: chat\n    anchors.fill: parent\n    chatController: rows\n    currentUserId: 'me'\n"
      "    isDesktop: true\n    senderNameOf: (row) => row.authorId === 'u2' ? 'Ana Ionescu' : 'Ion Rusu'\n"
      "    composer: Component { DesktopComposer { chatModel: rows; hint: 'Message' } }\n  }\n}\n",
      QUrl("qrc:/bench/ChatListBench.qml"));
  // rows is a required property, so it has to be given at creation. A failed creation returns
  // null, which the cast passes on, so the one check below covers that and a root that is not a
  // window.
  QObject* root = component.createWithInitialProperties({{"rows", QVariant::fromValue(&model)}});
  auto* window = qobject_cast<QQuickWindow*>(root);
  if (!window) {
    std::fprintf(stderr, "the list did not load: %s\n", qPrintable(component.errorString()));
    return 1;
  }
  auto* list = root->property("list").value<QQuickItem*>();

  std::vector<double> frames;
  QElapsedTimer frameClock;
  bool towardsOldest = true;
  int frameCount = 0;
  // Each finished frame moves the list and asks for the next, so the scroll runs as fast as frames
  // are drawn. Naming the window as context runs the handler on the window's own thread even when
  // a render thread emits the signal, so the list and the counters are touched from one thread.
  QObject::connect(window, &QQuickWindow::frameSwapped, window, [&] {
    // The first swap only starts the clock, so n swaps give n - 1 times. Each time spans the
    // scroll step, the drawing and any wait for the display.
    if (frameClock.isValid()) frames.push_back(double(frameClock.nsecsElapsed()) / 1e6);
    frameClock.restart();
    ++frameCount;
    // A BottomToTop list: the oldest rows lie towards the smaller offsets.
    const double y = list->property("contentY").toDouble();
    // Read anew on every frame, because a ListView estimates its origin and content height from
    // the rows made so far. With origin -5000, content height 5000 and a list 700 high, the
    // offsets run from -5000 to -700.
    const double origin = list->property("originY").toDouble();
    const double top = origin;
    const double bottom = origin + list->property("contentHeight").toDouble() - list->height();
    if (towardsOldest) {
      list->setProperty("contentY", std::max(top, y - pace));
      // Reaching the computed end is not enough, since the estimate may move once more rows are
      // made; the list must also report that it is at its beginning. Until then the next frame
      // tries again.
      if (y - pace <= top && list->property("atYBeginning").toBool()) towardsOldest = false;
    } else {
      list->setProperty("contentY", std::min(bottom, y + pace));
      if (y + pace >= bottom && list->property("atYEnd").toBool()) QCoreApplication::quit();
    }
    // Qt Quick draws on demand, so without this request a step that leaves the offset unchanged
    // would end the chain of frames.
    window->update();
  });
  QTimer::singleShot(600000, &app, &QCoreApplication::quit);  // a bound, whatever happens
  window->update();
  app.exec();

  // Asks the window what it really draws with, so it must come before the window is deleted.
  const QString renderer =
      window->rendererInterface()->graphicsApi() == QSGRendererInterface::Software ? "software"
                                                                                   : "rhi";
  std::printf("chat list: 10000 messages, %lld rows, %s renderer, %d px per frame, %d frames\n",
              qlonglong(rows.size()), qPrintable(renderer), pace, frameCount);
  std::printf(
      "rows made in %.1f ms; 100000 characters of unclosed markers formatted in %.1f ms "
      "(target under 50; %lld runs)\n",
      rowsMs, markupMs, qlonglong(markupRunCount));
  std::printf("frame time: median %.1f ms (target 16.7), 99th percentile %.1f ms (target 25)\n",
              percentileOf(frames, 0.5), percentileOf(frames, 0.99));
  // Taken while the window, the rows and the source messages are all still alive, so the figure
  // includes them.
  std::printf("resident memory: %.0f MB (target at most 120)\n", residentMegabytes());
  // The root has no parent to delete it, and it must go before the engine and the model do.
  delete root;
  return 0;
}
