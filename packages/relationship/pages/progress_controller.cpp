/*
 * Turns the activity summary held by the nomenclature controller into plain values for QML. It
 * keeps no copy: a getter reads the summary again on each call, so a new summary needs only the
 * changed signal to reach the page. Without a summary the getters answer with false, zero or an
 * empty list or map. The two charts share one path, from summary rows to points to a map.
 */
#include "relationship/pages/progress_controller.h"

#include "relationship/controllers/controller_imports.h"
#include "relationship/controllers/nomenclature_controller.h"
#include "relationship/util/vocabulary.h"

namespace networking {

ProgressController::ProgressController(QObject* parent) : QObject(parent) {
  // One signal stands for every figure, since they all come from the same summary.
  connect(&nomenclatureController(), &NomenclatureNetworkingController::summaryChanged, this,
          &ProgressController::changed);
}

bool ProgressController::hasItems() const {
  const auto& activity = nomenclatureController().summaryActivity();
  return activity && activity->relationships;
}

QVariantList ProgressController::relationships() const {
  QVariantList out;
  const auto& activity = nomenclatureController().summaryActivity();
  if (!activity || !activity->relationships) return out;
  for (const auto& row : toProgressItems(*activity->relationships))
    out.append(QVariantMap{{"value", row.value},
                           {"labelKey", row.labelKey},
                           {"color", row.color ? QVariant(*row.color) : QVariant()}});
  return out;
}

int ProgressController::completedThisWeek() const {
  const auto& activity = nomenclatureController().summaryActivity();
  return activity ? activity->completedRemindersWeek : 0;
}

int ProgressController::losingTouch() const {
  const auto& activity = nomenclatureController().summaryActivity();
  return activity ? activity->losingTouchRelationships : 0;
}

QList<QPointF> ProgressController::chartPoints(const QList<OptionProgressViewItem>& options) {
  QList<QPointF> points;
  for (const auto& row : options) {
    const QString code = row.labelKey.toUpper();
    // A day sits in the middle of its two-unit slot on an axis from 0 to 14: Wednesday, position
    // 2, gives x = 5.
    for (auto day : allWeekDays())
      if (dayCode(day) == code) {
        points.append({2.0 * int(day) + 1, row.value});
        break;
      }
  }
  if (points.isEmpty()) return points;
  // The points keep the order of the rows, so the edges repeat the first and last matching row. A
  // single Monday row of value 3 gives (0, 3), (1, 3), (14, 3).
  points.prepend({0, points.first().y()});
  points.append({14, points.last().y()});
  return points;
}

QVariantMap ProgressController::chartOf(const ProgressSummaryViewItem& progress) {
  QVariantList points;
  for (const auto& point : chartPoints(progress.options))
    points.append(QVariantMap{{"x", point.x()}, {"y", point.y()}});
  return {{"key", progress.key},
          {"weekLabel", progress.weekLabel},
          {"maxValue", progress.maxValue},
          {"points", points}};
}

QVariantMap ProgressController::reminders() const {
  const auto& activity = nomenclatureController().summaryActivity();
  return activity ? chartOf(activity->reminders) : QVariantMap();
}

QVariantMap ProgressController::interactions() const {
  const auto& activity = nomenclatureController().summaryActivity();
  return activity ? chartOf(activity->interactions) : QVariantMap();
}

}  // namespace networking

#include "moc_progress_controller.cpp"  // NOLINT(bugprone-suspicious-include): moc output, compiled here
