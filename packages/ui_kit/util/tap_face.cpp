/*
 * Answers accessibility queries about a face by reading the Accessible attached object of its
 * tappable, and passes actions on to that object. The first TapFace built installs a factory,
 * through which Qt obtains a TapFaceAccessible for a face. The interface keeps no copies: role,
 * texts and flags are read anew at each query, while place and enabled state come from the face
 * itself. Only a change of the enabled state is announced from here.
 */
#include "ui_kit/util/tap_face.h"

#include <QAccessible>
#include <QAccessibleActionInterface>
#include <QAccessibleObject>
#include <QQuickWindow>
#include <mutex>

namespace {

// The `Accessible` attached object of an item, without making one where QML set none (making one
// would put the item into the accessibility tree).
QObject* accessibleOf(const QObject* item) {
  if (!item) return nullptr;
  // The class of the attached object is private to Qt Quick, so it is recognised by its class name
  // among the item's children. With no match the face still answers, as a button without a name.
  for (QObject* child : item->children())
    if (qstrcmp(child->metaObject()->className(), "QQuickAccessibleAttached") == 0) return child;
  return nullptr;
}

// A missing attached object or an unknown property reads as false.
bool flag(const QObject* attached, const char* name) {
  return attached && attached->property(name).toBool();
}

// A leaf of the accessibility tree: the face has no children of its own (the tappable's content
// sits beside it in the tree).
class TapFaceAccessible : public QAccessibleObject, public QAccessibleActionInterface {
public:
  explicit TapFaceAccessible(TapFace* face) : QAccessibleObject(face) {}

  TapFace* face() const { return static_cast<TapFace*>(object()); }
  QObject* attached() const { return face() ? accessibleOf(face()->tappable()) : nullptr; }

  // The face holds its tappable through a QPointer, so the interface turns invalid by itself once
  // the tappable is destroyed.
  bool isValid() const override { return face() && face()->tappable(); }
  QWindow* window() const override { return face() ? face()->window() : nullptr; }

  // The nearest item above that the tree holds, else the window.
  QAccessibleInterface* parent() const override {
    if (!face()) return nullptr;
    // Items without an Accessible object, or with one marked ignored, are passed over, so the
    // parent reported is one that assistive tools can reach.
    for (QQuickItem* above = face()->parentItem(); above; above = above->parentItem()) {
      const QObject* a = accessibleOf(above);
      if (a && !flag(a, "ignored"))
        if (QAccessibleInterface* i = QAccessible::queryAccessibleInterface(above)) return i;
    }
    return face()->window() ? QAccessible::queryAccessibleInterface(face()->window()) : nullptr;
  }
  QAccessibleInterface* child(int) const override { return nullptr; }
  int childCount() const override { return 0; }
  int indexOfChild(const QAccessibleInterface*) const override { return -1; }
  QAccessibleInterface* childAt(int, int) const override { return nullptr; }

  QString text(QAccessible::Text t) const override {
    const QObject* a = attached();
    if (!a) return {};
    switch (t) {
      case QAccessible::Name:
        return a->property("name").toString();
      case QAccessible::Description:
        return a->property("description").toString();
      default:
        return {};
    }
  }

  QAccessible::Role role() const override {
    const QObject* a = attached();
    const int role = a ? a->property("role").toInt() : 0;
    // An unset role reads as 0, which is NoRole, and is reported as a button.
    return role == QAccessible::NoRole ? QAccessible::Button : QAccessible::Role(role);
  }

  QAccessible::State state() const override {
    QAccessible::State s;
    TapFace* f = face();
    if (!f) return s;
    const QObject* a = attached();
    s.checkable = flag(a, "checkable");
    s.checked = flag(a, "checked");
    s.selectable = flag(a, "selectable");
    s.selected = flag(a, "selected");
    s.focusable = flag(a, "focusable");
    s.pressed = flag(a, "pressed");
    QQuickWindow* w = f->window();
    // Qt Quick counts an item at zero opacity as visible, so opacity is tested apart, for the face
    // and for the tappable.
    if (!w || !w->isVisible() || !f->isVisible() || qFuzzyIsNull(f->opacity()) ||
        (f->tappable() && qFuzzyIsNull(f->tappable()->opacity())))
      s.invisible = true;
    // The window's area starts at the scene's origin. In a window 300 high, a face whose top is at
    // 310 is offscreen, while one reaching from 290 to 330 is not.
    if (w && !QRectF(QPointF(), w->size()).intersects(f->mapRectToScene(f->boundingRect())))
      s.offscreen = true;
    // Comes after the flags are copied, because a disabled face must not be reported as focusable
    // even when the tappable says it is.
    if (!f->isEnabled()) {
      s.disabled = true;
      s.focusable = false;
    }
    return s;
  }

  QRect rect() const override {
    TapFace* f = face();
    if (!f || !f->window()) return {};
    const QRectF scene = f->mapRectToScene(f->boundingRect());
    // Assistive tools expect screen coordinates, so the scene's corner is mapped through the
    // window.
    return QRect(f->window()->mapToGlobal(scene.topLeft().toPoint()), scene.size().toSize());
  }

  void* interface_cast(QAccessible::InterfaceType type) override {
    // Qt finds the action interface only through this cast. The static_cast matters because that
    // base lies at another address than the first one, and a plain this would point to the wrong
    // part.
    if (type == QAccessible::ActionInterface) return static_cast<QAccessibleActionInterface*>(this);
    return QAccessibleObject::interface_cast(type);
  }

  QStringList actionNames() const override {
    const QAccessible::Role r = role();
    // Toggling comes first for check boxes and radio buttons; other roles offer only the press.
    if (r == QAccessible::CheckBox || r == QAccessible::RadioButton)
      return {toggleAction(), pressAction()};
    return {pressAction()};
  }
  void doAction(const QString& name) override {
    QObject* a = attached();
    if (!a) return;
    // The tappable's own handlers decide: a grey one does nothing.
    if (name == pressAction())
      QMetaObject::invokeMethod(a, "pressAction");
    else if (name == toggleAction())
      QMetaObject::invokeMethod(a, "toggleAction");
  }
  QStringList keyBindingsForAction(const QString&) const override { return {}; }
};

QAccessibleInterface* tapFaceFactory(const QString&, QObject* object) {
  if (auto* face = qobject_cast<TapFace*>(object)) return new TapFaceAccessible(face);
  // A null result lets Qt go on to its other factories for objects that are not faces.
  return nullptr;
}

}  // namespace

TapFace::TapFace(QQuickItem* parent) : QQuickItem(parent) {
  static std::once_flag installed;
  // The list of factories belongs to the whole process, so one installation serves all faces.
  std::call_once(installed, [] { QAccessible::installFactory(tapFaceFactory); });
  // A screen reader hears a grey tappable turn active, and an active one turn grey.
  connect(this, &QQuickItem::enabledChanged, this, [this] {
    if (!QAccessible::isActive()) return;
    QAccessible::State changed;
    // In this event a raised flag means that the flag changed, not that it is now on. Both
    // directions therefore send the same event, and the new value is read from state().
    changed.disabled = true;
    QAccessibleStateChangeEvent event(this, changed);
    QAccessible::updateAccessibility(&event);
  });
}

void TapFace::setTappable(QQuickItem* tappable) {
  if (tappable_ == tappable) return;
  tappable_ = tappable;
  emit tappableChanged();
}

#include "moc_tap_face.cpp"  // NOLINT(bugprone-suspicious-include): moc output, compiled here
