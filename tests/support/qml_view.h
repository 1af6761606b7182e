#pragma once
// Loads a QML component for a view test (run with QT_QPA_PLATFORM=offscreen and a
// QGuiApplication), finds its items by objectName, reads them, clicks and types into them, and
// writes what it shows to a PNG when TARVO_SNAPSHOT_DIR names a folder.
// A root `Window` is used as the window; any other root item is put into a window of its size.
#include <QByteArray>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QUrl>
#include <QVariant>
#include <QVariantMap>
#include <memory>

#include "support/printers.h"

class QQmlEngine;
class QQuickItem;
class QQuickWindow;

class QmlView {
public:
  // Loads a component from a URL ("qrc:/Tarvo/AppShell/Main.qml"). Without an engine the view
  // makes its own, with import path "qrc:/"; a given engine stays the caller's. Properties in
  // `initialProperties` are set before the component completes (required properties included).
  // A component that does not load fails the current test; root() is then null.
  static std::unique_ptr<QmlView> fromUrl(const QUrl& url,
                                          const QVariantMap& initialProperties = {},
                                          QQmlEngine* engine = nullptr);
  // The same for QML text written in the test.
  static std::unique_ptr<QmlView> fromText(const QByteArray& qml,
                                           const QVariantMap& initialProperties = {},
                                           QQmlEngine* engine = nullptr);
  ~QmlView();
  QmlView(const QmlView&) = delete;
  QmlView& operator=(const QmlView&) = delete;

  QQmlEngine* engine() const;
  QObject* root() const;
  QQuickWindow* window() const;
  // Warnings the engine reported since loading (binding errors, type errors, ...).
  QStringList warnings() const;

  // Shows the window and waits until it is exposed. A wrapped item's window is shown on loading;
  // a root Window keeps the visibility its QML gives it until this is called.
  bool show();
  // Gives the window and the root item that size, shows the window and settles.
  bool showAt(int width, int height);

  // The first object with that objectName, nearest the root first: items of the window's scene
  // (popups included) and non-visual objects under the root. Null when there is none.
  QObject* find(const QString& objectName) const;
  QQuickItem* item(const QString& objectName) const;
  // Every visible item of the window's scene (popups included), parents before their children;
  // an invisible item hides its children.
  QList<QQuickItem*> shownItems() const;
  // The same from `item` down, itself first.
  static QList<QQuickItem*> shownItems(QQuickItem* item);
  // The "text" of each of those items that has one, in the same order.
  QStringList shownTexts() const;
  static QStringList shownTexts(QQuickItem* item);
  // Property `name` of the named object; an invalid QVariant (and a test failure) when the object
  // is missing.
  QVariant property(const QString& objectName, const char* name) const;
  // Its "text" property.
  QString text(const QString& objectName) const;

  // Lets pending polish (layouts) and rendering happen, so positions and sizes are current.
  void settle();
  // Clicks the left button at the centre of the named item (or the given item); false, with a
  // test failure, when there is no such item or it has no area in the window.
  bool click(const QString& objectName);
  bool click(QQuickItem* item);
  // Waits (up to 5 s each) until the named item is on screen and still, and until the kit
  // button takes presses again, that is until the burst of its last press has closed, then
  // clicks it. A fixed wait of the burst's length is not enough on a loaded machine, where the
  // burst's timer fires late.
  bool clickWhenPressable(const QString& objectName);
  // Key presses go to the window's focused item.
  void pressKey(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier);
  void typeText(const QString& text);

  // Writes the window's image to <TARVO_SNAPSHOT_DIR>/<name>.png and gives that path; does
  // nothing and gives an empty string when the variable is not set. A window not shown yet is
  // shown first. `name` is reduced to letters, digits, '-', '_' and '.'.
  QString snapshot(const QString& name);

private:
  QmlView() = default;
  static std::unique_ptr<QmlView> create(const QUrl& url, const QByteArray* qml,
                                         const QVariantMap& properties, QQmlEngine* engine);

  std::unique_ptr<QQmlEngine> ownEngine_;
  QQmlEngine* engine_ = nullptr;
  QPointer<QObject> root_;
  std::unique_ptr<QQuickWindow> ownWindow_;  // for a root item
  QPointer<QQuickWindow> window_;
  std::shared_ptr<QStringList> warnings_ = std::make_shared<QStringList>();
  QMetaObject::Connection warningsConnection_;
};
