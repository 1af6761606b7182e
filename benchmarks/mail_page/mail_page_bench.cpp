// The mail page's costs: `mailCleanHtml` and the HTML-to-text conversion of mail without a plain
// part (`plainFromHtml`) of a 1 MiB body (aim: under 50 ms each), a 200 KB HTML body from creation
// to its first frame, and the message list with 300 loaded rows scrolled end to end and back at
// 1280 x 820 (median and 99th-percentile frame times, and the resident memory the page adds to the
// idle program; aim: under 40 MB). The mailbox is held in memory, so the figures are the screens'
// own. Not a test: figures depend on the machine.
#include "mail/mail_body.h"
#include "mail/mail_controller.h"
#include "mail/mail_theme.h"
#include "mail_data/mail_content.h"
#include "mail_domain/injector.h"
#include "scene_graph.h"
#include "ui_kit/tests/kit_engine.h"

#include <QElapsedTimer>
#include <QFile>
#include <QGuiApplication>
#include <QPointer>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTimer>
#include <algorithm>
#include <cmath>
#include <cstdio>

namespace {

qint64 residentKilobytes() {
  QFile status("/proc/self/status");
  if (!status.open(QIODevice::ReadOnly)) return -1;
  // A line such as "VmRSS:   51200 kB" loses its first six characters, is trimmed and split at the
  // spaces, and gives 51200.
  for (const QByteArray& line : status.readAll().split('\n'))
    if (line.startsWith("VmRSS:")) return line.mid(6).trimmed().split(' ').value(0).toLongLong();
  return -1;
}

// Takes the values by copy, so sorting leaves the caller's order alone. The rank is rounded to the
// nearest index: for 200 values and p = 0.99, 0.99 * 199 = 197.01 picks index 197. No values give
// 0.
double percentile(std::vector<double> values, double p) {
  if (values.empty()) return 0;
  std::sort(values.begin(), values.end());
  return values[std::min(values.size() - 1, size_t(std::llround(p * double(values.size() - 1))))];
}

// A newsletter-like body: tables, spacer cells, inline styles, a comment and a style sheet.
QString bodyOf(qsizetype size) {
  const QString block = QStringLiteral(
      "<!-- block --><table width=\"600\"><tr><td style=\"padding:12px\"><p style=\"color:#333\">"
      "Quarterly <b>figures</b> are in; see <a href=\"https://example.com/q\">the report</a> for "
      "the detail of every region and product line.</p></td><td width=\"1\" "
      "bgcolor=\"#dddddd\">&nbsp;</td><td>Summary &amp; notes</td></tr></table>"
      "<style>p{margin:0}</style>\n");
  QString out;
  // The loop adds whole blocks and can pass `size` by up to one block, so that much is reserved as
  // well. `size` counts UTF-16 code units, not bytes.
  out.reserve(size + block.size());
  while (out.size() < size) out += block;
  // One quoted reply closes the body, after the length has been reached.
  return out + QStringLiteral("<div class=\"gmail_quote\">On Monday Ana wrote:<br>old</div>");
}

// Each run is timed on its own and none is thrown away as a warm-up; with seven runs the median is
// the fourth fastest, so up to three slow ones do not move it.
template <class F>
double medianMs(int runs, F&& work) {
  std::vector<double> times;
  for (int i = 0; i < runs; ++i) {
    QElapsedTimer clock;
    clock.start();
    work();
    times.push_back(double(clock.nsecsElapsed()) / 1e6);
  }
  return percentile(times, 0.5);
}

// Answers from memory without waiting. `rows` has to be filled before the page asks for messages;
// the folder and the filter are ignored, so each folder shows the same rows.
class MemoryMailbox : public MailRepository {
public:
  QList<MailMessageEntity> rows;
  QCoro::Task<Either<MailboxEntity>> getMailbox() override {
    MailboxEntity box;
    box.address = {"me@example.com", "Me"};
    box.folders = {MailFolderEntity{"in", "Inbox", MailFolderKind::inbox, 40, 300},
                   MailFolderEntity{"arch", "Archive", MailFolderKind::archive, 0, 0}};
    co_return box;
  }
  QCoro::Task<Either<MailMessagesPage>> getMessages(MailFilter, QString, qint64 position,
                                                    QString) override {
    // All rows come in the answer for position 0 and later positions are empty, so no further rows
    // arrive while the list is being scrolled.
    co_return MailMessagesPage{position == 0 ? rows : QList<MailMessageEntity>{}, 0};
  }
  QCoro::Task<Either<MailMessageEntity>> getMessage(QString) override {
    co_return left(OtherFailure("none"));
  }
  QCoro::Task<Either<QList<MailMessageEntity>>> getThread(QString) override {
    co_return QList<MailMessageEntity>{};
  }
  QCoro::Task<Either<MailMessageEntity>> updateMessage(QString, std::optional<QString>,
                                                       std::optional<bool>,
                                                       std::optional<bool>) override {
    co_return left(OtherFailure("none"));
  }
  QCoro::Task<Either<void>> markFolderRead(QString) override { co_return Either<void>{}; }
  QCoro::Task<Either<QList<MailAddressEntity>>> searchDirectory(QString) override {
    co_return QList<MailAddressEntity>{};
  }
  QCoro::Task<Either<MailMessageEntity>> send(QString, QList<MailAddressEntity>, QString,
                                              QList<MailAddressEntity>,
                                              QList<MailAddressEntity>) override {
    co_return left(OtherFailure("none"));
  }
};

// The remainders mix the looks of the rows: of 300, 100 are unread, 60 starred and 50 have
// attachments. A multiple of 6 is also one of 3, so rows with attachments are unread too.
QList<MailMessageEntity> rowsOf(int count) {
  QList<MailMessageEntity> out;
  const QDateTime now = QDateTime::currentDateTime();
  for (int i = 0; i < count; ++i) {
    MailMessageEntity m;
    m.id = QStringLiteral("m%1").arg(i);
    m.threadId = m.id;
    m.from = {QStringLiteral("person%1@example.com").arg(i % 17),
              QStringLiteral("Person %1").arg(i % 17)};
    m.to = {{"me@example.com", "Me"}};
    m.subject = QStringLiteral("Subject line number %1 about the plans").arg(i);
    m.previewText = QStringLiteral(
                        "A preview of message %1, long enough to be cut at the edge of "
                        "the list pane like real mail.")
                        .arg(i);
    // Rows run from newest to oldest, seven hours apart, so 300 of them reach back about 87 days.
    // `now` is read once, which keeps the steps exact.
    m.date = now.addSecs(-qint64(i) * 3600 * 7);
    m.isRead = i % 3 != 0;
    m.isStarred = i % 5 == 0;
    m.threadSize = 1 + i % 4;
    if (i % 6 == 0) m.attachments = {{"report.pdf", 120000}, {"sheet.xlsx", 4000}, {"a.png", 900}};
    out << m;
  }
  return out;
}

// Runs the event loop until `done` holds or `ms` pass.
template <class F>
void spinUntil(F&& done, int ms) {
  QElapsedTimer clock;
  clock.start();
  // processEvents returns as soon as nothing is pending, so this polls and does not sleep. Running
  // out of time is not reported: a caller that cares must test its condition again.
  while (!done() && clock.elapsed() < ms)
    QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
}

}  // namespace

