// The composer's attachments: files picked, dropped and pasted, pictures compressed before they
// wait, and their removal. The lists are sent and emptied by the next send.
#include "attachment_compression/file_compressor.h"
#include "chat_kit/chat_kit.h"
#include "common/detached_task.h"
#include "common/logger.h"
#include "conversation/attachments/camera_capture.h"
#include "conversation/attachments/pasted_link.h"
#include "conversation/pages/messages/chat_temp_files.h"
#include "conversation/pages/messages/messages_controller.h"
#include "desktop/app_router.h"

#include <qcoro/qcorofuture.h>
#include <QClipboard>
#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFuture>
#include <QGuiApplication>
#include <QImage>
#include <QMimeData>
#include <QPromise>
#include <QRegularExpression>
#include <QThreadPool>

namespace {

// A file's size in bytes; none when it cannot be read (the strip then shows its name alone).
std::optional<qint64> readableSize(const QString& path) {
  // An empty file gives 0, which counts as a known size; a folder, a missing path or an unreadable
  // file gives none.
  const QFileInfo info(path);
  if (!info.isFile() || !info.isReadable()) return std::nullopt;
  return info.size();
}
const QStringList& videoEndings() {
  static const QStringList endings{QStringLiteral(".mp4"), QStringLiteral(".mov"),
                                   QStringLiteral(".m4v"), QStringLiteral(".webm"),
                                   QStringLiteral(".mkv"), QStringLiteral(".avi"),
                                   QStringLiteral(".3gp")};
  return endings;
}

const QStringList& imageEndings() {
  static const QStringList endings{QStringLiteral(".jpg"),  QStringLiteral(".jpeg"),
                                   QStringLiteral(".png"),  QStringLiteral(".gif"),
                                   QStringLiteral(".webp"), QStringLiteral(".heic"),
                                   QStringLiteral(".heif")};
  return endings;
}

// Only the path is lowered, so the endings must be written in lower case with their dot: "IMG.JPG"
// becomes "img.jpg" and matches ".jpg".
bool endsWithAny(const QString& path, const QStringList& endings) {
  const QString lower = path.toLower();
  return std::any_of(endings.begin(), endings.end(),
                     [&](const QString& ending) { return lower.endsWith(ending); });
}

// The MIME type can only say yes. A file typed "application/octet-stream" but named "clip.mov"
// still counts as a video through its ending.
bool isPickedVideo(const MessagesController::PickedMedia& file) {
  if (file.mimeType && file.mimeType->startsWith(QLatin1String("video/"))) return true;
  return endsWithAny(file.path, videoEndings());
}

qint64 nowMs() { return QDateTime::currentMSecsSinceEpoch(); }

// Compression reads and writes whole files: it runs on a worker thread and resumes here.
QCoro::Task<BatchCompressionResult> compressOnWorker(QStringList paths) {
  // QPromise can be moved but not copied. The shared pointer lets the worker's lambda hold it and
  // keeps it alive until finish(), even if the waiting coroutine has gone.
  auto promise = std::make_shared<QPromise<BatchCompressionResult>>();
  QFuture<BatchCompressionResult> future = promise->future();
  promise->start();
  // One batch at a time: the compressor names its outputs from one shared counter.
  static QThreadPool* pool = [] {
    // Made once, at the first call. The application object owns the pool, and a QThreadPool waits
    // for its running jobs when it is destroyed.
    auto* made = new QThreadPool(QCoreApplication::instance());
    made->setMaxThreadCount(1);
    return made;
  }();
  // The job owns its copies of the promise and the paths, since it runs on another thread and may
  // wait behind an earlier batch.
  pool->start([promise, paths]() {
    promise->addResult(FileCompressor::compressBatch(paths));
    promise->finish();
  });
  co_return co_await future;
}

// Batch 1700000000000 with index 2 gives "1700000000000_2". removeDocument finds the entry by this
// string.
QString documentId(qint64 batch, qsizetype index) {
  return QStringLiteral("%1_%2").arg(batch).arg(index);
}

QString noClipboard() { return QStringLiteral("no clipboard"); }

void logCompressionFailure(const QString& path, const CompressionError& error) {
  consoleLog(QStringLiteral("[Messages] compressing %1 failed, sent as it is: %2")
                 .arg(path, error.toString()));
}

void logPasteFailure(const QString& why) {
  consoleLog(QStringLiteral("Paste: reading the clipboard failed ") + why);
}

// The files on the clipboard that are still there.
QStringList existingClipboardFiles(const QClipboard& clipboard) {
  // Web links, folders and files deleted since the copy are left out. An empty result makes
  // pasteMedia go on to the clipboard's text and picture.
  QStringList files;
  if (const QMimeData* mime = clipboard.mimeData(); mime && mime->hasUrls())
    for (const QUrl& url : mime->urls())
      if (url.isLocalFile() && QFileInfo(url.toLocalFile()).isFile()) files << url.toLocalFile();
  return files;
}

// A pasted picture as "pasted_<ms>.png" in the temporary folder.
std::optional<QString> savePastedPicture(const QImage& image) {
  // No picture on the clipboard is an ordinary case and stays out of the log; only a failed write
  // is logged.
  if (image.isNull()) return std::nullopt;
  const QString path =
      QDir(ChatTempFiles::folder()).filePath(QStringLiteral("pasted_%1.png").arg(nowMs()));
  if (!image.save(path, "PNG")) {
    logPasteFailure(QStringLiteral("cannot write ") + path);
    return std::nullopt;
  }
  return path;
}

}  // namespace

