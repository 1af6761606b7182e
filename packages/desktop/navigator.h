#pragma once
// The navigator of one window: a stack of named routes shown by the window's QML navigator host
// (a StackView with a sheet, dialog and snack-bar overlay). The C++ side holds the truth about the
// stack; the host draws it and reports pops.
#include <QtQml/qqmlregistration.h>
#include <QObject>
#include <QPointer>
#include <QQuickWindow>
#include <QStringList>
#include <QVariant>
#include <QVariantMap>
#include <functional>

class QQuickWindow;

// A C++ callback QML can call (a snack bar's tap action).
class Callback : public QObject {
  Q_OBJECT
public:
  explicit Callback(std::function<void()> fn, QObject* parent = nullptr)
      : QObject(parent), fn_(std::move(fn)) {}
  Q_INVOKABLE void call() {
    if (fn_) fn_();
  }

private:
  std::function<void()> fn_;
};

// What an open full-screen gallery shows: the opener adds the pictures it loads while the gallery
// is open (`setImages`), and is asked for more when the member nears the end (`call`).
class GalleryFeed : public QObject {
  Q_OBJECT
  Q_PROPERTY(QVariantList images READ images NOTIFY imagesChanged)
public:
  GalleryFeed(QVariantList images, std::function<void()> nearEnd, QObject* parent = nullptr)
      : QObject(parent), images_(std::move(images)), nearEnd_(std::move(nearEnd)) {}
  const QVariantList& images() const { return images_; }
  // Announces only a real change, so an unchanged list never makes the gallery sync again.
  void setImages(const QVariantList& images) {
    if (images == images_) return;
    images_ = images;
    emit imagesChanged();
  }
  Q_INVOKABLE void call() {
    if (nearEnd_) nearEnd_();
  }

signals:
  void imagesChanged();

private:
  QVariantList images_;
  std::function<void()> nearEnd_;
};

class Navigator : public QObject {
  Q_OBJECT
  QML_ELEMENT
  QML_UNCREATABLE("made by the window layer")
  Q_PROPERTY(QStringList routes READ routes NOTIFY routesChanged)
  Q_PROPERTY(QString label READ label CONSTANT)

public:
  explicit Navigator(QString label, QObject* parent = nullptr);

  QString label() const { return label_; }
  QStringList routes() const { return routes_; }
  QQuickWindow* window() const { return window_; }
  void setWindow(QQuickWindow* window) { window_ = window; }

  // Pushes a page (a QML url) under `name`; with `removeUntil` every route below is removed.
  Q_INVOKABLE void push(const QString& name, const QString& url, const QVariantMap& properties = {},
                        bool removeUntil = false);
  // A dialog or sheet is a route too: it shows over the page and is popped like one.
  void showDialog(const QString& name, const QString& url, const QVariantMap& properties,
                  bool dismissible, QColor barrier);
  void showSheet(const QString& name, const QString& url, const QVariantMap& properties,
                 bool desktop, bool dismissible, QColor barrier, qreal maxWidth);
  void showSnackBar(const QVariantMap& bar);
  // Pops the top route with a result; nothing when the stack is empty.
  Q_INVOKABLE void pop(const QVariant& result = {});
  // Closes the route `name` with a result, and only that route: a dialog or sheet wherever it is
  // (also from under another one), a page when it is the top route. Nothing, and false, when this
  // navigator holds no such route or the page has others over it.
  bool close(const QString& name, const QVariant& result = {});
  bool holds(const QString& name) const { return routes_.contains(name); }
  // Called by the host when a route left the screen on its own (barrier, Escape, close button).
  Q_INVOKABLE void routeDismissed(const QString& name, const QVariant& result = {});

signals:
  void routesChanged();
  void pushRequested(const QString& name, const QString& url, const QVariantMap& properties,
                     bool replaceAll);
  void dialogRequested(const QString& name, const QString& url, const QVariantMap& properties,
                       bool dismissible, const QColor& barrier);
  void sheetRequested(const QString& name, const QString& url, const QVariantMap& properties,
                      bool desktop, bool dismissible, const QColor& barrier, qreal maxWidth);
  void popRequested(const QString& name);
  void snackBarRequested(const QVariantMap& bar);
  // A route ended with its result (popped, dismissed or removed).
  void routeCompleted(const QString& name, const QVariant& result);

private:
  void append(const QString& name, bool modal);
  void removeAt(qsizetype at);

  QString label_;
  QStringList routes_;
  // Whether each route of `routes_` is a dialog or sheet (drawn over the pages) or a page.
  QList<bool> modal_;
  QPointer<QQuickWindow> window_;
};
