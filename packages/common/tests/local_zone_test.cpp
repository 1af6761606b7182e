// Local times follow the system's zone file: read once, and again when the file changes.
#include "common/time/local_zone.h"

#include <gtest/gtest.h>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "support/async.h"

namespace {

int localOffsetHours() {
  return QDateTime(QDate(2026, 1, 15), QTime(12, 0), Qt::UTC).toLocalTime().offsetFromUtc() / 3600;
}

// Points `link` at a zone as the system's tools do: a new link renamed over the old one.
void pointAt(const QString& link, const QString& zone) {
  const QString fresh = link + QStringLiteral(".new");
  QFile::remove(fresh);
  ASSERT_TRUE(QFile::link(QStringLiteral("/usr/share/zoneinfo/") + zone, fresh));
  ASSERT_EQ(::rename(QFile::encodeName(fresh).constData(), QFile::encodeName(link).constData()), 0);
}

class LocalZone : public ::testing::Test {
protected:
  void SetUp() override {
    ASSERT_TRUE(QFile::exists(QStringLiteral("/usr/share/zoneinfo/Asia/Tokyo")));
    hadTz_ = qEnvironmentVariableIsSet("TZ");
    oldTz_ = qgetenv("TZ");
    qunsetenv("TZ");
  }
  void TearDown() override {
    if (hadTz_)
      qputenv("TZ", oldTz_);
    else
      qunsetenv("TZ");
    tzset();
  }
  QTemporaryDir dir;
  bool hadTz_ = false;
  QByteArray oldTz_;
};

TEST_F(LocalZone, TimesFollowTheZoneFileAndItsReplacement) {
  const QString link = dir.filePath(QStringLiteral("localtime"));
  pointAt(link, QStringLiteral("Asia/Tokyo"));
  LocalZoneFollower follower(link);
  ASSERT_TRUE(follower.isFollowing());
  EXPECT_EQ(qgetenv("TZ"), ':' + QFile::encodeName(link));
  EXPECT_EQ(localOffsetHours(), 9);

  // Another file of the folder changing leaves the zone as it was.
  QFile other(dir.filePath(QStringLiteral("adjtime")));
  ASSERT_TRUE(other.open(QIODevice::WriteOnly));
  other.write("0.0 0 0.0\n");
  other.close();
  EXPECT_FALSE(waitUntil([] { return localOffsetHours() != 9; }, 300));

  pointAt(link, QStringLiteral("Europe/Bucharest"));
  EXPECT_TRUE(waitUntil([] { return localOffsetHours() == 2; }, 5000));
  // And again: the watch outlives the link it was first given.
  pointAt(link, QStringLiteral("Asia/Tokyo"));
  EXPECT_TRUE(waitUntil([] { return localOffsetHours() == 9; }, 5000));
}

TEST_F(LocalZone, AZoneTheUserSetIsLeftAlone) {
  qputenv("TZ", "Europe/Bucharest");
  const QString link = dir.filePath(QStringLiteral("localtime"));
  pointAt(link, QStringLiteral("Asia/Tokyo"));
  LocalZoneFollower follower(link);
  EXPECT_FALSE(follower.isFollowing());
  EXPECT_EQ(qgetenv("TZ"), "Europe/Bucharest");
  EXPECT_EQ(localOffsetHours(), 2);
}

}  // namespace