// The picture's local path: the chat kit shows local pictures only from the app's temporary folder.
QVariantList MessagesController::pendingImageItems() const {
  QVariantList items;
  for (const auto& image : pendingImages)
    items << QVariantMap{{QStringLiteral("id"), image.id}, {QStringLiteral("url"), image.path}};
  return items;
}

QVariantList MessagesController::pendingDocumentItems() const {
  // An unknown size goes out as -1, because 0 is a real size, that of an empty file.
  QVariantList items;
  for (const auto& document : pendingDocuments)
    items << QVariantMap{{QStringLiteral("id"), document.id},
                         {QStringLiteral("name"), document.fileName},
                         {QStringLiteral("size"), document.size.value_or(-1)}};
  return items;
}

// The one place where documents join the list: a whole batch raises one pendingChanged, an empty
// batch none.
void MessagesController::appendDocuments(const QList<PendingDocument>& documents) {
  if (documents.isEmpty()) return;
  pendingDocuments << documents;
  emit pendingChanged();
}

void MessagesController::appendPendingImages(const QStringList& paths, const QStringList& names) {
  if (paths.isEmpty()) return;
  // The batch's time, but never an id handed out before: two quick batches stay apart.
  const qint64 first = std::max(nowMs(), lastPendingImageId_ + 1);
  // With the clock at 1000 and the last id at 1004, first is 1005 and three pictures get 1005,
  // 1006 and 1007. names.value(j) gives an empty name when names is shorter than paths.
  for (int j = 0; j < paths.size(); ++j)
    pendingImages << PendingImage{first + j, paths[j], names.value(j)};
  // Keeps the highest id handed out, here first + count - 1, even after its picture is removed, so
  // that the next batch starts above it.
  lastPendingImageId_ = first + paths.size() - 1;
  emit pendingChanged();
}

