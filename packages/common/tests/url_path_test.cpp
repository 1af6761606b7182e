#include "common/url_path.h"

#include <gtest/gtest.h>
#include <QUrl>

TEST(PathSegment, AnIdentifierCannotLeaveItsSegment) {
  struct Case {
    QString id;
    QString encoded;
  } cases[] = {
      {"42", "42"},     {"a/b", "a%2Fb"},      {"x?y#z", "x%3Fy%23z"},
      {"50%", "50%25"}, {"ä b", "%C3%A4%20b"}, {"...", "..."},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(pathSegment(c.id), c.encoded) << c.id.toStdString();
    const QUrl url =
        QUrl("https://h/api/conversations/").resolved(QUrl(pathSegment(c.id) + "/messages/"));
    EXPECT_EQ(url.path(QUrl::FullyEncoded), "/api/conversations/" + c.encoded + "/messages/")
        << c.id.toStdString();
  }
}

TEST(PathSegment, RefusesIdentifiersThatWouldNameAnotherResource) {
  for (const char* id : {"", ".", ".."})
    EXPECT_THROW(pathSegment(QString::fromLatin1(id)), std::invalid_argument) << id;
  EXPECT_EQ(pathSegment(qint64(7)), "7");
}
