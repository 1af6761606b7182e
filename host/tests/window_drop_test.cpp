/*
 * Sends drag events straight to windows and checks what ChatWindowDrops reports on the
 * "tarvo/window_drop" channel. The fixture plays the library side: its handler records each
 * message in messages_, and the tests compare that list with the events sent. Messages may come
 * after the event call has returned, so tests wait for an expected count, or call settle() when
 * nothing more should come. The fixture points TMPDIR at a folder of its own before any drop,
 * because the copies are made under it.
 */
#include "chat_window_drops.h"
#include "common/host/host_channel.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <QDir>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QMimeData>
#include <QQuickWindow>
#include <QRegularExpression>
#include <QTemporaryDir>

#include "support/async.h"

namespace {

using Side = HostMessenger::Side;

// Each test starts with main_ registered as the main window and chat_ already activated once, so
// chat_ has a drop target from the start.
class WindowDrop : public ::testing::Test {
protected:
  void SetUp() override {
    // The copies go under a temporary folder of this test only.
    savedTmp_ = qgetenv("TMPDIR");
    qputenv("TMPDIR", tmp_.path().toUtf8());
    messenger_.setHandler(Side::Library, "tarvo/window_drop",
                          [this](const QString& method, const QVariant& args, auto reply) {
                            // Kept in order of arrival as method and arguments, so a test can
                            // check both the count and the sequence.
                            messages_.append({method, args.toMap()});
                            reply(HostReply::success());
                          });
    drops_.start(messenger_, &main_);
    drops_.windowBecameKey(&chat_);
  }
  void TearDown() override { qputenv("TMPDIR", savedTmp_); }

  // The file is closed, and its content flushed, when the function returns, so the path can be
  // dropped at once. The open is checked with EXPECT because a fatal gtest assertion cannot be
  // used in a function that returns a value.
  QString makeFile(const QString& name, const QByteArray& content) {
    QString path = QDir(sources_.path()).filePath(name);
    QFile f(path);
    EXPECT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(content);
    return path;
  }
  // Sends a drag's enter, then its drop or leave, to the window the way the window system does.
  bool enter(QWindow& window, QMimeData& data) {
    // A drag event starts out ignored and sendEvent delivers it before returning, so a true result
    // means that something in the window took the drag.
    QDragEnterEvent event(QPoint(10, 10), Qt::CopyAction | Qt::MoveAction, &data, Qt::LeftButton,
                          Qt::NoModifier);
    QCoreApplication::sendEvent(&window, &event);
    return event.isAccepted();
  }
  bool drop(QWindow& window, QMimeData& data) {
    QDropEvent event(QPointF(10, 10), Qt::CopyAction | Qt::MoveAction, &data, Qt::LeftButton,
                     Qt::NoModifier);
    QCoreApplication::sendEvent(&window, &event);
    return event.isAccepted();
  }
  void leave(QWindow& window) {
    QDragLeaveEvent event;
    QCoreApplication::sendEvent(&window, &event);
  }
  // The second pass handles events that the first one posted. It serves the tests that expect
  // silence, where there is no condition to wait for.
  void settle() {
    QCoreApplication::processEvents();
    QCoreApplication::processEvents();
  }

  // Members are destroyed in reverse order: both windows go before drops_, and drops_ before the
  // messenger it was started with.
  QTemporaryDir tmp_;
  QTemporaryDir sources_;
  QByteArray savedTmp_;
  HostMessenger messenger_;
  ChatWindowDrops drops_;
  QQuickWindow main_;
  QQuickWindow chat_;
  QList<std::pair<QString, QVariantMap>> messages_;
};

TEST_F(WindowDrop, TwoFilesAndAFolderGiveEnteredThenDroppedWithTwoPrivateCopies) {
  const QString a = makeFile("report.pdf", "pdf bytes");
  const QString b = makeFile("photo one.jpg", "jpg bytes");
  QDir(sources_.path()).mkdir("folder");
  QMimeData data;
  // The folder stands between the two files, so the test shows both that it is skipped and that
  // the files keep their order.
  data.setUrls({QUrl::fromLocalFile(a), QUrl::fromLocalFile(sources_.path() + "/folder"),
                QUrl::fromLocalFile(b)});
  EXPECT_TRUE(enter(chat_, data));
  EXPECT_TRUE(drop(chat_, data));
  ASSERT_TRUE(waitUntil([&] { return messages_.size() == 2; }));
  const qint64 viewId = ChatWindowDrops::viewIdOf(&chat_);
  EXPECT_GT(viewId, 0);
  EXPECT_EQ(messages_[0].first, "drag");
  EXPECT_EQ(messages_[0].second, (QVariantMap{{"viewId", viewId}, {"phase", "entered"}}));
  const QVariantMap dropped = messages_[1].second;
  EXPECT_EQ(dropped.value("phase").toString(), "dropped");
  EXPECT_EQ(dropped.value("viewId").toLongLong(), viewId);
  const QStringList paths = dropped.value("paths").toStringList();
  ASSERT_EQ(paths.size(), 2);
  // A copy is named "dropped_", an upper-case UUID, "_" and the original name. The capture takes
  // all of the rest, so a name with a space, such as "photo one.jpg", must come through whole.
  const QRegularExpression name(
      "^dropped_[0-9A-F]{8}-[0-9A-F]{4}-[0-9A-F]{4}-[0-9A-F]{4}-[0-9A-F]{12}_(.+)$");
  const QStringList originals{"report.pdf", "photo one.jpg"};
  const QByteArray contents[] = {"pdf bytes", "jpg bytes"};
  for (int i = 0; i < 2; ++i) {
    const QFileInfo copy(paths[i]);
    const auto match = name.match(copy.fileName());
    ASSERT_TRUE(match.hasMatch()) << copy.fileName().toStdString();
    EXPECT_EQ(match.captured(1), originals[i]);
    QFile f(paths[i]);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), contents[i]);
  }
  // The folder of the copies: inside the temporary folder, with a name of its own, for the member
  // only.
  const QFileInfo folder(QFileInfo(paths[0]).absolutePath());
  // Both copies of one drop share a folder that lies directly in the temporary folder, and its
  // name must not be the bare template with the X's still in it.
  EXPECT_EQ(QFileInfo(paths[1]).absolutePath(), folder.absoluteFilePath());
  EXPECT_EQ(folder.absolutePath(), QFileInfo(tmp_.path()).absoluteFilePath());
  EXPECT_NE(folder.fileName(), "tarvo-drops-XXXXXX");
  struct stat st {};
  ASSERT_EQ(::stat(folder.absoluteFilePath().toLocal8Bit().constData(), &st), 0);
  // The mask leaves only the permission bits; 0700 gives the owner full access and group and
  // others none.
  EXPECT_EQ(st.st_mode & 0777, 0700u);
}

