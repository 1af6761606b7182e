#pragma once
// Files dragged onto a secondary window of the application: the host takes the drag before the
// window's own items, copies dropped files into a folder private to the member and tells the
// library, over "tarvo/window_drop", which window the drag concerns ("viewId"), how it goes
// ("entered", "exited", "dropped") and where the copies lie. The main window is served by the
// library's own drop area.
#include <QHash>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QUrl>

class HostMessenger;
class QWindow;

class ChatWindowDrops : public QObject {
  Q_OBJECT
public:
  static ChatWindowDrops& shared();
  explicit ChatWindowDrops(QObject* parent = nullptr);

  // Opens the channel, keeps the main window (never given a drop target) and watches windows
  // becoming active: each secondary window gets its drop target on its first activation. May run
  // again to name the main window once it exists.
  void start(HostMessenger& messenger, QWindow* mainWindow);
  // What happens when `window` becomes active (public for tests).
  void windowBecameKey(QWindow* window);
  bool hasDropTarget(QWindow* window) const;

  // The identifier the library knows the window by: its "viewId" property, set when the drop
  // target is installed (the main window is 0).
  static qint64 viewIdOf(const QWindow* window);

  // The folder the copies go to: made on first use under the temporary folder with a random name,
  // mode 0700. Empty when it cannot be made.
  QString dropFolder();
  // Copies each existing regular file into `folder` as "dropped_" + UUID + "_" + its name; folders,
  // missing files and failed copies are left out. The copies' paths, in order.
  static QStringList copyDroppedFiles(const QList<QUrl>& urls, const QString& folder);

protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

private:
  void send(qint64 viewId, const QString& phase, const QStringList* paths = nullptr);

  HostMessenger* messenger_ = nullptr;
  QPointer<QWindow> mainWindow_;
  QString folder_;
  qint64 nextViewId_ = 1;
  bool watching_ = false;
};
