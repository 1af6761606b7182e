/*
 * Checks how a second launch finds the first through a local socket and hands over its arguments,
 * and which socket path may be used for that. One object listens under a name and another, or a
 * raw socket, connects to it; the results come back as signals while the test waits in the event
 * loop. The later tests change environment variables, folder modes and owners, and expect an empty
 * name or a refused hand-over when the place or the listener belongs to someone else.
 */
#include "desktop/single_instance.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QLocalSocket>
#include <QProcess>
#include <QTemporaryDir>
#include <functional>
#include <vector>

#include "support/async.h"

namespace {

TEST(SingleInstanceLinks, OnlyArgumentsWithASchemeAreLinks) {
  struct Case {
    const char* argument;
    bool link;
  };
  // Having a scheme is not enough: "C:/x" parses as a URL with the scheme "c", and the file:
  // address has one too, yet both must be left out.
  const Case cases[] = {
      {"tarvo://meet/abc-defg-hij", true},
      {"tarvo://qr-login?sid=1&n=2", true},
      {"https://app.example.org/meet/abc", true},
      {"mailto:someone@example.org", true},
      {"/home/me/file.pdf", false},
      {"file:///home/me/file.pdf", false},
      {"C:/x", false},
      {"--reverse", false},
      {"-platform", false},
      {"plain words", false},
      {"", false},
  };
  for (const Case& c : cases)
    EXPECT_EQ(SingleInstance::linksIn({c.argument}).size(), c.link ? 1 : 0) << c.argument;
}

TEST(SingleInstanceLinks, ASecondLaunchHandsOverItsArgumentsAndLinks) {
  QTemporaryDir dir;
  // A name in a temporary folder keeps the test apart from a copy of the application that is
  // really running.
  const QString name = dir.filePath("instance");
  SingleInstance first(name);
  ASSERT_TRUE(first.listen());
  EXPECT_EQ(SingleInstance::current(), &first);
  int shown = 0;
  QStringList arguments;
  QList<QUrl> links;
  QObject::connect(&first, &SingleInstance::showRequested, [&] { ++shown; });
  QObject::connect(&first, &SingleInstance::argumentsReceived,
                   [&](const QStringList& a) { arguments = a; });
  QObject::connect(&first, &SingleInstance::linkReceived, [&](const QUrl& u) { links.append(u); });

  SingleInstance second(name);
  // The message is made of lines, as the raw ones in the next test show, so an argument with its
  // own line break proves that arguments are encoded on the way.
  const QStringList sent{"tarvo://meet/abc", "--flag", "a line\nbreak and ünïcode",
                         "https://x.example/p?q=1%202"};
  ASSERT_TRUE(second.notifyRunning(1000, sent));
  ASSERT_TRUE(waitUntil([&] { return shown == 1 && links.size() == 2; }, 3000));
  // All four arguments arrive in order, while only the two that are links are also reported as
  // links.
  EXPECT_EQ(arguments, sent);
  EXPECT_EQ(links[0], QUrl("tarvo://meet/abc"));
  EXPECT_EQ(links[1].host(), "x.example");
}

TEST(SingleInstanceLinks, AnOlderLaunchMessageStillShowsAndOversizedOnesAreDropped) {
  QTemporaryDir dir;
  const QString name = dir.filePath("instance");
  SingleInstance first(name);
  ASSERT_TRUE(first.listen());
  int shown = 0;
  QObject::connect(&first, &SingleInstance::showRequested, [&] { ++shown; });

  QLocalSocket old;
  old.connectToServer(name);
  ASSERT_TRUE(old.waitForConnected(1000));
  // A bare line with nothing after it, on a connection that stays open, is enough to show the
  // window.
  old.write("show\n");
  old.flush();
  ASSERT_TRUE(waitUntil([&] { return shown == 1; }, 3000));

  QLocalSocket flood;
  flood.connectToServer(name);
  ASSERT_TRUE(flood.waitForConnected(1000));
  // One argument of 300 * 1024 = 307200 bytes. The listener has to close the connection, and the
  // "show" at the start of this message must not count either.
  flood.write("show\narg " + QByteArray(300 * 1024, 'a') + "\nend\n");
  flood.flush();
  EXPECT_TRUE(waitUntil([&] { return flood.state() == QLocalSocket::UnconnectedState; }, 3000));
  // Gives a late signal the chance to arrive before the counter is checked.
  QCoreApplication::processEvents();
  EXPECT_EQ(shown, 1);
}

}  // namespace