int main(int argc, char** argv) {
  // Comes before the application object, because Qt Quick's renderer has to be settled before the
  // first window is made.
  applySceneGraph(chooseSceneGraph(QProcessEnvironment::systemEnvironment(), "/dev/dri"));
  QGuiApplication app(argc, argv);

  const QString big = bodyOf(1024 * 1024);
  // Collects the lengths of the results and is printed at the end as `kept % 2`, so that the timed
  // work has a visible use and cannot be optimised away.
  qsizetype kept = 0;
  const double cleanMs = medianMs(7, [&] { kept += mailCleanHtml(big).size(); });
  const double plainMs = medianMs(7, [&] { kept += plainFromHtml(big).size(); });

  QQmlEngine engine;
  setUpKitEngine(engine);

  // A 200 KB HTML body: from creation to its first frame.
  const QString body = mailCleanHtml(bodyOf(200 * 1024));
  QQmlComponent bodyComponent(&engine);
  bodyComponent.setData(
      "import QtQuick\nimport Tarvo.Mail\nWindow { width: 900; height: 820; visible: true\n"
      "  required property string html\n"
      "  Flickable { anchors.fill: parent; contentHeight: b.height\n"
      "    MailBody { id: b; width: 860; message: ({ isHtml: true, main: html }) } } }\n",
      QUrl("qrc:/bench/MailBodyBench.qml"));
  // Started after the HTML was cleaned and the QML handed over, so the figure covers creating the
  // window, laying out the body and drawing it.
  QElapsedTimer firstFrame;
  firstFrame.start();
  // `html` is a required property, so it must be given at creation; a plain create() would fail.
  QObject* bodyRoot = bodyComponent.createWithInitialProperties({{"html", body}});
  // The cast gives null both when creation failed and when the root is not a window, so one test
  // covers both.
  auto* bodyWindow = qobject_cast<QQuickWindow*>(bodyRoot);
  if (!bodyWindow) {
    std::fprintf(stderr, "the body did not load: %s\n", qPrintable(bodyComponent.errorString()));
    return 1;
  }
  double bodyMs = -1;
  // The signal comes with every frame; the negative start value lets just the first one be
  // recorded. If none arrives within the minute, -1 is printed.
  QObject::connect(bodyWindow, &QQuickWindow::frameSwapped, bodyWindow, [&] {
    if (bodyMs < 0) bodyMs = double(firstFrame.nsecsElapsed()) / 1e6;
  });
  spinUntil([&] { return bodyMs >= 0; }, 60000);
  delete bodyRoot;
  // A condition that never holds makes this a pause of 300 ms, in which events left by the deleted
  // window are handled before the idle memory is read.
  spinUntil([] { return false; }, 300);

  // 300 loaded rows, scrolled.
  const qint64 idleKb = residentKilobytes();
  ServiceLocator locator;
  auto repository = std::make_shared<MemoryMailbox>();
  repository->rows = rowsOf(300);
  locator.registerLazy<MailRepository>([repository] { return repository; });
  initMailDomain(locator);
  auto controller = std::make_shared<MailController>(locator);
  // The QML below names no controller, so this one is registered under its tag before the page is
  // created; the same object is watched for its 300 messages.
  ControllerRegistry::instance().put(controller, QString::fromLatin1(MailController::kTag));
  QQmlComponent page(&engine);
  page.setData(
      "import QtQuick\nimport Tarvo.Mail\nWindow { width: 1280; height: 820; visible: true\n"
      "  MailMainPage { anchors.fill: parent } }\n",
      QUrl("qrc:/bench/MailPageBench.qml"));
  QObject* root = page.create();
  auto* window = qobject_cast<QQuickWindow*>(root);
  if (!window) {
    std::fprintf(stderr, "the page did not load: %s\n", qPrintable(page.errorString()));
    return 1;
  }
  spinUntil([&] { return controller->messages.size() == 300; }, 30000);
  // The list can be made anew when the page settles its layout: held weakly, found again.
  QPointer<QQuickItem> list;
  // A list can exist before its rows have a height. Waiting until the content is taller than the
  // view makes sure there is something to scroll.
  spinUntil(
      [&] {
        list = root->findChild<QQuickItem*>("mailMessages");
        return list && list->property("contentHeight").toDouble() > list->height();
      },
      30000);
  if (!list) {
    std::fprintf(stderr, "no list\n");
    return 1;
  }
  // The step is fixed per frame and not per second, so slow frames make the run longer but do not
  // make the list jump further.
  const int pace = 240;
  std::vector<double> frames;
  QElapsedTimer frameClock;
  bool down = true;
  int frameCount = 0;
  // Each frame moves the list and asks for the next one. Frames may be swapped on a render thread;
  // with the window as context object the lambda runs in the window's own thread, so it can touch
  // items and locals without a lock.
  QObject::connect(window, &QQuickWindow::frameSwapped, window, [&] {
    // A frame's time is the gap between two swaps, so the first swap just starts the clock.
    if (frameClock.isValid()) frames.push_back(double(frameClock.nsecsElapsed()) / 1e6);
    frameClock.restart();
    ++frameCount;
    if (!list) list = root->findChild<QQuickItem*>("mailMessages");
    if (!list) {
      // Asks for another frame even without a list; otherwise no swap would follow and the run
      // would stand still until the time limit.
      window->update();
      return;
    }
    const double y = list->property("contentY").toDouble();
    const double bottom = list->property("contentHeight").toDouble() - list->height();
    // With bottom = 1000 the list goes 0, 240, 480, 720, 960, 1000, then turns and goes 760, 520,
    // 280, 40, 0, where the loop is told to quit. Both ends are clamped, so the last step each way
    // is shorter.
    if (down) {
      list->setProperty("contentY", std::min(bottom, y + pace));
      if (y + pace >= bottom) down = false;
    } else {
      list->setProperty("contentY", std::max(0.0, y - pace));
      if (y - pace <= 0) QCoreApplication::quit();
    }
    window->update();
  });
  // Ends the run after five minutes if the list has not come back to the top, for instance when no
  // frames are delivered.
  QTimer::singleShot(300000, &app, &QCoreApplication::quit);
  // Requests the first frame; from then on the handler keeps the chain going.
  window->update();
  app.exec();
  // Read while the window still exists, so that the page's memory is included.
  const qint64 pageKb = residentKilobytes();

  std::printf(
      "mail page: 1 MiB body cleaned in %.1f ms, made plain in %.1f ms (aim: under 50 each)\n",
      cleanMs, plainMs);
  std::printf("a 200 KB HTML body to its first frame: %.1f ms\n", bodyMs);
  std::printf("300 rows, %d px per frame, %d frames: median %.1f ms, 99th percentile %.1f ms\n",
              pace, frameCount, percentile(frames, 0.5), percentile(frames, 0.99));
  std::printf("resident memory added by the page: %.1f MB (aim: under 40); %lld\n",
              double(pageKb - idleKb) / 1024.0, qlonglong(kept % 2));
  // Nothing else owns the root object, and it has to go while the engine that created it is still
  // alive.
  delete root;
  return 0;
}
