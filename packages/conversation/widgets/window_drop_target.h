#pragma once
// Files dragged onto a chat window of its own reach the application through the host, which copies
// them and reports the drag on "tarvo/window_drop" naming the window ("viewId"). A
// WindowDropTarget lies in such a window around its conversation view, takes the reports meant for
// its own window and hands them on: `dragStateChanged` while files hover, `filesDropped` with the
// copies' paths.
#include <QHash>
#include <QPointer>
#include <QQuickItem>
#include <QStringList>
#include <optional>

class WindowDropTarget : public QQuickItem {
  Q_OBJECT
  QML_ELEMENT
  Q_PROPERTY(bool dragging READ dragging NOTIFY dragStateChanged)

public:
  explicit WindowDropTarget(QQuickItem* parent = nullptr);
  ~WindowDropTarget() override;

  bool dragging() const { return dragging_; }
  std::optional<qint64> viewId() const { return viewId_; }

  // The target shown in a view, if any.
  static WindowDropTarget* registeredFor(qint64 viewId);
  // The channel's one handler for the process; installing again replaces it with the same one.
  static void installChannelHandler();
  // One "drag" report from the host.
  static void handleDrag(const QVariant& arguments);

signals:
  void dragStateChanged(bool dragging);
  void filesDropped(const QStringList& paths);

protected:
  void itemChange(ItemChange change, const ItemChangeData& value) override;

private:
  void attachTo(QQuickWindow* window);
  void place();
  void unregister();
  void setDragging(bool dragging);

  std::optional<qint64> viewId_;
  bool dragging_ = false;
  QMetaObject::Connection windowActive_;
};