namespace {

// Sets an environment variable for one scope and puts the old value back.
class ScopedEnv {
public:
  // The old state is read in the initialisers, before the body changes the variable. A null value
  // unsets it, while an empty but non-null one would set it to nothing.
  ScopedEnv(const char* name, const QByteArray& value)
      : name_(name), had_(qEnvironmentVariableIsSet(name)), old_(qgetenv(name)) {
    if (value.isNull())
      qunsetenv(name);
    else
      qputenv(name, value);
  }
  ~ScopedEnv() {
    if (had_)
      qputenv(name_, old_);
    else
      qunsetenv(name_);
  }

private:
  // Only the pointer is kept, so the name must outlive the object; the callers pass string
  // literals.
  const char* name_;
  // Tells a variable that was unset from one that was set but empty, which the old value alone
  // would not clearly show.
  bool had_;
  QByteArray old_;
};

TEST(SingleInstancePlace, TheSocketLivesOnlyInAFolderOfThisUserClosedToOthers) {
  QTemporaryDir tmp;
  ASSERT_TRUE(tmp.isValid());
  // Moves the temporary folder, and with it the fallback folder of this user, into the test's own
  // directory.
  ScopedEnv tmpdir("TMPDIR", tmp.path().toUtf8());
  const QString own = tmp.filePath(QStringLiteral("tarvo-%1").arg(::geteuid()));
  const QString runtime = tmp.filePath("runtime");
  ASSERT_TRUE(QDir().mkpath(runtime));
  // Uses lstat so that a link is reported as itself and not as its target. A path that does not
  // exist gives 0.
  const auto mode = [](const QString& path) {
    struct stat info {};
    return ::lstat(QFile::encodeName(path).constData(), &info) == 0 ? (info.st_mode & 0777) : 0u;
  };

  struct Case {
    const char* name;
    std::function<void()> arrange;
    QByteArray runtimeDir;  // null: unset
    QString expected;       // empty: no single instance at all
  };
  // The order matters, since each case starts from what the one before left on disk. The folder
  // made in the third case is the one opened to 0777 in the fourth, and the last two first clear
  // the place they want to occupy.
  const std::vector<Case> cases = {
      {"a private runtime folder", [&] { ::chmod(QFile::encodeName(runtime), 0700); },
       runtime.toUtf8(), QDir(runtime).filePath("tarvo-instance")},
      {"a runtime folder others may enter falls back to our own",
       [&] { ::chmod(QFile::encodeName(runtime), 0777); }, runtime.toUtf8(),
       QDir(own).filePath("instance")},
      {"no runtime folder: ours is made", [&] { QDir(own).removeRecursively(); }, QByteArray(),
       QDir(own).filePath("instance")},
      {"ours left open is closed again", [&] { ::chmod(QFile::encodeName(own), 0777); },
       QByteArray(), QDir(own).filePath("instance")},
      {"a link in its place is never followed",
       [&] {
         // The folder has to go first, as a link cannot be created over an existing name.
         QDir(own).removeRecursively();
         QFile::link(runtime, own);
       },
       QByteArray(), QString()},
      {"a file in its place",
       [&] {
         // Removes the link left by the case before, not the runtime folder it points to.
         QFile::remove(own);
         QFile f(own);
         f.open(QIODevice::WriteOnly);
       },
       QByteArray(), QString()},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    c.arrange();
    ScopedEnv xdg("XDG_RUNTIME_DIR", c.runtimeDir);
    EXPECT_EQ(SingleInstance::defaultName(), c.expected);
    // Only for cases answered with our own folder: whether newly made or found at 0777, it must
    // end at exactly 0700.
    if (c.expected.startsWith(own)) {
      EXPECT_EQ(mode(own), 0700u);
    }
  }
  // Clears the file of the last case, or the mkdir below would fail.
  QFile::remove(own);

  // Another user's folder under our name is never used (needs the right to give it away).
  if (::geteuid() == 0) {
    ASSERT_TRUE(QDir().mkdir(own));
    // The mode is made correct at 0700, so the owner is the only reason left to refuse the folder.
    ASSERT_EQ(::chown(QFile::encodeName(own).constData(), 65534, 65534), 0);
    ::chmod(QFile::encodeName(own).constData(), 0700);
    ScopedEnv xdg("XDG_RUNTIME_DIR", QByteArray());
    EXPECT_EQ(SingleInstance::defaultName(), QString());
    // Where no name can be given, listening fails too instead of falling back to some other place.
    EXPECT_FALSE(SingleInstance(SingleInstance::defaultName()).listen());
  }
}

TEST(SingleInstancePlace, ACopyOfAnotherUserIsNeverHandedTheLinks) {
  if (::geteuid() != 0) GTEST_SKIP() << "only root can listen as another user";
  // The shared temporary folder, which the other user can reach (the test's own may be closed).
  QTemporaryDir dir(QStringLiteral("/tmp/tarvo-peer-XXXXXX"));
  const QString name = dir.filePath("instance");
  // A listener of another user (uid 65534) under the name: a child that drops to that user.
  ::chmod(QFile::encodeName(dir.path()).constData(), 0777);
  // The script prints "up" only once it listens, then accepts one connection and prints the size
  // of its first read. A size of 0 means the peer closed without sending.
  const QString listener = QStringLiteral(
      "import socket,sys\ns=socket.socket(socket.AF_UNIX)\ns.bind(sys.argv[1])\ns.listen(1)\n"
      "print('up',flush=True)\nc,_=s.accept()\nprint(len(c.recv(4096)),flush=True)\n");
  QProcess other;
  other.start(QStringLiteral("setpriv"), {"--reuid=65534", "--regid=65534", "--clear-groups",
                                          "/usr/bin/python3", "-c", listener, name});
  // Waits for "up" without consuming it, so the connection attempt meets a ready listener and the
  // line is still there for the final comparison.
  ASSERT_TRUE(other.waitForReadyRead(5000)) << other.readAllStandardError().toStdString();
  SingleInstance second(name);
  // The listener can be reached here, so the false result has to come from who is behind the
  // socket.
  EXPECT_FALSE(second.notifyRunning(1000, {"tarvo://social-login/google?code=secret"}));
  // The script ends after its one connection; waiting for that makes sure the byte count has been
  // written before the output is read.
  other.waitForFinished(5000);
  // The other user's copy was cut off before a single byte of the message.
  EXPECT_EQ(QString::fromUtf8(other.readAllStandardOutput()).split('\n', Qt::SkipEmptyParts),
            (QStringList{"up", "0"}));
}

}  // namespace
