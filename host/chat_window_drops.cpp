/*
 * Turns file drags over secondary windows into messages for the library. Once start() has
 * connected to the focus signal, a window gets its number and an event filter on its first
 * activation, and from then on the filter sees drag events before the window does. Enter, leave
 * and drop are reported with that number. A drop copies its files before it is announced, so the
 * paths sent already exist.
 */
#include "chat_window_drops.h"

#include "common/host/host_channel.h"

#include <QDir>
#include <QDragEnterEvent>
#include <QDragLeaveEvent>
#include <QDragMoveEvent>
#include <QDropEvent>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QMimeData>
#include <QQuickWindow>
#include <QTemporaryDir>
#include <QUuid>

namespace {
const char* const kViewId = "viewId";
const char* const kHasDropTarget = "tarvoDropTarget";
// Windows the host makes for itself (the floating alerts) carry this property and get no target.
const char* const kHostPopup = "tarvoHostPopup";

// One local file among the addresses is enough; a drag holding only web links does not count and
// stays with the window.
bool hasFiles(const QMimeData* data) {
  if (!data || !data->hasUrls()) return false;
  for (const QUrl& url : data->urls())
    if (url.isLocalFile()) return true;
  return false;
}

QList<QUrl> fileUrls(const QMimeData* data) {
  QList<QUrl> files;
  if (!data) return files;
  for (const QUrl& url : data->urls())
    if (url.isLocalFile()) files.append(url);
  return files;
}
}  // namespace

ChatWindowDrops& ChatWindowDrops::shared() {
  // Made on the first call and never deleted, so no destructor of it runs during static teardown,
  // after the application object has gone.
  static ChatWindowDrops* drops = new ChatWindowDrops;
  return *drops;
}

ChatWindowDrops::ChatWindowDrops(QObject* parent) : QObject(parent) {}

void ChatWindowDrops::start(HostMessenger& messenger, QWindow* mainWindow) {
  messenger_ = &messenger;
  mainWindow_ = mainWindow;
  // 0 is kept for the main window; nextViewId_ starts at 1, so the numbers handed out here cannot
  // collide with it.
  if (mainWindow) mainWindow->setProperty(kViewId, qint64(0));
  if (watching_) return;  // started again once the main window is known
  watching_ = true;
  connect(qGuiApp, &QGuiApplication::focusWindowChanged, this,
          [this](QWindow* window) { windowBecameKey(window); });
}

// -1 stands for no window or one that was never numbered, since 0 is a real identifier.
qint64 ChatWindowDrops::viewIdOf(const QWindow* window) {
  if (!window) return -1;
  const QVariant id = window->property(kViewId);
  return id.isValid() ? id.toLongLong() : -1;
}

bool ChatWindowDrops::hasDropTarget(QWindow* window) const {
  return window && window->property(kHasDropTarget).toBool();
}

void ChatWindowDrops::windowBecameKey(QWindow* window) {
  auto* quick = qobject_cast<QQuickWindow*>(window);
  if (!quick) return;
  if (mainWindow_ && quick == mainWindow_) return;
  if (quick->property(kHostPopup).toBool() || hasDropTarget(quick)) return;
  quick->setProperty(kHasDropTarget, true);
  // A number already on the window is kept. Otherwise the first window gets 1, the next 2, and
  // numbers are not reused.
  if (!quick->property(kViewId).isValid()) quick->setProperty(kViewId, nextViewId_++);
  quick->installEventFilter(this);
}

void ChatWindowDrops::send(qint64 viewId, const QString& phase, const QStringList* paths) {
  if (!messenger_) return;
  QVariantMap message{{QStringLiteral("viewId"), viewId}, {QStringLiteral("phase"), phase}};
  // A null pointer leaves the "paths" key out, as for "entered" and "exited"; an empty list is
  // still sent, so a drop that yielded no copies can be told apart.
  if (paths) message.insert(QStringLiteral("paths"), *paths);
  messenger_->send(HostMessenger::Side::Library, QStringLiteral("tarvo/window_drop"),
                   QStringLiteral("drag"), message);
}

bool ChatWindowDrops::eventFilter(QObject* watched, QEvent* event) {
  auto* window = qobject_cast<QWindow*>(watched);
  if (!window) return false;
  switch (event->type()) {
    case QEvent::DragEnter: {
      auto* drag = static_cast<QDragEnterEvent*>(event);
      if (!hasFiles(drag->mimeData())) return false;  // other drags go on to the window's own items
      send(viewIdOf(window), QStringLiteral("entered"));
      // Copy is forced before accepting: had the source offered a move and seen it taken, it could
      // delete its originals.
      drag->setDropAction(Qt::CopyAction);
      drag->accept();
      return true;
    }
    // Moves are accepted one by one but not reported; only entering, leaving and dropping reach
    // the library.
    case QEvent::DragMove: {
      auto* drag = static_cast<QDragMoveEvent*>(event);
      if (!hasFiles(drag->mimeData())) return false;
      drag->setDropAction(Qt::CopyAction);
      drag->accept();
      return true;
    }
    case QEvent::DragLeave:
      send(viewIdOf(window), QStringLiteral("exited"));
      // Not consumed, so the window's own items also learn that the drag has left.
      return false;
    case QEvent::Drop: {
      auto* drop = static_cast<QDropEvent*>(event);
      if (!hasFiles(drop->mimeData())) return false;
      const QString folder = dropFolder();
      const QStringList paths =
          folder.isEmpty() ? QStringList() : copyDroppedFiles(fileUrls(drop->mimeData()), folder);
      // Sent even when nothing could be copied, because this message also marks the end of the
      // drag for the library.
      send(viewIdOf(window), QStringLiteral("dropped"), &paths);
      if (paths.isEmpty()) {
        drop->ignore();
      } else {
        drop->setDropAction(Qt::CopyAction);
        drop->accept();
      }
      return true;
    }
    default:
      return false;
  }
}

QString ChatWindowDrops::dropFolder() {
  // The folder is reused for later drops, but checked each time: if something has cleared it from
  // the temporary folder, a new one is made.
  if (!folder_.isEmpty() && QFileInfo(folder_).isDir()) return folder_;
  // A fresh folder with an unguessable name, made atomically with mode 0700: nobody else can see
  // the copies or plant a file where one is about to be written.
  QTemporaryDir dir(QDir::tempPath() + QStringLiteral("/tarvo-drops-XXXXXX"));
  if (!dir.isValid()) return {};
  dir.setAutoRemove(false);  // the copies belong to the library once announced
  QFile::setPermissions(dir.path(),
                        QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
  folder_ = dir.path();
  return folder_;
}

QStringList ChatWindowDrops::copyDroppedFiles(const QList<QUrl>& urls, const QString& folder) {
  QStringList paths;
  for (const QUrl& url : urls) {
    if (!url.isLocalFile()) continue;
    const QFileInfo source(url.toLocalFile());
    if (!source.exists() || !source.isFile()) continue;  // folders are not dropped
    // The UUID keeps two files of the same name apart, as "a.txt" becomes "dropped_<UUID>_a.txt".
    // QFile::copy refuses to overwrite, so a clash would lose the second file.
    const QString name = QStringLiteral("dropped_") +
                         QUuid::createUuid().toString(QUuid::WithoutBraces).toUpper() +
                         QLatin1Char('_') + source.fileName();
    const QString destination = QDir(folder).filePath(name);
    if (QFile::copy(source.filePath(), destination)) paths.append(destination);
  }
  return paths;
}

#include "moc_chat_window_drops.cpp"  // NOLINT(bugprone-suspicious-include): moc output, compiled here
