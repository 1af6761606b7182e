#pragma once
// The progress page's figures: relationships by repetition, reminders completed this week,
// relationships losing touch, and the weekly reminder and interaction charts with their week
// label; all from the summary the nomenclature controller holds.
#include "relationship/view_models/progress_items.h"

#include <QtQml/qqmlregistration.h>
#include <QObject>
#include <QPointF>
#include <QVariantList>

namespace networking {

class ProgressController : public QObject {
  Q_OBJECT
  QML_ELEMENT
  // The figures exist only with a summary that has its relationships part.
  Q_PROPERTY(bool hasItems READ hasItems NOTIFY changed)
  Q_PROPERTY(QVariantList relationships READ relationships NOTIFY changed)
  Q_PROPERTY(int completedThisWeek READ completedThisWeek NOTIFY changed)
  Q_PROPERTY(int losingTouch READ losingTouch NOTIFY changed)
  Q_PROPERTY(QVariantMap reminders READ reminders NOTIFY changed)
  Q_PROPERTY(QVariantMap interactions READ interactions NOTIFY changed)
public:
  explicit ProgressController(QObject* parent = nullptr);
  bool hasItems() const;
  QVariantList relationships() const;
  int completedThisWeek() const;
  int losingTouch() const;
  QVariantMap reminders() const;
  QVariantMap interactions() const;

  // A weekly chart's line: each row whose label is a weekday code (any letter case) at x = 2j + 1
  // (j: 0 for Monday), then the first y repeated at x = 0 and the last at x = 14 so the line runs
  // edge to edge; rows of no weekday are left out, and no row gives no line.
  static QList<QPointF> chartPoints(const QList<OptionProgressViewItem>& options);
  static QVariantMap chartOf(const ProgressSummaryViewItem& progress);

signals:
  void changed();
};

}  // namespace networking
