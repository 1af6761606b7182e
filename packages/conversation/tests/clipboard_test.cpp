// What the clipboard gives the composer (one labelled web link as a markdown link) and what
// copying a message's media puts on it (one picture as picture data, else files in a fresh
// folder), read only over https from a real TLS server on 127.0.0.1.
#include "chat_kit/chat_kit.h"
#include "common/tls_defaults.h"
#include "conversation/attachments/pasted_link.h"
#include "conversation/module/copied_media.h"

#include <gtest/gtest.h>
#include <QBuffer>
#include <QClipboard>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QMimeData>
#include <QScopeGuard>
#include <QTemporaryFile>

#include "support/async.h"
#include "support/stub_http_server.h"
#include "support/test_certificates.h"

namespace {

// One state of the clipboard and the link expected from it. The four texts stand in the order
// PastedLink::link takes them; an unset one means the clipboard does not offer that form, and an
// unset link means that no markdown link is made.
struct LinkCase {
  const char* what;
  std::optional<QString> html;
  std::optional<QString> plain;
  std::optional<QString> title;
  std::optional<QString> url;
  std::optional<QString> link;
};

TEST(PastedLinkForm, OneLabelledWebLinkBecomesAMarkdownLink) {
  const std::optional<QString> none;
  // Characters that would end the markdown early are replaced: square brackets in a label become
  // round ones, and in the address a space becomes %20 and ")" becomes %29. The anchors' label has
  // to cover the whole plain text, so "notes" inside "Read the notes now" gives nothing. Several
  // anchors count as one link only if they share an address; with two addresses the result is
  // none, even though the title and url name one of them.
  const QList<LinkCase> cases{
      {"an anchor and its label", R"(<a href="https://x.test/notes">Release notes</a>)",
       "Release notes", none, none, "[Release notes](https://x.test/notes)"},
      {"brackets in the label", R"(<a href='https://x.test/'>Notes [v2]</a>)", "Notes [v2]", none,
       none, "[Notes (v2)](https://x.test/)"},
      {"a space and a parenthesis in the address", none, "https://x.test/a b)", "A page",
       "https://x.test/a b)", "[A page](https://x.test/a%20b%29)"},
      {"two anchors to one address",
       R"(<a href="https://x.test/">One</a> and <a href="https://x.test/"><b>two</b></a>)",
       "One two", none, none, "[One two](https://x.test/)"},
      {"two different addresses",
       R"(<a href="https://x.test/1">One</a><a href="https://x.test/2">Two</a>)", "One Two", "One",
       "https://x.test/1", none},
      {"ftp", none, "Files", "Files", "ftp://x.test/", none},
      {"mailto", none, "Write", "Write", "mailto:a@x.test", none},
      {"a paragraph holding the label",
       R"(<p>Read the <a href="https://x.test/">notes</a> now</p>)", "Read the notes now", none,
       none, none},
      {"the label is the address", none, "https://x.test/", "https://x.test/", "https://x.test/",
       none},
      {"no title", none, "https://x.test/", none, "https://x.test/", none},
      {"the plain text is the address", none, "https://x.test/", "Docs", "https://x.test/",
       "[Docs](https://x.test/)"},
      {"an escaped entity stays one level escaped",
       R"(<a href="https://x.test/?q=&amp;lt;">Q&amp;A</a>)", "Q&A", none, none,
       "[Q&A](https://x.test/?q=&lt;)"},
      {"white space in the label", R"(<a href="https://x.test/">  Release
         notes&nbsp;</a>)",
       "Release notes", none, none, "[Release notes](https://x.test/)"},
  };
  for (const LinkCase& c : cases)
    EXPECT_EQ(PastedLink::link(c.html, c.plain, c.title, c.url), c.link) << c.what;
}

