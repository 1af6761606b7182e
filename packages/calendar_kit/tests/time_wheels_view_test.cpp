// The time pickers as a person sees them: the wheels of the 24-hour sheet and of the pop-up's
// 12-hour face open on the given time, not on the wheels' first items, and "done" without a turn
// gives the time shown.
#include <gtest/gtest.h>
#include <QQmlEngine>
#include <QQuickItem>
#include <functional>

#include "kit_fixtures.h"
#include "support/qml_view.h"
#include "ui_kit/tests/kit_engine.h"

namespace {

// The label a person reads in the middle of a wheel: the item whose centre is the wheel's.
QString centredLabel(const QmlView& view, const char* wheelName) {
  QQuickItem* wheel = view.item(wheelName);
  if (!wheel) return QStringLiteral("(no wheel)");
  const qreal middle = wheel->mapToScene(QPointF(0, wheel->height() / 2)).y();
  QStringList found;
  const std::function<void(QQuickItem*)> walk = [&](QQuickItem* item) {
    if (!item->isVisible()) return;
    if (item->metaObject()->indexOfProperty("text") >= 0) {
      const qreal centre = item->mapToScene(QPointF(0, item->height() / 2)).y();
      if (std::abs(centre - middle) < 4) found << item->property("text").toString();
    }
    for (QQuickItem* child : item->childItems()) walk(child);
  };
  walk(wheel);
  return found.join(QLatin1Char('|'));
}

struct Wheels {
  const char* hour;
  const char* minute;
  const char* half;  // the 12-hour face's only
  const char* done;
  // The sheet's model and its properties holding the wheels' items.
  const char* model;
  const char* hourIndex;
  const char* minuteIndex;
};

TEST(TimeWheels, OpenOnTheGivenTime) {
  const Wheels sheet{"hourWheel",      "minuteWheel", nullptr,      "timeSheetDone",
                     "timeSheetModel", "hour",        "minuteIndex"};
  const Wheels face{"hour12Wheel",    "minute60Wheel", "halfWheel", "timeDialogDone",
                    "timeDialogFace", "hourIndex",     "minute"};
  const struct {
    const char* url;
    const Wheels* wheels;
    int hour, minute;
    int hourIndex, minuteIndex, halfIndex;
    const char* shown;  // the middle labels, hour then minute
  } table[] = {
      // Five-minute steps: 10:58 rounds to 11:00, 10:03 to 10:05, 23:58 to the next 00:00.
      {"qrc:/Tarvo/CalendarKit/TimeSheet.qml", &sheet, 10, 58, 11, 0, -1, "11:00"},
      {"qrc:/Tarvo/CalendarKit/TimeSheet.qml", &sheet, 10, 3, 10, 1, -1, "10:05"},
      {"qrc:/Tarvo/CalendarKit/TimeSheet.qml", &sheet, 18, 0, 18, 0, -1, "18:00"},
      {"qrc:/Tarvo/CalendarKit/TimeSheet.qml", &sheet, 23, 58, 0, 0, -1, "00:00"},
      // Every minute on 12, 1 … 11 and the half of the day.
      {"qrc:/Tarvo/CalendarKit/CalendarTimeDialog.qml", &face, 10, 58, 10, 58, 0, "10:58"},
      {"qrc:/Tarvo/CalendarKit/CalendarTimeDialog.qml", &face, 22, 7, 10, 7, 1, "10:07"},
      {"qrc:/Tarvo/CalendarKit/CalendarTimeDialog.qml", &face, 12, 30, 0, 30, 1, "12:30"},
  };
  const EnglishTexts english;
  QQmlEngine engine;
  setUpKitEngine(engine);
  for (const auto& row : table) {
    const std::string label =
        std::string(row.url) + " " + std::to_string(row.hour) + ":" + std::to_string(row.minute);
    auto view = QmlView::fromUrl(
        QUrl(QString::fromLatin1(row.url)),
        {{"width", 460}, {"height", 640}, {"initialHour", row.hour}, {"initialMinute", row.minute}},
        &engine);
    ASSERT_TRUE(view && view->root()) << label;
    view->settle();
    EXPECT_EQ(view->property(row.wheels->hour, "currentIndex").toInt(), row.hourIndex) << label;
    EXPECT_EQ(view->property(row.wheels->minute, "currentIndex").toInt(), row.minuteIndex) << label;
    if (row.wheels->half) {
      EXPECT_EQ(view->property(row.wheels->half, "currentIndex").toInt(), row.halfIndex) << label;
    }
    // What the wheels show, not only what they hold.
    EXPECT_EQ(centredLabel(*view, row.wheels->hour) + ":" + centredLabel(*view, row.wheels->minute),
              QString::fromLatin1(row.shown))
        << label;
    if (row.wheels->half) {
      EXPECT_EQ(centredLabel(*view, row.wheels->half),
                QString::fromLatin1(row.halfIndex == 1 ? "PM" : "AM"))
          << label;
    }
    view->snapshot(QStringLiteral("calendar-time-wheels-%1%2-%3")
                       .arg(row.wheels->half ? "face-" : "sheet-")
                       .arg(row.hour)
                       .arg(row.minute));
    ASSERT_TRUE(view->click(row.wheels->done)) << label;
    EXPECT_EQ(view->property(row.wheels->model, row.wheels->hourIndex).toInt(), row.hourIndex)
        << label;
    EXPECT_EQ(view->property(row.wheels->model, row.wheels->minuteIndex).toInt(), row.minuteIndex)
        << label;
    if (row.wheels->half) {
      EXPECT_EQ(view->property(row.wheels->model, "pm").toBool(), row.halfIndex == 1) << label;
    }
    EXPECT_TRUE(view->warnings().isEmpty()) << label << view->warnings().join("\n").toStdString();
  }
}

}  // namespace
