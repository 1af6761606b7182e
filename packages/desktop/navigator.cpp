/*
 * Keeps the route stack of one window and tells the QML host through signals what to show or
 * remove. routes_ and modal_ are parallel lists, so each change must touch both. The lists are
 * updated before a signal goes out, so a slot that reads routes() sees the new stack.
 */
#include "desktop/navigator.h"

#include <QColor>

Navigator::Navigator(QString label, QObject* parent) : QObject(parent), label_(std::move(label)) {}

void Navigator::append(const QString& name, bool modal) {
  routes_.append(name);
  modal_.append(modal);
}

void Navigator::removeAt(qsizetype at) {
  routes_.removeAt(at);
  modal_.removeAt(at);
}

void Navigator::push(const QString& name, const QString& url, const QVariantMap& properties,
                     bool removeUntil) {
  if (removeUntil) {
    // The copy lets the stack be empty before the first completion is announced. Removed routes
    // complete from the bottom up, with an empty result.
    const QStringList removed = routes_;
    routes_.clear();
    modal_.clear();
    for (const QString& r : removed) emit routeCompleted(r, {});
  }
  append(name, false);
  emit routesChanged();
  emit pushRequested(name, url, properties, removeUntil);
}

void Navigator::showDialog(const QString& name, const QString& url, const QVariantMap& properties,
                           bool dismissible, QColor barrier) {
  append(name, true);
  emit routesChanged();
  emit dialogRequested(name, url, properties, dismissible, barrier);
}

void Navigator::showSheet(const QString& name, const QString& url, const QVariantMap& properties,
                          bool desktop, bool dismissible, QColor barrier, qreal maxWidth) {
  append(name, true);
  emit routesChanged();
  emit sheetRequested(name, url, properties, desktop, dismissible, barrier, maxWidth);
}

void Navigator::showSnackBar(const QVariantMap& bar) { emit snackBarRequested(bar); }

void Navigator::pop(const QVariant& result) {
  if (routes_.isEmpty()) return;
  const QString name = routes_.takeLast();
  modal_.removeLast();
  emit routesChanged();
  emit popRequested(name);
  emit routeCompleted(name, result);
}

bool Navigator::close(const QString& name, const QVariant& result) {
  // With duplicate names the topmost one is meant.
  const auto at = routes_.lastIndexOf(name);
  if (at < 0) return false;
  // The host pops only the top page: a page under others stays, as does everything over it.
  if (!modal_.at(at) && at != routes_.size() - 1) return false;
  removeAt(at);
  emit routesChanged();
  emit popRequested(name);
  emit routeCompleted(name, result);
  return true;
}

// The host has already taken the route off the screen, so no popRequested follows.
void Navigator::routeDismissed(const QString& name, const QVariant& result) {
  const auto at = routes_.lastIndexOf(name);
  if (at < 0) return;
  removeAt(at);
  emit routesChanged();
  emit routeCompleted(name, result);
}

#include "moc_navigator.cpp"  // NOLINT(bugprone-suspicious-include): moc output, compiled here