// Decoding "&amp;" first would turn "&amp;lt;" into "&lt;" and the next step would make that "<".
// Left to the end, it stops at "&lt;", one level down as it should be. A non-breaking space
// becomes an ordinary one.
TEST(PastedLinkForm, DecodesEntitiesAmpersandLast) {
  EXPECT_EQ(PastedLink::decode("&amp;lt;&lt;&quot;&#39;&#x27;&nbsp;&gt;"), "&lt;<\"'' >");
  // Any run of white space becomes one blank, and those at the ends go.
  EXPECT_EQ(PastedLink::squash("  a \n\t b  "), "a b");
  EXPECT_FALSE(PastedLink::singleLink("no anchors").has_value());
}

// Each test gets its own server, but the clipboard and the TLS settings belong to the process, so
// both are set up before a test and put back after it.
class CopyMedia : public ::testing::Test {
protected:
  void SetUp() override {
    // Has to come before the first request: without this authority the process would refuse the
    // stub server's certificate and every download would fail.
    installProcessTls({TestCertificates::get().caCertificate});
    QImage image(40, 30, QImage::Format_RGB32);
    image.fill(Qt::darkRed);
    // The buffer writes straight into the png member, so the server's answer and the later byte
    // comparison use the very same encoded picture.
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    server.on("GET", "/photo.png", StubResponse::bytes(png, "image/png"));
    server.on("GET", "/doc.pdf", StubResponse::bytes("%PDF-1.4 doc", "application/pdf"));
    server.on("GET", "/missing", StubResponse::text("gone", 404));
    // Starts empty, so content left by an earlier test cannot pass for the result of a copy.
    QGuiApplication::clipboard()->clear();
  }
  void TearDown() override {
    QGuiApplication::clipboard()->clear();
    installProcessTls({});
  }
  QString at(const QString& path) const { return server.url(path).toString(); }
  // Keeps the clipboard's order, which the name checks rely on. An address that is no local file
  // stays in the list as an empty text, so it shows up as a mismatch instead of vanishing.
  static QStringList clipboardFiles() {
    QStringList names;
    const QMimeData* mime = QGuiApplication::clipboard()->mimeData();
    if (!mime) return names;
    for (const QUrl& url : mime->urls()) names << url.toLocalFile();
    return names;
  }

  StubHttpServer server{TestCertificates::get().serverConfiguration()};
  QByteArray png;
};

TEST_F(CopyMedia, OneImageIsPictureDataAndWritesNoFile) {
  // The last folder outlives a single test, so it may already hold an earlier path. An unchanged
  // value, not an empty one, is what shows that no folder was made.
  const QString before = CopiedMedia::lastFolder();
  ASSERT_TRUE(runTask(CopiedMedia::copy({{at("/photo.png"), "photo.png", true}})));
  const QImage copied = QGuiApplication::clipboard()->image();
  EXPECT_EQ(copied.size(), QSize(40, 30));
  EXPECT_EQ(CopiedMedia::lastFolder(), before);
  EXPECT_TRUE(clipboardFiles().isEmpty());
}

TEST_F(CopyMedia, SeveralItemsAreFilesInOneFreshFolder) {
  // Names that cannot be used as they are, in the order given: a repeat, one with separators, one
  // of blanks only, the parent folder's name, and one that would be a hidden file.
  ASSERT_TRUE(runTask(CopiedMedia::copy({{at("/photo.png"), "photo.png", true},
                                         {at("/doc.pdf"), "doc.pdf", false},
                                         {at("/photo.png"), "photo.png", true},
                                         {at("/doc.pdf"), "a/b:c", false},
                                         {at("/doc.pdf"), "   ", false},
                                         {at("/doc.pdf"), "..", false},
                                         {at("/doc.pdf"), ".hidden", false}})));
  const QString folder = CopiedMedia::lastFolder();
  EXPECT_TRUE(QFileInfo(folder).fileName().startsWith("copied_")) << folder.toStdString();
  // The fresh folder lies directly in the pending files folder, not deeper and not beside it.
  EXPECT_EQ(QFileInfo(folder).absolutePath(),
            QFileInfo(ChatKit::pendingFilesFolder()).absoluteFilePath());
  QStringList names;
  for (const QString& path : clipboardFiles()) {
    EXPECT_EQ(QFileInfo(path).absolutePath(), folder);
    names << QFileInfo(path).fileName();
  }
  // Numbers are positions counted from zero. The second "photo.png" is item 2 and becomes
  // "2_photo.png"; the blank name at 4 and ".." at 5 have nothing usable left and become "file_4"
  // and "file_5". Slashes and colons turn into underscores, and a leading dot is dropped.
  EXPECT_EQ(names, (QStringList{"photo.png", "doc.pdf", "2_photo.png", "a_b_c", "file_4", "file_5",
                                "hidden"}));
  // Opened by its cleaned name inside the folder, which shows that "a/b:c" did not lead to a
  // subfolder and that the right download sits behind the new name.
  QFile doc(QDir(folder).filePath("a_b_c"));
  ASSERT_TRUE(doc.open(QIODevice::ReadOnly));
  EXPECT_EQ(doc.readAll(), "%PDF-1.4 doc");
  QFile photo(QDir(folder).filePath("2_photo.png"));
  ASSERT_TRUE(photo.open(QIODevice::ReadOnly));
  EXPECT_EQ(photo.readAll(), png);
}

