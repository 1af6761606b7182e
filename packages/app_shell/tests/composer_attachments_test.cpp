// The composer's attachments end to end over TLS: files dropped on the main window, picked in the
// two pickers and pasted, compressed where they are pictures, then uploaded (announce, raw PUT,
// confirm) under the names the member knows and posted with the pictures first.
#include "app_shell/tests/conversation_view_fixture.h"

#include "common/host/host_channel.h"
#include "conversation/attachments/camera_capture.h"
#include "conversation/components/message_components.h"
#include "desktop/app_router.h"

#include <QClipboard>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QMimeData>
#include <QSignalSpy>

namespace {

// Each test gets a freshly opened conversation view and its own folder of sample files. The
// helpers either make input files or read back what the view and the fake chat service recorded,
// so a test hands over files or clipboard content, inspects the pending lists, and then sends.
class Attach : public ConversationViewFixture {
protected:
  void SetUp() override {
    // The base fixture comes up first because openView() relies on it. Waiting until loading ends
    // keeps the first page of messages from arriving in the middle of a test's checks.
    ConversationViewFixture::SetUp();
    view = openView();
    ASSERT_TRUE(waitUntil([&] { return !view->isLoading(); }, 20000));
  }
  // The host handler and the clipboard belong to the whole process, not to this object, so both
  // are emptied here. Otherwise the next test would start with this one's link or files still on
  // offer.
  void TearDown() override {
    HostMessenger::instance().setHandler(HostMessenger::Side::Host, "tarvo/clipboard", {});
    QGuiApplication::clipboard()->clear();
    ConversationViewFixture::TearDown();
  }
  QString write(const QString& name, const QByteArray& bytes) {
    QString path = files.filePath(name);
    // Makes the parent folders first, so a name may contain a subfolder. The file is closed when f
    // goes out of scope on return, so the bytes are on disk before the caller uses the path.
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    EXPECT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
    return path;
  }
  // A real picture, big enough that compression has something to do.
  QString picture(const QString& name) {
    QImage image(400, 300, QImage::Format_RGB32);
    // The colour changes from pixel to pixel, wrapping at 256, so the picture is not one flat
    // area. The suffix of the name picks the format that save() writes.
    for (int y = 0; y < image.height(); ++y)
      for (int x = 0; x < image.width(); ++x) image.setPixel(x, y, qRgb(x % 256, y % 256, 90));
    QString path = files.filePath(name);
    EXPECT_TRUE(image.save(path));
    return path;
  }
  static QString nameOf(const QString& path) { return QFileInfo(path).fileName(); }
  // A file that cannot be opened gives an empty array, the same as an empty file, so compare the
  // result only with content that is not empty.
  static QByteArray bytesOf(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
  }
  // The map is captured by value, so the handler stays valid after the caller's argument is gone.
  // An empty map is still a successful answer meaning no link, while methods other than "link" are
  // answered as not implemented.
  void answerClipboardLink(const QVariantMap& link) {
    HostMessenger::instance().setHandler(HostMessenger::Side::Host, "tarvo/clipboard",
                                         [link](const QString& method, const QVariant&,
                                                const std::function<void(HostReply)>& reply) {
                                           reply(method == QLatin1String("link")
                                                     ? HostReply::success(link)
                                                     : HostReply::notImplemented());
                                         });
  }
  // The announced names of the attachments a post carries, in its order.
  QStringList postedNames() const {
    const auto* post = chat->last("POST", "/api/conversations/c1/messages/");
    if (!post) return {"no post"};
    QStringList names;
    for (const auto& id : post->json().value("attachment_ids", Json::array()))
      names << QString::fromStdString(
          chat->announcedAttachments.value(QString::fromStdString(id.get<std::string>()))
              .value("filename", "?"));
    return names;
  }

