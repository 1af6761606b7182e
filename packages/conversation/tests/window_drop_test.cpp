// Drops on chat windows of their own: the host's reports reach only the target in the window they
// name; non-text paths and bad reports are ignored.
#include "common/host/host_channel.h"
#include "conversation/widgets/window_drop_target.h"

#include <gtest/gtest.h>
#include <QQuickWindow>
#include <QSignalSpy>

#include "support/async.h"
#include "support/printers.h"

namespace {

// A shown window with a drop target in its content item, and lists of what the target signalled.
// The viewId property is set before the target is made; the last test covers the other order.
struct DropWindow {
  explicit DropWindow(qint64 viewId) {
    window.setProperty("viewId", viewId);
    target = new WindowDropTarget(window.contentItem());
    window.show();
  }
  QQuickWindow window;
  WindowDropTarget* target = nullptr;
  QList<bool> dragStates;
  QList<QStringList> drops;
  // Until this is called both lists stay empty whatever the target signals, so a test that expects
  // an empty list must call it first.
  void follow() {
    QObject::connect(target, &WindowDropTarget::dragStateChanged,
                     [this](bool dragging) { dragStates << dragging; });
    QObject::connect(target, &WindowDropTarget::filesDropped,
                     [this](const QStringList& paths) { drops << paths; });
  }
};

// Sends one report and waits up to 2 s for its answer, whatever that says. Without the wait, an
// empty list in a caller could just mean that the report had not arrived yet.
void report(const QVariantMap& arguments, const QString& method = QStringLiteral("drag")) {
  bool answered = false;
  HostMessenger::instance().send(HostMessenger::Side::Library, QStringLiteral("tarvo/window_drop"),
                                 method, arguments, [&](const HostReply&) { answered = true; });
  ASSERT_TRUE(waitUntil([&] { return answered; }, 2000));
}

TEST(WindowDrops, OnlyTheNamedWindowsTargetHearsTheDrag) {
  DropWindow a(11);
  DropWindow b(12);
  a.follow();
  b.follow();
  ASSERT_EQ(WindowDropTarget::registeredFor(11), a.target);
  ASSERT_EQ(WindowDropTarget::registeredFor(12), b.target);

  report({{"viewId", 12}, {"phase", "entered"}});
  // The number and the map among the paths must be left out without spoiling the drop: the two
  // strings arrive, in their order.
  report({{"viewId", 12},
          {"phase", "dropped"},
          {"paths", QVariantList{"/tmp/a.png", 7, QVariantMap{}, "/tmp/b.pdf"}}});
  EXPECT_TRUE(a.dragStates.isEmpty());
  EXPECT_TRUE(a.drops.isEmpty());
  // "entered" gives the true and "dropped" the false, so a drop also ends the drag.
  EXPECT_EQ(b.dragStates, (QList<bool>{true, false}));
  EXPECT_EQ(b.drops, (QList<QStringList>{{"/tmp/a.png", "/tmp/b.pdf"}}));
}

TEST(WindowDrops, ReportsWithoutUsablePartsChangeNothingOrOnlyEndTheDrag) {
  DropWindow a(21);
  a.follow();
  // The states are the drag signals expected from one report. Phases that end a drag signal false
  // even though none was entered, and the id counts as a number (21 or 21.0) but not as text.
  struct Case {
    const char* name;
    QVariantMap arguments;
    QList<bool> states;
  };
  const std::vector<Case> cases{
      {"a text view id", {{"viewId", "21"}, {"phase", "entered"}}, {}},
      {"no view id", {{"phase", "entered"}}, {}},
      {"a view nobody shows", {{"viewId", 99}, {"phase", "entered"}}, {}},
      {"an unknown phase", {{"viewId", 21}, {"phase", "hovered"}}, {}},
      {"dropped without paths", {{"viewId", 21}, {"phase", "dropped"}}, {false}},
      {"dropped with an empty list",
       {{"viewId", 21}, {"phase", "dropped"}, {"paths", QVariantList{}}},
       {false}},
      {"exited", {{"viewId", 21.0}, {"phase", "exited"}}, {false}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // The cases share one target, so its states start afresh each time; no case may add a drop, so
    // that list is never cleared.
    a.dragStates.clear();
    report(c.arguments);
    EXPECT_EQ(a.dragStates, c.states);
    EXPECT_TRUE(a.drops.isEmpty());
  }
  // Another method is answered and ignored.
  a.dragStates.clear();
  // Under the method "drag" these arguments would start a drag, so only the method's name can make
  // the difference.
  report({{"viewId", 21}, {"phase", "entered"}}, QStringLiteral("hover"));
  EXPECT_TRUE(a.dragStates.isEmpty());
}

TEST(WindowDrops, AClosedOrHiddenViewTakesNothing) {
  auto* closing = new DropWindow(31);
  closing->follow();
  delete closing;
  EXPECT_EQ(WindowDropTarget::registeredFor(31), nullptr);
  // The lists went with the window; what is checked here is that a report for a vanished id is
  // still answered.
  report({{"viewId", 31}, {"phase", "entered"}});

  DropWindow hidden(32);
  hidden.follow();
  // Only the target is hidden; its window stays shown.
  hidden.target->setVisible(false);
  report({{"viewId", 32}, {"phase", "entered"}});
  EXPECT_TRUE(hidden.dragStates.isEmpty());
}

TEST(WindowDrops, AWindowNamedOnlyWhenItBecomesActiveRegistersThen) {
  QQuickWindow window;
  auto* target = new WindowDropTarget(window.contentItem());
  window.show();
  EXPECT_FALSE(target->viewId().has_value());
  window.setProperty("viewId", 41);
  window.requestActivate();
  // The window system may refuse or delay activation, so the signal is sent by hand.
  emit window.activeChanged();
  EXPECT_EQ(target->viewId(), 41);
  EXPECT_EQ(WindowDropTarget::registeredFor(41), target);
}

}  // namespace