QCoro::Task<void> MessagesController::addPickedDocuments(QList<QUrl> files) {
  if (files.isEmpty()) co_return;
  // Read once, so that the files of one pick share the time part of their ids and differ by index.
  const qint64 batch = nowMs();
  QList<PendingDocument> added;
  for (int i = 0; i < files.size(); ++i) {
    const QUrl& file = files[i];
    // Three sources end as one local path: a local file is used where it lies, while the others
    // are copied in first. A resource such as "qrc:/docs/a.pdf" is passed as ":/docs/a.pdf", the
    // form QFile opens; any other scheme goes as its whole URL.
    std::optional<QString> path;
    if (file.isLocalFile())
      path = file.toLocalFile();
    else
      path = ChatTempFiles::copyIn(
          file.scheme() == QLatin1String("qrc") ? QLatin1Char(':') + file.path() : file.toString());
    if (!path) continue;  // its index stays used
    const QFileInfo info(*path);
    if (!info.isFile()) continue;
    // The shown name comes from the picked URL, not from the path of the copy. The id uses the
    // place in the pick, so a skipped file leaves a gap: with the second of three skipped, the ids
    // end in _0 and _2.
    added << PendingDocument{*path, ChatTempFiles::lastSegment(file.path()), info.size(),
                             documentId(batch, i)};
  }
  appendDocuments(added);
}

void MessagesController::pickedDocuments(const QList<QUrl>& files) {
  detachLogged(addPickedDocuments(files), "adding picked documents");
}

// Videos go to the documents uncompressed, and whatever is not a video is treated as a picture.
// The list is taken by value because the coroutine's frame must keep it across the wait.
QCoro::Task<void> MessagesController::addPickedMedia(QList<PickedMedia> files) {
  const qint64 batch = nowMs();
  QList<PendingDocument> videos;
  QStringList others;
  for (const auto& file : files) {
    if (isPickedVideo(file)) {
      // A reported size of 0 or less counts as unknown, and the file on disk is asked instead.
      const std::optional<qint64> size =
          file.size && *file.size > 0 ? file.size : readableSize(file.path);
      // The index counts videos only: for a.jpg, b.mov and c.mp4 the ids end in _0 for b.mov and
      // _1 for c.mp4.
      videos << PendingDocument{file.path, ChatTempFiles::lastSegment(file.path), size,
                                documentId(batch, videos.size())};
    } else {
      others << file.path;
    }
  }
  // Done before the wait, so the videos show in the strip while the pictures are still being
  // compressed.
  appendDocuments(videos);
  if (others.isEmpty()) co_return;
  auto compressing = compressFiles(others);
  co_await std::move(compressing);
}

void MessagesController::pickedMedia(const QList<QUrl>& files) {
  QList<PickedMedia> media;
  // URLs that are not local files are dropped. With no MIME type or size given, the ending decides
  // what is a video and the disk gives the size.
  for (const QUrl& url : files)
    if (url.isLocalFile()) media << PickedMedia{url.toLocalFile(), std::nullopt, std::nullopt};
  detachLogged(addPickedMedia(media), "adding picked media");
}

QCoro::Task<void> MessagesController::addCameraPhoto() {
  CameraCapture& camera = CameraCapture::current();
  if (!camera.hasCamera()) {
    AppRouter::showSnackBar(QStringLiteral("no_camera"), true);
    co_return;
  }
  // The controller may be destroyed while the camera is open. The coroutine would resume all the
  // same, so it needs a pointer that turns null.
  QPointer<MessagesController> self(this);
  auto taking = camera.takePhoto();
  const std::optional<QString> photo = co_await std::move(taking);
  // self is tested first, since isClosed() reads the object. No photo ends the work without a
  // message.
  if (!self || isClosed() || !photo) co_return;
  auto compressing = compressFiles({*photo});
  co_await std::move(compressing);
  // Tested again, because compressing was a second wait in which the controller could go.
  if (self) emit composerFocusWanted();
}

void MessagesController::takePhoto() { detachLogged(addCameraPhoto(), "taking a photo"); }

// Shared by paste and both kinds of drop. Only the picture endings lead to compression; the rest,
// videos included, become documents with the file's own name and size.
QCoro::Task<void> MessagesController::addPastedFiles(QStringList paths) {
  QStringList images;
  QList<PendingDocument> documents;
  const qint64 batch = nowMs();
  for (const QString& path : paths) {
    if (endsWithAny(path, imageEndings())) {
      images << path;
      continue;
    }
    documents << PendingDocument{path, ChatTempFiles::lastSegment(path), readableSize(path),
                                 documentId(batch, documents.size())};
  }
  appendDocuments(documents);
  if (images.isEmpty()) co_return;
  auto compressing = compressFiles(images);
  co_await std::move(compressing);
}