  QTemporaryDir files;
  std::shared_ptr<MessagesController> view;
};

TEST_F(Attach, DropsOnTheMainWindowAreCopiedFoldersSkippedAndSentUnderTheirOwnNames) {
  // The length is given because the bytes contain zeros: without it the array would end at the
  // first one, after 7 of the 14 bytes.
  const QByteArray gif("GIF89a\x01\x00\x01\x00\x00\x00\x00;", 14);
  const QString gifPath = write("anim.gif", gif);
  const QString pdfPath = write("report.pdf", "%PDF-1.4 a small report");
  QDir(files.path()).mkdir("folder");
  // The folder sits between the two files on purpose. It is skipped but still uses index 1, so the
  // copies are named with 0 and 2.
  runTask(view->addMainWindowDrops({QUrl::fromLocalFile(gifPath),
                                    QUrl::fromLocalFile(files.filePath("folder")),
                                    QUrl::fromLocalFile(pdfPath)}));

  // The gif cannot be compressed: it waits as it is, as its copy.
  ASSERT_EQ(view->pendingImages.size(), 1);
  const auto& image = view->pendingImages.first();
  EXPECT_TRUE(
      QRegularExpression("^dropped_\\d+_0_anim\\.gif$").match(nameOf(image.path)).hasMatch())
      << image.path.toStdString();
  EXPECT_EQ(QFileInfo(image.path).absolutePath(),
            QFileInfo(MessagesController::temporaryFolder()).absoluteFilePath());
  EXPECT_EQ(bytesOf(image.path), gif);
  // The pdf is a document named as its copy, its index in the drop kept.
  ASSERT_EQ(view->pendingDocuments.size(), 1);
  const auto& document = view->pendingDocuments.first();
  EXPECT_TRUE(
      QRegularExpression("^dropped_\\d+_2_report\\.pdf$").match(document.fileName).hasMatch())
      << document.fileName.toStdString();
  EXPECT_EQ(document.size, 23);
  // The id counts documents only, unlike the file name: the pdf was third in the drop (2) but is
  // the first document (0).
  EXPECT_TRUE(document.id.endsWith("_0")) << document.id.toStdString();
  EXPECT_EQ(view->pendingImageItems().size(), 1);
  EXPECT_EQ(view->pendingDocumentItems().first().toMap().value("name"), document.fileName);

  runTask(view->sendMessage(QStringLiteral("two files")));
  EXPECT_TRUE(view->pendingImages.isEmpty());
  EXPECT_TRUE(view->pendingDocuments.isEmpty());
  // Each file: announced, its bytes in one PUT, confirmed.
  QStringList announced;
  for (const auto& r : chat->requestsTo("POST", "/api/attachments/"))
    announced << QString::fromStdString(r.json().value("filename", ""));
  // Sorted because the order in which the files are announced is not part of what is checked here;
  // the order in the post is checked below.
  announced.sort();
  EXPECT_EQ(announced, (QStringList{"anim.gif", "report.pdf"}));
  ASSERT_EQ(chat->uploads.size(), 2);
  qint64 uploaded = 0;
  for (const auto& upload : chat->uploads) uploaded += upload.bytes;
  // A total does not depend on which upload came first: 14 bytes of gif and 23 of pdf make 37.
  EXPECT_EQ(uploaded, gif.size() + 23);
  EXPECT_EQ(chat->confirmedAttachments.size(), 2);
  // The post names the picture first.
  EXPECT_EQ(postedNames(), (QStringList{"anim.gif", "report.pdf"}));
  EXPECT_TRUE(snackBars.isEmpty());
  // The stored message with its attachments replaces the provisional rows.
  ASSERT_TRUE(waitUntil([&] {
    return std::any_of(view->messages().begin(), view->messages().end(),
                       [](const MessageEntity& m) { return m.attachments.size() == 2; });
  }));
  for (const auto& status : statuses(*view)) EXPECT_NE(status, "error");
}

TEST_F(Attach, PickedVideosWaitAsDocumentsAndPhotosAreCompressed) {
  const QString mov = write("clip.mov", QByteArray(5000, 'v'));
  const QString odd = write("movie.bin", QByteArray(10, 'v'));
  const QString jpg = picture("photo.jpg");
  // Each entry is a path, an optional type and an optional size. The first video has neither, so
  // it is recognised without a type and its size is read from the file. The last has a name that
  // says nothing, so its type makes it a video, and the given size of 77 wins over the 10 bytes on
  // disk.
  runTask(view->addPickedMedia({{mov, std::nullopt, std::nullopt},
                                {jpg, QStringLiteral("image/jpeg"), std::nullopt},
                                {odd, QStringLiteral("video/mp4"), 77}}));
  ASSERT_EQ(view->pendingDocuments.size(), 2);
  struct Expected {
    QString name;
    qint64 size;
    QString idEnd;
  };
  // The photo between the videos takes no document number, so the third entry picked ends in "_1".
  const QList<Expected> expected{{"clip.mov", 5000, "_0"}, {"movie.bin", 77, "_1"}};
  for (int i = 0; i < expected.size(); ++i) {
    EXPECT_EQ(view->pendingDocuments[i].fileName, expected[i].name);
    EXPECT_EQ(view->pendingDocuments[i].size, expected[i].size) << expected[i].name.toStdString();
    EXPECT_TRUE(view->pendingDocuments[i].id.endsWith(expected[i].idEnd));
  }
  ASSERT_EQ(view->pendingImages.size(), 1);
  const QString compressed = view->pendingImages.first().path;
  EXPECT_NE(compressed, jpg);
  EXPECT_EQ(QFileInfo(compressed).absolutePath(),
            QFileInfo(MessagesController::temporaryFolder()).absoluteFilePath())
      << "shown from the app's temporary folder";
  EXPECT_TRUE(QFileInfo(compressed).fileName().startsWith("compressed_"));
  EXPECT_FALSE(QImage(compressed).isNull());

  runTask(view->sendMessage(QString()));
  // The photo was picked second but is posted first, and under its picked name rather than that of
  // the "compressed_" file. The empty text shows that attachments alone are enough to send.
  EXPECT_EQ(postedNames(), (QStringList{"photo.jpg", "clip.mov", "movie.bin"}));
}

// A camera that hands back the pictures it was given, one per photo, then nothing (cancelled).
class StandInCamera : public CameraCapture {
public:
  StandInCamera(bool present, QStringList photos) : present_(present), photos_(std::move(photos)) {}
  bool hasCamera() const override { return present_; }
  QCoro::Task<std::optional<QString>> takePhoto() override {
    // Counted before the list is checked, so a cancelled request counts too. The test relies on
    // this to know that the second request reached the camera.
    ++asked;
    if (photos_.isEmpty()) co_return std::nullopt;
    co_return photos_.takeFirst();
  }
  int asked = 0;

private:
  bool present_;
  QStringList photos_;
};

TEST_F(Attach, ACameraPhotoIsCompressedIntoTheComposerAndCancellingOrNoCameraAddsNothing) {
  QStringList snacks;
  // The presenter holds a reference to the local list, so it has to be replaced before the test
  // returns, as the last line does.
  AppRouter::setPresenter([&](const AppRouter::SnackBar& bar) { snacks << bar.title; });
  QSignalSpy focus(view.get(), &MessagesController::composerFocusWanted);
  auto owned = std::make_unique<StandInCamera>(true, QStringList{picture("shot.jpg")});
  // Ownership moves to CameraCapture on the next line. This pointer is kept only to read the count
  // and is not used once another camera has been set.
  StandInCamera* camera = owned.get();
  CameraCapture::setCurrent(std::move(owned));

  view->takePhoto();
  ASSERT_TRUE(waitUntil([&] { return view->pendingImages.size() == 1; }, 20000));
  EXPECT_TRUE(QFileInfo(view->pendingImages.first().path).fileName().startsWith("compressed_"));
  ASSERT_TRUE(waitUntil([&] { return focus.size() == 1; }, 20000));

  view->takePhoto();  // the member closes the camera
  ASSERT_TRUE(waitUntil([&] { return camera->asked == 2; }, 20000));
  // The condition never holds, so this simply lets events run for 100 ms. A picture or focus
  // request wrongly caused by the cancelled photo would have time to show up before the counts are
  // compared.
  waitUntil([] { return false; }, 100);
  EXPECT_EQ(view->pendingImages.size(), 1);
  EXPECT_EQ(focus.size(), 1);

  // Without a camera the sheet's row says so, and choosing it opens nothing.
  CameraCapture::setCurrent(std::make_unique<StandInCamera>(false, QStringList{}));
  const QVariantMap row = ChatComponents().attachmentOptions(true)[2].toMap();
  EXPECT_EQ(row.value("value"), "camera");
  EXPECT_EQ(row.value("description"), "no_camera");
  EXPECT_EQ(row.value("enabled"), false);
  view->takePhoto();
  ASSERT_TRUE(waitUntil([&] { return snacks.contains("no_camera"); }, 20000));
  EXPECT_EQ(view->pendingImages.size(), 1);
  CameraCapture::setCurrent({});
  AppRouter::setPresenter({});
}

TEST_F(Attach, PickedDocumentsStayDocumentsAndAreRemovedOneByOne) {
  const QString png = picture("scan.png");
  const QString txt = write("notes.txt", "notes");
  const QString empty = write("empty.txt", "");
  // Four picks cover a picture, a missing file, a text and an empty file. Only the missing one is
  // dropped; the empty one is kept with size 0.
  runTask(view->addPickedDocuments({QUrl::fromLocalFile(png),
                                    QUrl::fromLocalFile(files.filePath("gone.txt")),
                                    QUrl::fromLocalFile(txt), QUrl::fromLocalFile(empty)}));
  EXPECT_TRUE(view->pendingImages.isEmpty()) << "a picture picked as a document is not compressed";
  ASSERT_EQ(view->pendingDocuments.size(), 3);
  QStringList ends;
  // Takes everything after the first underscore of the id, which is the file's index among the
  // picks. Here a skipped file leaves a gap, giving 0, 2 and 3.
  for (const auto& d : view->pendingDocuments) ends << d.id.section('_', 1);
  EXPECT_EQ(ends, (QStringList{"0", "2", "3"})) << "a file that is gone uses up its index";
  EXPECT_EQ(view->pendingDocuments[0].path, png);
  EXPECT_EQ(view->pendingDocuments[0].size, QFileInfo(png).size());
  EXPECT_EQ(view->pendingDocuments[2].size, 0);

  QSignalSpy changed(view.get(), &MessagesController::pendingChanged);
  view->removeDocument(view->pendingDocuments[1].id);
  EXPECT_EQ(changed.size(), 1);
  QStringList left;
  for (const auto& d : view->pendingDocuments) left << d.fileName;
  EXPECT_EQ(left, (QStringList{"scan.png", "empty.txt"}));
  // An unknown id must leave the list as it is.
  view->removeDocument(QStringLiteral("no such id"));
  EXPECT_EQ(view->pendingDocuments.size(), 2);
}

TEST_F(Attach, TwoQuickBatchesOfPicturesGetDistinctIdsAndRemoveOnlyTheirOwn) {
  const QString a = picture("a.png");
  const QString b = picture("b.png");
  const QString c = picture("c.png");
  // Both batches are created before either is waited for, so they can overlap. Ids that were
  // unique only within one batch would collide here, and deleting one picture would then take
  // another with it.
  auto first = view->compressFiles({a, b});
  auto second = view->compressFiles({c});
  runTask(std::move(first));
  runTask(std::move(second));
  ASSERT_EQ(view->pendingImages.size(), 3);
  QSet<qint64> ids;
  for (const auto& image : view->pendingImages) ids.insert(image.id);
  EXPECT_EQ(ids.size(), 3);
  QStringList names;
  for (const auto& image : view->pendingImages) names << image.uploadName;
  // Sorted, as the order in which the pictures finish is not what this test is about.
  names.sort();
  EXPECT_EQ(names, (QStringList{"a.png", "b.png", "c.png"}));

  const qint64 removed = view->pendingImages[1].id;
  view->onDeleteImg(removed);
  ASSERT_EQ(view->pendingImages.size(), 2);
  for (const auto& image : view->pendingImages) EXPECT_NE(image.id, removed);
}

TEST_F(Attach, PasteTakesFilesThenALabelledLinkThenAPicture) {
  QClipboard* clipboard = QGuiApplication::clipboard();
  const QString pdf = write("pasted.pdf", "%PDF-1.4 pasted");
  answerClipboardLink({});

  // Files on the clipboard: the ones still there become attachments.
  auto* withFiles = new QMimeData;
  withFiles->setUrls({QUrl::fromLocalFile(files.filePath("gone.pdf")), QUrl::fromLocalFile(pdf)});
  // The clipboard takes ownership of the mime data, so it is not deleted here.
  clipboard->setMimeData(withFiles);
  EXPECT_TRUE(runTask(view->pasteMedia()));
  ASSERT_EQ(view->pendingDocuments.size(), 1);
  // The path is the original one: a pasted file is used where it lies, while a dropped one is
  // copied first.
  EXPECT_EQ(view->pendingDocuments.first().path, pdf);

  // A link copied from a page: inserted at the caret as a labelled link.
  answerClipboardLink(
      {{"html", R"(<a href="https://example.com/notes?a=1&amp;b=2">Release notes</a>)"},
       {"url", "https://example.com/notes"},
       {"title", "Release notes"}});
  clipboard->setText(QStringLiteral("Release notes"));
  // The caret stands at 4, between the two spaces of "see  now", so the inserted link ends up with
  // one space on each side.
  view->composer()->setValue(ComposerValue{QStringLiteral("see  now"), 4, 4});
  EXPECT_TRUE(runTask(view->pasteMedia()));
  // The target comes from the href in the html, with "&amp;" decoded to "&". The plain url has no
  // query, so using it would give a shorter link and fail here.
  EXPECT_EQ(view->composer()->text(), "see [Release notes](https://example.com/notes?a=1&b=2) now");

  // Plain text that is not one link: the field pastes it itself.
  clipboard->setText(QStringLiteral("a whole paragraph about Release notes"));
  // The host still offers the earlier link, but the clipboard text is now more than its title, so
  // the link is not used. False tells the caller that nothing was taken.
  EXPECT_FALSE(runTask(view->pasteMedia()));

  // A picture alone: written as "pasted_<ms>.png" and compressed.
  answerClipboardLink({});
  QImage image(64, 64, QImage::Format_RGB32);
  image.fill(Qt::darkCyan);
  clipboard->setImage(image);
  EXPECT_TRUE(runTask(view->pasteMedia()));
  ASSERT_EQ(view->pendingImages.size(), 1);
  EXPECT_TRUE(QRegularExpression("^pasted_\\d+\\.png$")
                  .match(view->pendingImages.first().uploadName)
                  .hasMatch())
      << view->pendingImages.first().uploadName.toStdString();

  // Nothing usable at all: not taken.
  clipboard->clear();
  EXPECT_FALSE(runTask(view->pasteMedia()));
  EXPECT_EQ(view->pendingImages.size(), 1);
}

TEST_F(Attach, ThePhoneComposerPastesTheLinkElseThePlainText) {
  QClipboard* clipboard = QGuiApplication::clipboard();
  struct Case {
    const char* what;
    QVariantMap link;
    QString plain;
    bool taken;
    QString composer;
  };
  // Here the link comes without html, so the url itself is the target. Its space becomes %20, and
  // the square brackets in the title become round ones, since they would otherwise clash with
  // those around the label. Unlike pasteMedia(), this paste inserts plain text itself and returns
  // true.
  const QList<Case> cases{
      {"a labelled link",
       {{"url", "https://example.com/a b"}, {"title", "Plan [draft]"}},
       "Plan [draft]",
       true,
       "[Plan (draft)](https://example.com/a%20b)"},
      {"plain text", {}, "just words", true, "just words"},
      {"nothing", {}, QString(), false, QString()},
  };
  for (const Case& c : cases) {
    answerClipboardLink(c.link);
    if (c.plain.isEmpty())
      clipboard->clear();
    else
      clipboard->setText(c.plain);
    view->composer()->setValue(ComposerValue{});
    EXPECT_EQ(runTask(view->pasteInComposer()), c.taken) << c.what;
    EXPECT_EQ(view->composer()->text(), c.composer) << c.what;
  }
}

TEST(UploadNames, OnlyTheAppsOwnCopiesLoseTheirPrefix) {
  const QString temp = MessagesController::temporaryFolder();
  QTemporaryDir elsewhere;
  struct Case {
    QString folder;
    QString name;
    QString announced;
  };
  // A prefix is removed only from files in the app's temporary folder, and only once: the second
  // case keeps the inner "dropped_1_2_" because it belongs to the member's own name. A long number
  // in front is removed but the short "12_" stays, and a "pasted_" name is kept whole. The same
  // patterns in another folder are left alone.
  const QList<Case> cases{
      {temp, "dropped_1734000000000123_4_report.pdf", "report.pdf"},
      {temp, "dropped_1734000000000123_0_dropped_1_2_x.txt", "dropped_1_2_x.txt"},
      {temp, "1734000000123_notes.txt", "notes.txt"},
      {temp, "pasted_1734000000123.png", "pasted_1734000000123.png"},
      {temp, "12_short.txt", "12_short.txt"},
      {elsewhere.path(), "1734000000123_notes.txt", "1734000000123_notes.txt"},
      {elsewhere.path(), "dropped_1_0_a.txt", "dropped_1_0_a.txt"},
  };
  for (const Case& c : cases) {
    const QString path = QDir(c.folder).filePath(c.name);
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.close();
    EXPECT_EQ(MessagesController::uploadNameOf(path), c.announced) << path.toStdString();
    // The temporary folder is the app's own and is not cleared with this test, so each file is
    // removed by hand.
    QFile::remove(path);
  }
}

}  // namespace
