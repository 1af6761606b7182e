#pragma once
// Qt Quick gives every link in an accessible Text an accessible object of its own, kept in Qt's
// accessibility cache by id, which points at its Text without noticing when the Text goes. A
// screen reader (or any assistive tool) that asks such a link anything after its Text was
// destroyed makes Qt read freed memory, and the program crashes once that memory was reused: in
// practice, a tool walking the tree while a page is replaced. Tracking a Text takes its links out
// of the cache with it.
//
// Every Text that is exposed to assistive technology (it sets an `Accessible` property) and can
// hold links must be tracked; CustomRichTextWidget is.
#include <QtQml/qqmlregistration.h>
#include <QObject>

class QQuickItem;

// From now on, while assistive technology is active, the links of `text` (a Text) are noted as
// they change, and when `text` is destroyed their accessible objects are deleted.
void trackAccessibleLinks(QQuickItem* text);

// `AccessibleLinks.track(text)` for QML.
class AccessibleLinksQml : public QObject {
  Q_OBJECT
  QML_NAMED_ELEMENT(AccessibleLinks)
  QML_SINGLETON
public:
  using QObject::QObject;
  Q_INVOKABLE static void track(QQuickItem* text) { trackAccessibleLinks(text); }
};
