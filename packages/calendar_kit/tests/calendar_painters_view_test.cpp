// The entry painters as a person sees them: the stripes fill their box white and draw in the
// entry's colour, the ring draws only its outline, and a new colour repaints both.
#include <gtest/gtest.h>
#include <QImage>
#include <QQuickItem>
#include <QQuickWindow>
#include <optional>

#include "support/dark_theme.h"
#include "support/qml_view.h"
#include "ui_kit/tests/kit_engine.h"

namespace {

const QByteArray kPainters = R"(
import QtQuick
import Tarvo.CalendarKit
Item {
  width: 120; height: 40
  property color tint: "#ff0000"
  CalendarStripesPainter { objectName: "stripes"; x: 0; width: 60; height: 40; color: tint }
  CalendarRingPainter { objectName: "ring"; x: 60; width: 60; height: 40; color: tint }
}
)";

// How many pixels of the region are that colour (within a little for anti-aliasing).
int countNear(const QImage& image, const QRect& region, const QColor& colour) {
  int count = 0;
  for (int y = region.top(); y <= region.bottom(); ++y)
    for (int x = region.left(); x <= region.right(); ++x) {
      const QColor p = image.pixelColor(x, y);
      if (std::abs(p.red() - colour.red()) < 24 && std::abs(p.green() - colour.green()) < 24 &&
          std::abs(p.blue() - colour.blue()) < 24)
        ++count;
    }
  return count;
}

TEST(CalendarPainters, DrawInTheGivenColourAndRepaintWhenItChanges) {
  auto view = QmlView::fromText(kPainters);
  ASSERT_TRUE(view && view->root());
  view->settle();
  const QRect stripes(2, 2, 56, 36), ringInside(66, 6, 48, 28), ringEdge(60, 0, 60, 2);
  for (const QColor tint : {QColor(0xFF0000), QColor(0x0000FF)}) {
    view->root()->setProperty("tint", tint);
    EXPECT_EQ(view->property(QStringLiteral("stripes"), "color").value<QColor>(), tint);
    EXPECT_EQ(view->property(QStringLiteral("ring"), "color").value<QColor>(), tint);
    view->settle();
    const QImage image = view->window()->grabWindow().scaled(120, 40);
    ASSERT_FALSE(image.isNull());
    const std::string label = tint.name().toStdString();
    // Stripes: both white ground and the colour's stripes show.
    EXPECT_GT(countNear(image, stripes, tint), 200) << label;
    EXPECT_GT(countNear(image, stripes, Qt::white), 200) << label;
    // Ring: its edge is the colour, its inside is not painted.
    EXPECT_GT(countNear(image, ringEdge, tint), 30) << label;
    EXPECT_EQ(countNear(image, ringInside, tint), 0) << label;
  }
  EXPECT_TRUE(view->warnings().isEmpty()) << view->warnings().join("\n").toStdString();
}

// A timed block's title is dark, grey once the entry is canceled, in either theme (the block's
// soft ground stays pale); a low block shows its start after the title, except in the phone's
// week view.
TEST(CalendarTimedBlocks, TheTitleIsGreyWhenCanceledAndALowWeekBlockShowsNoStart) {
  struct Case {
    const char* name;
    bool canceled, week;
    int height;
    QColor title;
    bool start;
  };
  const QColor ink(0x0B, 0x14, 0x20), grey(0x5B, 0x66, 0x75);
  const auto engine = kitEngine();
  const Case cases[] = {
      {"a full block", false, false, 60, ink, true},
      {"a canceled full block", true, false, 60, grey, true},
      {"a low block in the day", false, false, 20, ink, true},
      {"a canceled low block", true, false, 20, grey, true},
      {"a low block in the week", false, true, 20, ink, false},
  };
  for (const bool darkSet : {false, true})
    for (const Case& c : cases) {
      SCOPED_TRACE(darkSet ? "dark" : "light");
      std::optional<DarkThemeScope> dark;
      if (darkSet) dark.emplace();
      const QByteArray qml = QByteArrayLiteral(R"(
import QtQuick
import Tarvo.CalendarKit
Item {
  width: 200; height: 100
  CalendarTimedBlock {
    width: 160; height: %H; weekView: %W; compactBelow: 28; rangeFrom: 38
    entry: ({ title: "Standup", start: "09:00", end: "10:00", color: "#0F766E", soft: "#DDF1EE",
              canceled: %C, guestsCount: 0 })
  }
}
)")
                                 .replace("%H", QByteArray::number(c.height))
                                 .replace("%W", c.week ? "true" : "false")
                                 .replace("%C", c.canceled ? "true" : "false");
      auto view = QmlView::fromText(qml, {}, engine.get());
      ASSERT_TRUE(view && view->root()) << c.name;
      view->settle();
      const bool low = c.height < 28;
      const QString title =
          low ? QStringLiteral("blockCompactTitle") : QStringLiteral("blockTitle");
      QQuickItem* shown = view->item(title);
      ASSERT_NE(shown, nullptr) << c.name;
      EXPECT_TRUE(shown->isVisible()) << c.name;
      EXPECT_EQ(shown->property("color").value<QColor>(), c.title) << c.name;
      EXPECT_EQ(shown->property("font").value<QFont>().strikeOut(), c.canceled) << c.name;
      if (low) {
        QQuickItem* start = view->item(QStringLiteral("blockCompactStart"));
        ASSERT_NE(start, nullptr) << c.name;
        EXPECT_EQ(start->isVisible(), c.start) << c.name;
      }
      EXPECT_TRUE(view->warnings().isEmpty()) << view->warnings().join("\n").toStdString();
    }
}

}  // namespace