// Turns picture paths into pending pictures, one for each path and in the same order. A picture
// that cannot be compressed is kept as it was.
QCoro::Task<void> MessagesController::compressFiles(QStringList paths) {
  if (paths.isEmpty()) co_return;
  QPointer<MessagesController> self(this);
  auto compressing = compressOnWorker(paths);
  const BatchCompressionResult batch = co_await std::move(compressing);
  // The wait may outlast the page; then the results are dropped before any member is touched.
  if (!self || isClosed()) co_return;
  QStringList results;
  QStringList names;
  // batch.results holds the successes only, so it needs an index of its own. For a, b, c with b
  // failed, a takes results[0], b keeps its own path and c takes results[1].
  int next = 0;
  for (const QString& path : paths) {
    const auto failed = std::find_if(batch.failures.begin(), batch.failures.end(),
                                     [&](const CompressionFailure& f) { return f.file == path; });
    // Taken from the original path and added for each file, whatever its outcome, so that names[j]
    // belongs to results[j].
    names << uploadNameOf(path);
    if (failed != batch.failures.end()) {
      logCompressionFailure(path, failed->error);
      results << path;
    } else if (next < batch.results.size()) {
      results << ChatTempFiles::moveIn(batch.results[next++].path);
    } else {
      // Reached when the batch has neither a failure nor a result left for this path. The original
      // stands in, which keeps both lists the same length.
      results << path;
    }
  }
  appendPendingImages(results, names);
}

void MessagesController::onDeleteImg(qint64 id) {
  // Only the list entry goes; the file stays on disk. An unknown id removes nothing, yet the
  // signal is still sent.
  pendingImages.removeIf([&](const PendingImage& image) { return image.id == id; });
  emit pendingChanged();
}

void MessagesController::removeDocument(const QString& id) {
  pendingDocuments.removeIf([&](const PendingDocument& document) { return document.id == id; });
  emit pendingChanged();
}

void MessagesController::addDroppedFiles(const QStringList& paths) {
  QPointer<MessagesController> self(this);
  // The lambda captures nothing: run ends with this function, and captures would go with it, while
  // parameters are kept in the coroutine's frame.
  auto run = [](QPointer<MessagesController> controller, QStringList files) -> QCoro::Task<void> {
    if (!controller) co_return;
    auto adding = controller->addPastedFiles(files);
    co_await std::move(adding);
    if (controller) emit controller->composerFocusWanted();
  };
  QStringList local;
  for (const QString& path : paths) {
    const QUrl url(path);
    local << (url.isLocalFile() ? url.toLocalFile() : path);
  }
  detachLogged(run(self, local), "adding dropped files");
}

QCoro::Task<void> MessagesController::addMainWindowDrops(QList<QUrl> items) {
  // The drops are copied before the first wait, and the rest works on the copies. With nothing
  // copied, the focus is left where it is.
  const QStringList copies = ChatTempFiles::copyDrops(items);
  if (copies.isEmpty() || isClosed()) co_return;
  QPointer<MessagesController> self(this);
  auto adding = addPastedFiles(copies);
  co_await std::move(adding);
  if (self) emit composerFocusWanted();
}

void MessagesController::dropOnMainWindow(const QList<QUrl>& items) {
  detachLogged(addMainWindowDrops(items), "adding files dropped on the window");
}

