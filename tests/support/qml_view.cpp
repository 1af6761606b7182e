/*
 * Loads QML from an address or from text, puts it in a window and lets a test look at it and act
 * on it as a person would. Both factories go through `create`, which reports a failure to
 * GoogleTest and still returns a view, then without a root. Lookups walk the live tree afresh each
 * time, so they follow items that are rebuilt. Input is sent as window events, and most actions
 * call `settle` first so that they meet a finished layout.
 */
#include "support/qml_view.h"

#include <QtQuickTest/quicktest.h>
#include <gtest/gtest.h>
#include <QDir>
#include <QGuiApplication>
#include <QImage>
#include <QQmlComponent>
#include <QQmlContext>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QRegularExpression>
#include <QSet>
#include <QtMath>
#include <QtTest/QTest>
#include <algorithm>
#include <functional>

#include "support/async.h"

namespace {
constexpr int kDefaultWidth = 640;
constexpr int kDefaultHeight = 480;
}  // namespace

std::unique_ptr<QmlView> QmlView::fromUrl(const QUrl& url, const QVariantMap& initialProperties,
                                          QQmlEngine* engine) {
  return create(url, nullptr, initialProperties, engine);
}

std::unique_ptr<QmlView> QmlView::fromText(const QByteArray& qml,
                                           const QVariantMap& initialProperties,
                                           QQmlEngine* engine) {
  return create({}, &qml, initialProperties, engine);
}

// `qml` decides the source: when it is null, `url` is loaded. A given engine is borrowed and is
// not deleted with the view; without one the view makes and owns its own.
std::unique_ptr<QmlView> QmlView::create(const QUrl& url, const QByteArray* qml,
                                         const QVariantMap& properties, QQmlEngine* engine) {
  std::unique_ptr<QmlView> view(new QmlView);
  if (!engine) {
    view->ownEngine_ = std::make_unique<QQmlEngine>();
    view->ownEngine_->addImportPath(QStringLiteral("qrc:/"));
    engine = view->ownEngine_.get();
  }
  view->engine_ = engine;
  // Connected before anything is loaded, so warnings from loading and creation are kept too. The
  // callback holds the list itself and not the view.
  view->warningsConnection_ = QObject::connect(
      engine, &QQmlEngine::warnings, [warnings = view->warnings_](const QList<QQmlError>& list) {
        for (const QQmlError& error : list) warnings->append(error.toString());
      });

  const QString what = qml ? QStringLiteral("inline QML") : url.toString();
  QQmlComponent component(engine);
  if (qml)
    component.setData(*qml, QUrl(QStringLiteral("qrc:/tarvo_test_inline/Inline.qml")));
  else
    component.loadUrl(url, QQmlComponent::PreferSynchronous);
  // If loading is still going on after five seconds, the component is not ready and the next check
  // reports the failure.
  if (component.isLoading()) waitUntil([&] { return !component.isLoading(); }, 5000);
  if (!component.isReady()) {
    ADD_FAILURE() << "cannot load " << what.toStdString() << ":\n"
                  << component.errorString().toStdString();
    return view;
  }
  QObject* root = component.createWithInitialProperties(properties);
  if (!root) {
    ADD_FAILURE() << "cannot create " << what.toStdString() << ":\n"
                  << component.errorString().toStdString();
    return view;
  }
  // Keeps the QML engine's garbage collector from deleting the root, which the destructor deletes.
  QQmlEngine::setObjectOwnership(root, QQmlEngine::CppOwnership);
  view->root_ = root;

  // A root that is a window keeps its own visibility: one declared hidden stays hidden until
  // `show` is called. An item gets a window made for it and is shown at once.
  if (auto* window = qobject_cast<QQuickWindow*>(root)) {
    view->window_ = window;
    if (window->isVisible()) view->show();
  } else if (auto* item = qobject_cast<QQuickItem*>(root)) {
    view->ownWindow_ = std::make_unique<QQuickWindow>();
    view->window_ = view->ownWindow_.get();
    // An explicit size wins, then the implicit one, then the default. An item with only an
    // implicit width of 120 becomes 120 wide and, having no height at all, 480 high.
    if (item->width() <= 0)
      item->setWidth(item->implicitWidth() > 0 ? item->implicitWidth() : kDefaultWidth);
    if (item->height() <= 0)
      item->setHeight(item->implicitHeight() > 0 ? item->implicitHeight() : kDefaultHeight);
    item->setParentItem(view->ownWindow_->contentItem());
    // Rounded up so that a fractional size is not cut off: 100.5 gives a window 101 wide.
    view->ownWindow_->resize(qCeil(item->width()), qCeil(item->height()));
    view->show();
  }
  return view;
}

