#include "desktop/single_instance.h"

#include <gtest/gtest.h>
#include <QCoreApplication>
#include <QLocalSocket>
#include <QTemporaryDir>

#include "support/async.h"

namespace {

TEST(SingleInstanceLinks, OnlyArgumentsWithASchemeAreLinks) {
  struct Case {
    const char* argument;
    bool link;
  };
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
  const QStringList sent{"tarvo://meet/abc", "--flag", "a line\nbreak and ünïcode",
                         "https://x.example/p?q=1%202"};
  ASSERT_TRUE(second.notifyRunning(1000, sent));
  ASSERT_TRUE(waitUntil([&] { return shown == 1 && links.size() == 2; }, 3000));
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
  old.write("show\n");
  old.flush();
  ASSERT_TRUE(waitUntil([&] { return shown == 1; }, 3000));

  QLocalSocket flood;
  flood.connectToServer(name);
  ASSERT_TRUE(flood.waitForConnected(1000));
  flood.write("show\narg " + QByteArray(300 * 1024, 'a') + "\nend\n");
  flood.flush();
  EXPECT_TRUE(waitUntil([&] { return flood.state() == QLocalSocket::UnconnectedState; }, 3000));
  QCoreApplication::processEvents();
  EXPECT_EQ(shown, 1);
}

}  // namespace
