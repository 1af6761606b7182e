/*
 * Checks what `ChatKit` lets through from chat content: which picture addresses become sources,
 * which markup of an agent's answer survives and which links reach the opener. A refused picture
 * gives an empty string and a refused link gives false. The tests share the one `ChatKit`
 * instance, so what a test sets up outside itself, such as a link opener or a pending file, it
 * also takes away.
 */
#include "chat_kit/chat_kit.h"
#include "ui_kit/widgets/custom_network_image.h"

#include <gtest/gtest.h>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "support/printers.h"

namespace {

// A chat picture from the web goes to the picture loader exactly when the loader would fetch it:
// https alone, since every service of the deployment is https; plain http to any host, this
// machine's loopback included, is nobody's picture service.
TEST(ChatKitPictures, WebPicturesFollowTheLoadersOneRule) {
  const struct {
    const char* address;
    bool loads;
  } table[] = {
      {"https://cdn.example.com/a.png", true},
      {"HTTPS://cdn.example.com/a.png", true},
      {"https://127.0.0.1:8443/a.png", true},
      {"http://cdn.example.com/a.png", false},
      {"http://127.0.0.1:8080/a.png", false},
      {"http://localhost:8080/a.png", false},
      {"http://[::1]:8080/a.png", false},
      {"http://127.1/a.png", false},
      {"https:///a.png", false},
      {"ftp://cdn.example.com/a.png", false},
      {"data:image/png;base64,AAAA", false},
      {"file:///etc/passwd", false},
  };
  ChatKit& kit = ChatKit::instance();
  for (const auto& row : table) {
    EXPECT_EQ(isWebPictureAddress(QUrl(QString::fromUtf8(row.address))), row.loads) << row.address;
    EXPECT_EQ(kit.pictureSource(row.address).startsWith("image://netimage/"), row.loads)
        << row.address;
    // The prefix check above would also pass if a refused address came back unchanged, so the
    // result must be empty as well.
    if (!row.loads) {
      EXPECT_EQ(kit.pictureSource(row.address), "") << row.address;
    }
  }
}

TEST(ChatKitPictures, LoadOnlyFromSafePlaces) {
  ChatKit& kit = ChatKit::instance();
  EXPECT_EQ(kit.pictureSource("/etc/passwd"), "");
  EXPECT_EQ(kit.pictureSource("qrc:/Tarvo/ChatKit/ChatWidget.qml"), "");
  EXPECT_EQ(kit.pictureSource(""), "");
  // The member's own pending picture in the application's temporary folder is shown; a path that
  // only starts there and climbs out is not.
  QDir().mkpath(ChatKit::pendingFilesFolder());
  // The file is really created, since the accepted case is about a picture that exists on disk.
  QFile pending(QDir(ChatKit::pendingFilesFolder()).filePath("pending-test.png"));
  ASSERT_TRUE(pending.open(QIODevice::WriteOnly));
  pending.write("x");
  pending.close();
  EXPECT_EQ(kit.pictureSource(pending.fileName()),
            QUrl::fromLocalFile(pending.fileName()).toString());
  // This path begins with the folder's own path, so comparing prefixes without resolving the ".."
  // steps would accept it.
  EXPECT_EQ(kit.pictureSource(ChatKit::pendingFilesFolder() + "/../../etc/passwd"), "");
  pending.remove();
}

TEST(ChatKitAgentAnswers, KeepAShortListOfTagsAndLoadNothing) {
  ChatKit& kit = ChatKit::instance();
  const QString html = kit.agentHtml(
      "<b>Done</b> <img src=\"https://evil/x.png\"><script>alert(1)</script>"
      "<a href=\"javascript:alert(1)\">bad</a> <a href=\"https://example.com/ok\" onclick=\"x()\">ok</a>"
      "<p style=\"background:url(https://evil/y.png);font-weight:700\">styled</p>");
  EXPECT_TRUE(html.contains("<b>Done</b>")) << html.toStdString();
  EXPECT_FALSE(html.contains("<img")) << html.toStdString();
  EXPECT_FALSE(html.contains("alert(1)</")) << html.toStdString();
  EXPECT_FALSE(html.contains("javascript")) << html.toStdString();
  EXPECT_TRUE(html.contains("<a href=\"https://example.com/ok\">ok</a>")) << html.toStdString();
  EXPECT_FALSE(html.contains("onclick")) << html.toStdString();
  EXPECT_FALSE(html.contains("evil/y")) << html.toStdString();
  // Styles are filtered one property at a time: the background with its address goes, the font
  // weight stays.
  EXPECT_TRUE(html.contains("<p style=\"font-weight:700\">styled</p>")) << html.toStdString();

  // An answer written in Markdown meets the same limits: bold becomes a font weight style, the
  // link stays and the picture's address is gone.
  const QString markdown = kit.agentHtml(
      "**Bold** answer with ![pic](https://evil/z.png) and [a link](https://example.com)");
  EXPECT_TRUE(markdown.contains("font-weight:700")) << markdown.toStdString();
  EXPECT_FALSE(markdown.contains("evil/z")) << markdown.toStdString();
  EXPECT_TRUE(markdown.contains("href=\"https://example.com\"")) << markdown.toStdString();
}

TEST(ChatKitLinks, OpenOnlyWebAddresses) {
  QList<QUrl> opened;
  // The opener records addresses in place of opening them, so the test sees exactly what would
  // have been opened.
  ChatKit::setLinkOpener([&](const QUrl& url) { opened << url; });
  ChatKit& kit = ChatKit::instance();
  EXPECT_TRUE(kit.openLink("WWW.Example.com/a"));
  EXPECT_FALSE(kit.openLink("javascript:alert(1)"));
  EXPECT_FALSE(kit.openLink("file:///etc/passwd"));
  // The opener holds `opened` by reference, so it must go before that list does. It is taken off
  // ahead of the ASSERT, which leaves the test at once when it fails.
  ChatKit::setLinkOpener({});
  // One entry from three calls shows that the refused links never reached the opener, and makes
  // reading the first entry valid.
  ASSERT_EQ(opened.size(), 1);
  EXPECT_EQ(opened[0].toString(), "https://www.example.com/a");
}

}  // namespace