// The order matters: the root goes before the window that shows it, and both before the engine the
// root's bindings run in. Disconnecting first keeps warnings of the teardown out of the list, and
// ends the connection to an engine that may outlive the view.
QmlView::~QmlView() {
  QObject::disconnect(warningsConnection_);
  delete root_.data();  // the root window too, when the root is one
  ownWindow_.reset();
  ownEngine_.reset();
}

QQmlEngine* QmlView::engine() const { return engine_; }

QObject* QmlView::root() const { return root_; }

QQuickWindow* QmlView::window() const { return window_; }

QStringList QmlView::warnings() const { return *warnings_; }

bool QmlView::show() {
  if (!window_) return false;
  window_->show();
  window_->requestActivate();
  if (!QTest::qWaitForWindowExposed(window_.data())) {
    ADD_FAILURE() << "the view's window was not exposed";
    return false;
  }
  // Without an active window no item gets active focus and key presses go nowhere.
  (void)QTest::qWaitForWindowActive(window_.data(), 1000);
  // Exposure is required, activation is not: a window that stays inactive after a second still
  // counts as shown.
  return true;
}

// Searches breadth first, so of several objects with one name the one nearest the starting points
// wins. It follows both visual children and object children, because an item's visual parent may
// differ from its owner. The set of seen objects keeps those reachable both ways from being
// visited twice.
QObject* QmlView::find(const QString& objectName) const {
  QList<QObject*> queue;
  if (window_) queue << window_->contentItem();
  if (root_) queue << root_.data();
  QSet<QObject*> seen;
  while (!queue.isEmpty()) {
    QObject* object = queue.takeFirst();
    if (!object || seen.contains(object)) continue;
    seen.insert(object);
    if (object->objectName() == objectName) return object;
    if (auto* item = qobject_cast<QQuickItem*>(object))
      for (QQuickItem* child : item->childItems()) queue << child;
    for (QObject* child : object->children()) queue << child;
  }
  return nullptr;
}

bool QmlView::showAt(int width, int height) {
  if (!window_) return false;
  window_->resize(width, height);
  // The window made for an item does not resize that item, so both get the new size.
  if (auto* item = qobject_cast<QQuickItem*>(root_.data())) item->setSize(QSizeF(width, height));
  const bool shown = show();
  settle();
  return shown;
}

QList<QQuickItem*> QmlView::shownItems() const {
  return window_ ? shownItems(window_->contentItem()) : QList<QQuickItem*>{};
}

// Lists parents before their children. A hidden item ends its branch, so nothing below it is
// looked at; null gives an empty list.
QList<QQuickItem*> QmlView::shownItems(QQuickItem* item) {
  QList<QQuickItem*> out;
  const std::function<void(QQuickItem*)> walk = [&](QQuickItem* at) {
    if (!at->isVisible()) return;
    out << at;
    for (QQuickItem* child : at->childItems()) walk(child);
  };
  if (item) walk(item);
  return out;
}

QStringList QmlView::shownTexts() const {
  return window_ ? shownTexts(window_->contentItem()) : QStringList{};
}

QStringList QmlView::shownTexts(QQuickItem* item) {
  QStringList out;
  // Whatever has a `text` property counts, not just text elements, and empty texts are listed as
  // well.
  for (QQuickItem* shown : shownItems(item))
    if (shown->metaObject()->indexOfProperty("text") >= 0)
      out << shown->property("text").toString();
  return out;
}

QQuickItem* QmlView::item(const QString& objectName) const {
  return qobject_cast<QQuickItem*>(find(objectName));
}

// A missing object fails the test, but a missing property on an existing object only gives an
// invalid value.
QVariant QmlView::property(const QString& objectName, const char* name) const {
  QObject* object = find(objectName);
  if (!object) {
    ADD_FAILURE() << "no object named \"" << objectName.toStdString() << "\" in the view";
    return {};
  }
  return object->property(name);
}

QString QmlView::text(const QString& objectName) const {
  return property(objectName, "text").toString();
}

void QmlView::settle() {
  QCoreApplication::processEvents();
  // Waits for layout only when it is scheduled and the window is exposed; a hidden window would
  // just use up the two seconds.
  if (window_ && window_->isExposed() && QQuickTest::qIsPolishScheduled(window_.data()))
    (void)QQuickTest::qWaitForPolish(window_.data(), 2000);
}

