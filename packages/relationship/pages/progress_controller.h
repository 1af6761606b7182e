#pragma once
// The progress page's figures: relationships by repetition, reminders completed this week,
// relationships losing touch, and the weekly reminder and interaction charts with their week
// label; all from the summary the nomenclature controller holds.
#include "relationship/view_models/progress_items.h"

#include <QtQml/qqmlregistration.h>
#include <QObject>
#include <QVariantList>

namespace networking {

class ProgressController : public QObject {
  Q_OBJECT
  QML_ELEMENT
  Q_PROPERTY(QVariantList relationships READ relationships NOTIFY changed)
  Q_PROPERTY(int completedThisWeek READ completedThisWeek NOTIFY changed)
  Q_PROPERTY(int losingTouch READ losingTouch NOTIFY changed)
  Q_PROPERTY(QVariantMap reminders READ reminders NOTIFY changed)
  Q_PROPERTY(QVariantMap interactions READ interactions NOTIFY changed)
public:
  explicit ProgressController(QObject* parent = nullptr);
  QVariantList relationships() const;
  int completedThisWeek() const;
  int losingTouch() const;
  QVariantMap reminders() const;
  QVariantMap interactions() const;

  // A weekly chart's points: the x of each row (its weekday index times the chart's step) and the
  // y labels, shown only at 0 and the maximum.
  static QVariantMap chartOf(const ProgressSummaryViewItem& progress);

signals:
  void changed();
};

}  // namespace networking