// Tries files, then text, then a picture, and the first kind found decides. True means the paste
// was taken here; false leaves it to the caller.
QCoro::Task<bool> MessagesController::pasteMedia() {
  QPointer<MessagesController> self(this);
  const QClipboard* clipboard = QGuiApplication::clipboard();
  if (!clipboard) {
    logPasteFailure(noClipboard());
    co_return false;
  }
  const QStringList files = existingClipboardFiles(*clipboard);
  if (!files.isEmpty()) {
    auto adding = addPastedFiles(files);
    co_await std::move(adding);
    co_return true;
  }
  auto reading = PastedLink::read();
  const PastedLinkResult pasted = co_await std::move(reading);
  if (!self || isClosed()) co_return false;
  if (pasted.text && !pasted.text->isEmpty()) {
    // Plain text is declined even if a picture lies beside it; only a link is inserted here.
    if (!pasted.link) co_return false;
    insertInComposer(*pasted.link);
    co_return true;
  }
  // Reached only when the clipboard gave no text. The picture must become a file first, since
  // compression works on paths.
  const std::optional<QString> path = savePastedPicture(clipboard->image());
  if (!path) co_return false;
  const QStringList picture{*path};
  auto compressing = compressFiles(picture);
  co_await std::move(compressing);
  co_return true;
}

void MessagesController::pasteMediaThen(const QJSValue& done) {
  auto run = [](QPointer<MessagesController> self, QJSValue callback) -> QCoro::Task<void> {
    bool taken = false;
    if (self) {
      auto pasting = self->pasteMedia();
      taken = co_await std::move(pasting);
    }
    // The callback also runs when the controller was already gone, with false. A value that is not
    // a function is skipped.
    if (callback.isCallable()) callback.call({QJSValue(taken)});
  };
  detachLogged(run(QPointer<MessagesController>(this), done), "pasting into the composer");
}

// Unlike pasteMedia, this takes plain text too and looks at neither files nor pictures. The link
// form wins when there is one.
QCoro::Task<bool> MessagesController::pasteInComposer() {
  QPointer<MessagesController> self(this);
  auto reading = PastedLink::read();
  const PastedLinkResult pasted = co_await std::move(reading);
  if (!self || isClosed()) co_return false;
  const std::optional<QString> text = pasted.link ? pasted.link : pasted.text;
  if (!text || text->isEmpty()) co_return false;
  insertInComposer(*text);
  co_return true;
}

void MessagesController::pasteInComposerThen(const QJSValue& done) {
  auto run = [](QPointer<MessagesController> self, QJSValue callback) -> QCoro::Task<void> {
    bool taken = false;
    if (self) {
      auto pasting = self->pasteInComposer();
      taken = co_await std::move(pasting);
    }
    if (callback.isCallable()) callback.call({QJSValue(taken)});
  };
  detachLogged(run(QPointer<MessagesController>(this), done), "pasting into the composer");
}

void MessagesController::insertInComposer(const QString& text) {
  ComposerTextController* target = composer();
  const ComposerValue current = target->value();
  // A selection made backwards has its base after its extent, so the two are put in order first.
  int start = std::min(current.selectionBase, current.selectionExtent);
  int end = std::max(current.selectionBase, current.selectionExtent);
  // A negative end means there is no cursor, and the text is then added at the end.
  if (start < 0 || end < 0) start = end = int(current.text.size());
  // Both ends are held within the text, in case the selection points past it.
  start = std::min(start, int(current.text.size()));
  end = std::min(end, int(current.text.size()));
  ComposerValue proposed;
  // The selection is replaced: in "hello world" with 6 to 11 selected, inserting "you" gives
  // "hello you" with the cursor at 9, that is 6 + 3.
  proposed.text = current.text.left(start) + text + current.text.mid(end);
  proposed.selectionBase = proposed.selectionExtent = start + int(text.size());
  // keepLinksWhole gets the old and the proposed value, and its answer is what the composer
  // receives.
  target->setValue(ComposerTextController::keepLinksWhole(current, proposed));
}

QString MessagesController::temporaryFolder() { return ChatTempFiles::folder(); }

QString MessagesController::uploadNameOf(const QString& path) {
  return ChatTempFiles::uploadNameOf(path);
}