TEST_F(CopyMedia, ARenamedFileNeverTakesTheNameOfAnother) {
  // The third item's own prefixed name is the first item's name.
  ASSERT_TRUE(runTask(CopiedMedia::copy({{at("/doc.pdf"), "2_photo.png", false},
                                         {at("/photo.png"), "photo.png", true},
                                         {at("/photo.png"), "photo.png", true},
                                         {at("/photo.png"), "photo.png", true}})));
  QStringList names;
  for (const QString& path : clipboardFiles()) names << QFileInfo(path).fileName();
  // Item 2 would be "2_photo.png", which item 0 holds, so its number goes up to 3. Item 3 then
  // finds "3_photo.png" taken and moves on to 4.
  EXPECT_EQ(names, (QStringList{"2_photo.png", "photo.png", "3_photo.png", "4_photo.png"}));
  // The list of names alone would not show an overwrite; the document's bytes still being here
  // does.
  QFile first(QDir(CopiedMedia::lastFolder()).filePath("2_photo.png"));
  ASSERT_TRUE(first.open(QIODevice::ReadOnly));
  EXPECT_EQ(first.readAll(), "%PDF-1.4 doc");
}

TEST_F(CopyMedia, EachCopyWritesIntoAFolderOfItsOwn) {
  // Folders already standing under every name the next seconds' milliseconds would give: a copy
  // must not write into one of them.
  const QDir parent(ChatKit::pendingFilesFolder());
  // mkdir makes one level only, so without the parent each of the folders below would fail to
  // appear and the test would prove nothing.
  ASSERT_TRUE(QDir().mkpath(parent.path()));
  const qint64 now = QDateTime::currentMSecsSinceEpoch();
  QStringList squatted;
  for (qint64 ms = now; ms < now + 3000; ++ms) {
    const QString name = QStringLiteral("copied_%1").arg(ms * 1000);
    // Only folders made here are remembered, so the clean-up does not delete one that was already
    // there.
    if (parent.mkdir(name)) squatted << parent.filePath(name);
  }
  // A guard, because a failed ASSERT leaves the test at once and would otherwise leave thousands
  // of folders behind.
  const auto cleanUp = qScopeGuard([&] {
    for (const QString& path : squatted) QDir(path).removeRecursively();
  });
  ASSERT_TRUE(runTask(CopiedMedia::copy({{at("/doc.pdf"), "doc.pdf", false}})));
  const QString first = CopiedMedia::lastFolder();
  ASSERT_TRUE(runTask(CopiedMedia::copy({{at("/doc.pdf"), "doc.pdf", false}})));
  const QString second = CopiedMedia::lastFolder();
  // The two copies follow each other closely and may fall into the same millisecond, so the time
  // alone is not enough to keep their folders apart.
  EXPECT_NE(first, second);
  EXPECT_FALSE(squatted.contains(first)) << first.toStdString();
  EXPECT_FALSE(squatted.contains(second)) << second.toStdString();
  EXPECT_TRUE(QFileInfo(first).fileName().startsWith("copied_")) << first.toStdString();
}