bool QmlView::clickWhenPressable(const QString& objectName) {
  // A person waits for the button to be on screen and still: while a page lays itself out or
  // rebuilds a list, the item may be new, without area yet, or on its way to another place.
  QPointer<QQuickItem> target;
  // A place no item has, so the first look never counts as still: two looks in a row must find the
  // same place.
  QPointF lastPlace(-1e9, -1e9);
  waitUntil(
      [&] {
        settle();
        target = item(objectName);
        // A popup's row is made before its popup is put in a window.
        if (!target || !target->window() || !target->isVisible() || target->width() <= 0 ||
            target->height() <= 0)
          return false;
        const QPointF place = target->mapToScene(QPointF(0, 0));
        const bool still = place == lastPlace;
        lastPlace = place;
        return still;
      },
      5000);
  // Nothing turned up in time; clicking by name records the failure.
  if (!target) return click(objectName);
  // The kit's tappables say whether a burst is open; the button may be one or hold one.
  QList<QPointer<QObject>> tappables{target.data()};
  for (QObject* child : target->findChildren<QObject*>())
    if (child->metaObject()->indexOfProperty("windowOpen") >= 0) tappables << child;
  // The target was put in the list unchecked, so it is dropped here if it has no such property.
  tappables.removeIf([](const QPointer<QObject>& o) {
    return o->metaObject()->indexOfProperty("windowOpen") < 0;
  });
  waitUntil(
      [&] {
        // A tappable destroyed while waiting reads as null and no longer holds up the click.
        return std::ranges::none_of(tappables, [](const QPointer<QObject>& o) {
          return o && o->property("windowOpen").toBool();
        });
      },
      5000);
  // The item may have been rebuilt during the wait, so it is then looked up again by name.
  return click(target ? target.data() : item(objectName));
}

bool QmlView::click(const QString& objectName) {
  QQuickItem* target = item(objectName);
  if (!target) {
    ADD_FAILURE() << "no item named \"" << objectName.toStdString() << "\" to click";
    return false;
  }
  return click(target);
}

// Returns true once the click is sent, not once the item has handled it: an item lying on top at
// that point may take it. For an item of 100 by 40 placed at (10, 20), the click lands at (60,
// 40).
bool QmlView::click(QQuickItem* target) {
  settle();
  const std::string name = target ? target->objectName().toStdString() : std::string();
  if (!target || !target->window()) {
    ADD_FAILURE() << "item \"" << name << "\" is not in a window";
    return false;
  }
  if (!target->isVisible() || target->width() <= 0 || target->height() <= 0) {
    ADD_FAILURE() << "item \"" << name
                  << "\" is not visible or has no area, so it cannot be clicked";
    return false;
  }
  const QPointF centre = target->mapToScene(QPointF(target->width() / 2, target->height() / 2));
  QTest::mouseClick(target->window(), Qt::LeftButton, Qt::NoModifier, centre.toPoint());
  QCoreApplication::processEvents();
  return true;
}

void QmlView::pressKey(Qt::Key key, Qt::KeyboardModifiers modifiers) {
  if (!window_) return;
  QTest::keyClick(window_.data(), key, modifiers);
  QCoreApplication::processEvents();
}

void QmlView::typeText(const QString& text) {
  if (!window_) return;
  // Character by character, with the text each key produces, so any script types as it reads.
  for (const char32_t c : text.toUcs4()) {
    // Beyond ASCII the key is the upper-case code point, while the text stays as typed: é (U+00E9)
    // sends key 0xC9 with the text "é".
    const Qt::Key code = c < 128 ? QTest::asciiToKey(char(c)) : Qt::Key(QChar::toUpper(c));
    QTest::sendKeyEvent(QTest::Click, window_.data(), code, QString::fromUcs4(&c, 1),
                        Qt::NoModifier);
  }
  QCoreApplication::processEvents();
}

// Does nothing and returns an empty path unless the environment names a folder, so tests can call
// it unconditionally. Failing to write once a folder is named fails the test.
QString QmlView::snapshot(const QString& name) {
  const QString folder = qEnvironmentVariable("TARVO_SNAPSHOT_DIR");
  if (folder.isEmpty() || !window_) return {};
  if (!window_->isExposed() && !show()) return {};  // a hidden window renders nothing
  settle();
  QString file = name;
  // The name must stay one plain file inside the folder: "../a b" becomes ".._a_b", then "_a_b"
  // without its leading dots, and is saved as "_a_b.png". A name of dots alone ends up as
  // "snapshot.png".
  file.replace(QRegularExpression(QStringLiteral("[^A-Za-z0-9._-]")), QStringLiteral("_"));
  file.remove(QRegularExpression(QStringLiteral("^\\.+")));
  if (file.isEmpty()) file = QStringLiteral("snapshot");
  if (!file.endsWith(QLatin1String(".png"))) file += QLatin1String(".png");
  const QDir dir(folder);
  if (!dir.mkpath(QStringLiteral("."))) {
    ADD_FAILURE() << "cannot make the snapshot folder " << folder.toStdString();
    return {};
  }
  QString path = dir.filePath(file);
  const QImage image = window_->grabWindow();
  if (image.isNull() || !image.save(path, "PNG")) {
    ADD_FAILURE() << "cannot write the snapshot " << path.toStdString();
    return {};
  }
  return path;
}