// Neither drop follows an enter, so a drop has to work by itself. The second copy must not replace
// the first: the paths differ and both files exist afterwards.
TEST_F(WindowDrop, TheSameFileTwiceGivesTwoCopies) {
  const QString a = makeFile("a.txt", "A");
  QMimeData data;
  data.setUrls({QUrl::fromLocalFile(a)});
  drop(chat_, data);
  drop(chat_, data);
  ASSERT_TRUE(waitUntil([&] { return messages_.size() == 2; }));
  const QString first = messages_[0].second.value("paths").toStringList().value(0);
  const QString second = messages_[1].second.value("paths").toStringList().value(0);
  EXPECT_FALSE(first.isEmpty());
  EXPECT_NE(first, second);
  EXPECT_TRUE(QFile::exists(first) && QFile::exists(second));
}

// The refused enter sends no message, but the leave is still reported as "exited", without a
// "paths" key.
TEST_F(WindowDrop, TextDragSendsNothingUntilItLeaves) {
  QMimeData text;
  text.setText("just words");
  EXPECT_FALSE(enter(chat_, text)) << "a drag without files is left to the window's own items";
  settle();
  EXPECT_TRUE(messages_.isEmpty());
  leave(chat_);
  ASSERT_TRUE(waitUntil([&] { return messages_.size() == 1; }));
  EXPECT_EQ(messages_[0].second.value("phase").toString(), "exited");
  EXPECT_FALSE(messages_[0].second.contains("paths"));
}

TEST_F(WindowDrop, NothingUsableStillSendsDroppedWithAnEmptyListAndRefusesTheDrop) {
  QMimeData data;
  // One path does not exist and the other is a folder, so neither gives a copy.
  data.setUrls({QUrl::fromLocalFile(sources_.path() + "/missing.txt"),
                QUrl::fromLocalFile(sources_.path())});
  EXPECT_FALSE(drop(chat_, data));
  ASSERT_TRUE(waitUntil([&] { return messages_.size() == 1; }));
  EXPECT_EQ(messages_[0].second.value("phase").toString(), "dropped");
  // Checked apart from the emptiness below, since a missing key would read as an empty list too.
  EXPECT_TRUE(messages_[0].second.contains("paths"));
  EXPECT_TRUE(messages_[0].second.value("paths").toStringList().isEmpty());
}

TEST_F(WindowDrop, MainWindowHostPopupsAndWindowsNeverActivatedGetNoTarget) {
  drops_.windowBecameKey(&main_);
  QQuickWindow never;
  QQuickWindow popup;
  // Set before the activation below, so that the popup is already marked when drops_ first sees
  // it.
  popup.setProperty("tarvoHostPopup", true);
  drops_.windowBecameKey(&popup);
  EXPECT_FALSE(drops_.hasDropTarget(&main_));
  EXPECT_FALSE(drops_.hasDropTarget(&never));
  EXPECT_FALSE(drops_.hasDropTarget(&popup));
  EXPECT_TRUE(drops_.hasDropTarget(&chat_));
  EXPECT_EQ(ChatWindowDrops::viewIdOf(&main_), 0);
  const QString a = makeFile("a.txt", "A");
  QMimeData data;
  data.setUrls({QUrl::fromLocalFile(a)});
  // Each window gets a real file, so the silence comes from the missing target and not from the
  // data.
  for (QQuickWindow* w : {&main_, &never, &popup}) {
    enter(*w, data);
    drop(*w, data);
  }
  settle();
  EXPECT_TRUE(messages_.isEmpty());
}

TEST_F(WindowDrop, ActivatingAgainAddsNoSecondTarget) {
  const qint64 id = ChatWindowDrops::viewIdOf(&chat_);
  drops_.windowBecameKey(&chat_);
  drops_.windowBecameKey(&chat_);
  EXPECT_EQ(ChatWindowDrops::viewIdOf(&chat_), id);
  QMimeData data;
  data.setUrls({QUrl::fromLocalFile(makeFile("a.txt", "A"))});
  enter(chat_, data);
  // Waiting for at least one message and then settling gives a second target's message time to
  // arrive before the exact count is checked.
  ASSERT_TRUE(waitUntil([&] { return messages_.size() >= 1; }));
  settle();
  EXPECT_EQ(messages_.size(), 1) << "one drop target, one message";
}

}  // namespace