TEST_F(CopyMedia, AFileBeyondTheLimitIsStoppedBeforeItArrivesWhole) {
  // Each answer sends its first bytes and then nothing more: only a check made while it arrives
  // ends the copy.
  StubResponse announced = StubResponse::bytes(QByteArray(64 * 1024, 'x'), "application/pdf");
  // Announces 10 MiB but sends only 1024 bytes, far below the limit of 16 * 1024 = 16384, so the
  // announced length is the only thing that can end this download.
  announced.headers.append({QByteArray("Content-Length"), QByteArray("10485760")});
  announced.mode = StubResponse::Mode::StallBody;
  announced.stallAfterBytes = 1024;
  server.on("GET", "/announced.pdf", announced);
  StubResponse unannounced = StubResponse::bytes(QByteArray(64 * 1024, 'x'), "application/pdf");
  unannounced.mode = StubResponse::Mode::StallBody;
  // No length is set for this one. It sends 32768 bytes, twice the limit, before it stalls, so the
  // bytes have to be counted as they come in.
  unannounced.stallAfterBytes = 32 * 1024;
  server.on("GET", "/unannounced.pdf", unannounced);
  for (const char* path : {"/announced.pdf", "/unannounced.pdf"})
    EXPECT_EQ(runTask(CopiedMedia::bytes(at(path), 16 * 1024)), std::nullopt) << path;
  // The same limit lets a file of 12 bytes through, so the two refusals above come from size and
  // not from the limit being set at all.
  EXPECT_EQ(runTask(CopiedMedia::bytes(at("/doc.pdf"), 16 * 1024)),
            std::optional<QByteArray>("%PDF-1.4 doc"));
}

TEST_F(CopyMedia, FailsOnA404AndOnAnythingButHttps) {
  struct Case {
    const char* what;
    QList<CopiedMediaItem> items;
  };
  // A real, readable file: if a local path were accepted, the copy would succeed and the case
  // would fail. The flush puts the text on disk, where a read by path would find it.
  QTemporaryFile local;
  ASSERT_TRUE(local.open());
  local.write("secret");
  local.flush();
  // The same server and path with only the scheme changed.
  const QString plainHttp = at("/doc.pdf").replace("https://", "http://");
  // A server no authority of the process vouches for: refused before it is asked anything.
  StubHttpServer stranger(TestCertificates::get().selfSignedServerConfiguration());
  // The stranger would answer properly if asked, so a copy that skipped the certificate check
  // would succeed and be noticed.
  stranger.on("GET", "/doc.pdf", StubResponse::bytes("%PDF-1.4 doc", "application/pdf"));
  // Several cases pair a good item with a bad one: a single failure fails the whole copy, and the
  // good item must not reach the clipboard alone. An empty list counts as a failure too.
  const QList<Case> cases{
      {"nothing", {}},
      {"a 404", {{at("/photo.png"), "photo.png", true}, {at("/missing"), "x.pdf", false}}},
      {"a lone 404 picture", {{at("/missing"), "x.png", true}}},
      {"a file address", {{QUrl::fromLocalFile(local.fileName()).toString(), "x", true}}},
      {"a bare path", {{local.fileName(), "x", false}, {at("/doc.pdf"), "doc.pdf", false}}},
      {"plain http", {{plainHttp, "doc.pdf", false}, {at("/doc.pdf"), "doc.pdf", false}}},
      {"an unvouched server", {{stranger.url("/doc.pdf").toString(), "doc.pdf", false}}},
  };
  for (const Case& c : cases) {
    // Cleared for each case, so what is found afterwards can only come from that case.
    QGuiApplication::clipboard()->clear();
    EXPECT_FALSE(runTask(CopiedMedia::copy(c.items))) << c.what;
    EXPECT_TRUE(clipboardFiles().isEmpty()) << c.what;
    EXPECT_TRUE(QGuiApplication::clipboard()->image().isNull()) << c.what;
  }
  // The connection ends during the TLS handshake, before any request could be sent.
  EXPECT_EQ(stranger.requestCount(), 0);
}

}  // namespace
