// tarvo-sandbox-tour <home> <settings> <program>: starts the real program in <home>, where member
// A has signed in (tarvo-sandbox-sign-in), on an X server of its own and in the home's private
// session; opens every section of the desktop shell's rail once, as a person would, through the
// accessibility tree, and comes back to the first (the office). Prints "toured <group>" with the
// process group of the program and its session, then waits for the program to end (whoever measures
// it ends it). A sandbox must be serving <settings> (tarvo-sandbox). Ends with status 0 after the
// tour and the program's end, 1 with the reason on standard error.
#include <QGuiApplication>
#include <QTest>
#include <algorithm>
#include <iostream>

#include "sandbox/accessible_tree.h"
#include "sandbox/desktop_session.h"
#include "support/async.h"

namespace {
constexpr int kPatienceMs = 30000;
// The rail runs down the window's left edge; every other page tab sits to its right.
constexpr int kRailRightEdge = 80;

int fail(DesktopSession& desktop, const QString& why) {
  desktop.stop();
  std::cerr << why.toStdString() << "\nprogram output:\n"
            << desktop.output().toStdString() << std::endl;
  return 1;
}

QList<AccessibleTree::Element> railTiles(AccessibleTree& tree) {
  QList<AccessibleTree::Element> tiles;
  for (const auto& tab : tree.findAll(QStringLiteral("page tab")))
    if (tab.extents.right() < kRailRightEdge) tiles.append(tab);
  std::ranges::sort(tiles, {}, [](const auto& tile) { return tile.extents.top(); });
  return tiles;
}
}  // namespace

int main(int argc, char** argv) {
  QGuiApplication app(argc, argv);
  const QStringList arguments = app.arguments();
  if (arguments.size() != 4) {
    std::cerr << "usage: tarvo-sandbox-tour <home> <settings> <program>" << std::endl;
    return 2;
  }
  DesktopSession desktop({arguments[3], arguments[2], arguments[1]});
  if (!desktop.hasDisplay() || !desktop.start()) return fail(desktop, QStringLiteral("no start"));
  if (!desktop.waitForFirstFrame()) return fail(desktop, QStringLiteral("no first frame"));
  const QString bus = desktop.sessionBusAddress();
  if (bus.isEmpty()) return fail(desktop, QStringLiteral("no session bus"));
  AccessibleTree tree(bus);
  if (!waitUntil([&] { return tree.hasApplication(); }, kPatienceMs))
    return fail(desktop, QStringLiteral("the program never registered on the accessibility bus"));
  // The rail is there once the shell shows; its tiles settle as the member's sections load.
  QList<AccessibleTree::Element> tiles;
  if (!waitUntil([&] { return (tiles = railTiles(tree)).size() >= 2; }, kPatienceMs))
    return fail(desktop, QStringLiteral("no rail:\n") + tree.dump());
  QTest::qWait(1000);
  tiles = railTiles(tree);
  for (const auto& tile : tiles) {
    if (!desktop.click(tile.centre())) return fail(desktop, QStringLiteral("a click failed"));
    // Each section is given the time a person takes to look at it, for its page to load whole.
    QTest::qWait(2000);
    std::cout << "opened " << tile.name.toStdString() << std::endl;
  }
  if (!desktop.click(tiles.first().centre()))
    return fail(desktop, QStringLiteral("a click failed"));
  QTest::qWait(1000);
  const auto back = tree.find(QStringLiteral("page tab"), tiles.first().name);
  if (!back || !back->has(AccessibleTree::Selected))
    return fail(desktop, QStringLiteral("the first section is not shown again:\n") + tree.dump());
  std::cout << "toured " << desktop.processGroup() << std::endl;
  if (!desktop.waitForExit(10 * 60 * 1000)) return fail(desktop, QStringLiteral("never ended"));
  return 0;
}
