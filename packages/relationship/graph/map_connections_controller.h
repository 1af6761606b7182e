#pragma once
// The connections graph sheet's controller: loads a contact's connections, lays the graph out and
// hands the view the shown nodes and the edges with their places; a tap unfolds a node, a long
// press on a node with nothing left to unfold opens its details.
#include "relationship/graph/connections_graph.h"
#include "ui_kit/controllers/base/base_getx_controller.h"

#include <QtQml/qqmlregistration.h>
#include <QPointF>
#include <QSizeF>
#include <QVariantList>

namespace networking {

// The details dialog's rows for a node ({"labelKey", "value", "icon"}): its type, its phone,
// and always how many records it linked to beyond the first two when the graph loaded.
QVariantList connectionDetailRows(const NodeViewItem& node);

class MapConnectionsController : public BaseGetXController {
  Q_OBJECT
  QML_ELEMENT
  Q_PROPERTY(bool loading READ loading NOTIFY loadingChanged)
  Q_PROPERTY(bool empty READ empty NOTIFY graphChanged)
  Q_PROPERTY(QVariantList nodes READ nodes NOTIFY graphChanged)
  Q_PROPERTY(QVariantList edges READ edges NOTIFY graphChanged)
  Q_PROPERTY(QSizeF extent READ extent NOTIFY graphChanged)
  Q_PROPERTY(QPointF focus READ focus NOTIFY focusChanged)
public:
  explicit MapConnectionsController(QObject* parent = nullptr);
  // Test hook: the lay-out's seed (by default one per sheet, from the clock).
  static void setSeed(std::optional<quint32> seed);

  bool loading() const { return loading_; }
  bool empty() const { return !loading_ && graph_.shown().isEmpty(); }
  // The nodes in the graph ({"id", "x", "y", "size", "tier", "root", "hidden", "name", "shown",
  // "known"}), centres in the lay-out's space.
  QVariantList nodes() const;
  // Every edge as {"x1", "y1", "x2", "y2"}.
  QVariantList edges() const;
  QSizeF extent() const { return extent_; }
  // Where the view moves to (the node last unfolded; the root at first).
  QPointF focus() const { return focus_; }
  const ConnectionsGraph& graph() const { return graph_; }

  Q_INVOKABLE void initItems(qint64 contactId);
  Q_INVOKABLE void tapNode(qint64 id);
  Q_INVOKABLE void longPressNode(qint64 id);

signals:
  void loadingChanged();
  void graphChanged();
  void focusChanged();

private:
  void setLoading(bool loading);
  void relayOut();

  ConnectionsGraph graph_;
  QHash<qint64, QPointF> places_;
  QSizeF extent_;
  QPointF focus_;
  quint32 seed_;
  bool loading_ = false;
};

}  // namespace networking
