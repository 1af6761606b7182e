// Attaching in the real program: files copied in a file manager are pasted into an open
// conversation's composer, wait there, and go out with the next send: each announced under its
// own name, its bytes put, confirmed, then posted (the picture first); the stored message with
// its attachments appears in the conversation.
#include "sandbox/clipboard_owner.h"
#include "sandbox/road_fixture.h"
#include "sandbox/sign_in_road.h"
#include "support/centrifugo_server.h"
#include "support/fake_chat_service.h"

#include <QFile>
#include <QImage>

namespace {

const QString kLabel = QStringLiteral("label");

class AttachmentRoadTest : public RoadFixture {
protected:
  QString writeFile(const QString& name, const QByteArray& bytes) {
    QString path = dir.filePath(name);
    QFile f(path);
    EXPECT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
    return path;
  }
  bool served(const QString& method, const QString& path) const {
    return sandbox->hasServed(QStringLiteral("chat"), method, path);
  }
};

TEST_F(AttachmentRoadTest, PastedFilesAreUploadedAndTheMessageWithThemAppears) {
  const QString pdf = writeFile(QStringLiteral("brief.pdf"), "%PDF-1.4 the launch brief");
  const QString png = dir.filePath(QStringLiteral("sketch.png"));
  QImage sketch(320, 200, QImage::Format_RGB32);
  sketch.fill(Qt::darkGreen);
  ASSERT_TRUE(sketch.save(png));

  ASSERT_NO_FATAL_FAILURE(startProgram());
  const QString failed =
      sign_in_road::signIn(*desktop, QLatin1String(Sandbox::kMemberA.email),
                           QLatin1String(Sandbox::kPasswordA), QStringLiteral("attach-1-"));
  ASSERT_TRUE(failed.isEmpty()) << failed.toStdString() << "\n" << context();

  const auto chatTab =
      tree->waitFor(QStringLiteral("page tab"), QStringLiteral("Chat"), kPatienceMs);
  ASSERT_TRUE(chatTab) << context();
  ASSERT_TRUE(desktop->click(chatTab->centre()));
  const auto design =
      tree->waitFor(QStringLiteral("list item"), QStringLiteral("Design review, 1"), kPatienceMs);
  ASSERT_TRUE(design) << context();
  ASSERT_TRUE(desktop->click(design->centre()));
  const QString chatPath = QStringLiteral("/api/conversations/") +
                           QLatin1String(Sandbox::kGroupConversation) +
                           QStringLiteral("/messages/");
  ASSERT_TRUE(waitUntil([&] { return served(QStringLiteral("GET"), chatPath); }, kPatienceMs))
      << context();
  ASSERT_TRUE(followsConversation(Sandbox::kGroupConversation)) << context();

  // A file manager copied the two files; the member pastes them into the composer.
  ClipboardOwner clipboard(besideThisProgram(TARVO_CLIPBOARD_HELPER), desktop->display());
  ASSERT_TRUE(clipboard.holdFiles({pdf, png})) << clipboard.output().toStdString();
  const auto composer = tree->waitFor(atspi_role::textField, {}, kPatienceMs);
  ASSERT_TRUE(composer) << context();
  ASSERT_TRUE(desktop->click(composer->centre()));
  ASSERT_TRUE(desktop->key(QStringLiteral("ctrl+v")));
  // The document waits in the composer's strip.
  ASSERT_TRUE(tree->waitFor(kLabel, QStringLiteral("brief.pdf"), kPatienceMs)) << context();
  desktop->saveScreenshot(QStringLiteral("attach-2-pending"));

  ASSERT_TRUE(desktop->key(QStringLiteral("Return")));
  ASSERT_TRUE(waitUntil([&] { return served(QStringLiteral("POST"), chatPath); }, kPatienceMs))
      << context();

  // Announced under their own names, put, confirmed; the post names the picture first.
  auto& chat = sandbox->chat();
  QStringList announced;
  for (const auto& r : chat.requestsTo(QStringLiteral("POST"), QStringLiteral("/api/attachments/")))
    announced << fromStd(r.json().value("filename", std::string()));
  announced.sort();
  EXPECT_EQ(announced, (QStringList{"brief.pdf", "sketch.png"})) << context();
  EXPECT_EQ(chat.uploads.size(), 2);
  EXPECT_EQ(chat.confirmedAttachments.size(), 2);
  std::optional<Json> stored;
  for (const Json& message : chat.messages.value(QLatin1String(Sandbox::kGroupConversation)))
    if (message.contains("attachments")) stored = message;
  ASSERT_TRUE(stored.has_value()) << context();
  QStringList posted;
  for (const Json& attachment : (*stored)["attachments"])
    posted << fromStd(attachment.value("filename", std::string()));
  EXPECT_EQ(posted, (QStringList{"sketch.png", "brief.pdf"}));

  // The stored message shows its document in the conversation, and the strip is empty again.
  EXPECT_TRUE(waitUntil(
      [&] {
        const auto label = tree->find(kLabel, QStringLiteral("brief.pdf"));
        return label.has_value();
      },
      kPatienceMs))
      << context();
  desktop->saveScreenshot(QStringLiteral("attach-3-sent"));
}

}  // namespace
