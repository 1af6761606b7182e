#include "ui_kit/util/accessible_links.h"

#include <QAccessible>
#include <QMetaMethod>
#include <QPointer>
#include <QQuickItem>
#include <QSet>

namespace {

class LinkTracker;

// The trackers alive, so that all of them can catch up when assistive technology comes on.
QSet<LinkTracker*>& trackers() {
  static QSet<LinkTracker*> all;
  return all;
}

// Whether assistive technology is on, as Qt last told its activation observers.
bool& assistiveTechnologyOn() {
  static bool on = false;
  return on;
}

// Lives as a child of one Text, so it goes with it: by then Qt has dropped the Text's own
// accessible object, and this drops the links'.
class LinkTracker : public QObject {
  Q_OBJECT
public:
  explicit LinkTracker(QQuickItem* text) : QObject(text), text_(text) {
    trackers().insert(this);
    // Links come and go with the text; its layout (which the links are read from) is done when
    // the content size is known. Queued: both fire while the Text is still being updated.
    const QMetaMethod collectSlot = metaObject()->method(metaObject()->indexOfSlot("collect()"));
    for (const char* signal : {"textChanged(QString)", "contentSizeChanged()"}) {
      const int index = text->metaObject()->indexOfSignal(signal);
      if (index >= 0)
        connect(text, text->metaObject()->method(index), this, collectSlot, Qt::QueuedConnection);
    }
    QMetaObject::invokeMethod(this, "collect", Qt::QueuedConnection);
  }

  ~LinkTracker() override {
    trackers().remove(this);
    for (const QAccessible::Id id : std::as_const(links_)) {
      // Only a link's object answers so: no object of its own and the link role. Neither reads
      // the Text, which is gone by now.
      QAccessibleInterface* link = QAccessible::accessibleInterface(id);
      if (link && !link->object() && link->role() == QAccessible::Link)
        QAccessible::deleteAccessibleInterface(id);
    }
  }

public slots:
  // Asks the Text for all its children: Qt makes (or finds) each link's accessible object, and
  // hands out the same ones to whoever asks later, so the ids read here are all there will be
  // until the links change. Without assistive technology nobody makes them, and neither does this.
  void collect() {
    if (!text_ || !assistiveTechnologyOn()) return;
    QAccessibleInterface* text = QAccessible::queryAccessibleInterface(text_);
    if (!text) return;
    const int count = text->childCount();
    for (int i = 0; i < count; ++i) {
      QAccessibleInterface* child = text->child(i);
      if (child && !child->object() && child->role() == QAccessible::Link)
        links_.insert(QAccessible::uniqueId(child));
    }
  }

private:
  QPointer<QQuickItem> text_;
  QSet<QAccessible::Id> links_;
};

// Assistive technology may come on after the texts were laid out.
class CatchUpWhenActive : public QAccessible::ActivationObserver {
public:
  void accessibilityActiveChanged(bool active) override {
    assistiveTechnologyOn() = active;
    if (!active) return;
    for (LinkTracker* tracker : std::as_const(trackers()))
      QMetaObject::invokeMethod(tracker, "collect", Qt::QueuedConnection);
  }
};

}  // namespace

void trackAccessibleLinks(QQuickItem* text) {
  static CatchUpWhenActive* observer = [] {
    assistiveTechnologyOn() = QAccessible::isActive();
    auto* made = new CatchUpWhenActive;
    QAccessible::installActivationObserver(made);
    return made;
  }();
  Q_UNUSED(observer);
  if (!text || text->findChild<LinkTracker*>(QString(), Qt::FindDirectChildrenOnly)) return;
  new LinkTracker(text);
}

#include "accessible_links.moc"

#include "moc_accessible_links.cpp"  // NOLINT(bugprone-suspicious-include): moc output, compiled here
