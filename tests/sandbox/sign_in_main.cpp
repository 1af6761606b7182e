// tarvo-sandbox-sign-in <home> <settings> <program>: signs member A in through the real program's
// pages, as a person would (sign_in_road.h), on an X server of its own and in the private session
// of <home>; waits for the desktop shell, quits the program with Ctrl+Q and ends. The home keeps
// what the program stored (the member, and the tokens in the session's keyring), so a later start
// in it is a signed-in start. A sandbox must be serving <settings> (tarvo-sandbox).
// Ends with status 0 when signed in, 1 with the reason on standard error otherwise.
#include <QGuiApplication>
#include <iostream>

#include "sandbox/desktop_session.h"
#include "sandbox/sandbox.h"
#include "sandbox/sign_in_road.h"
#include "support/async.h"

namespace {
int fail(DesktopSession& desktop, const QString& why) {
  desktop.stop();
  std::cerr << why.toStdString() << "\nprogram output:\n"
            << desktop.output().toStdString() << std::endl;
  return 1;
}
}  // namespace

int main(int argc, char** argv) {
  QGuiApplication app(argc, argv);  // reading the badge draws digits
  const QStringList arguments = app.arguments();
  if (arguments.size() != 4) {
    std::cerr << "usage: tarvo-sandbox-sign-in <home> <settings> <program>" << std::endl;
    return 2;
  }
  DesktopSession desktop({arguments[3], arguments[2], arguments[1]});
  if (!desktop.hasDisplay() || !desktop.start()) return fail(desktop, QStringLiteral("no start"));
  if (!desktop.waitForFirstFrame()) return fail(desktop, QStringLiteral("no first frame"));
  const QString failed = sign_in_road::signIn(desktop, QLatin1String(Sandbox::kMemberA.email),
                                              QLatin1String(Sandbox::kPasswordA));
  if (!failed.isEmpty()) return fail(desktop, failed);
  // Signed in once the shell shows its rail's unread badge.
  if (!waitUntil([&] { return sign_in_road::railBadge(desktop.screenshot()).has_value(); }, 30000))
    return fail(desktop, QStringLiteral("no desktop shell after signing in"));
  desktop.key(QStringLiteral("ctrl+q"));
  if (!desktop.waitForExit(20000)) return fail(desktop, QStringLiteral("Ctrl+Q did not quit"));
  std::cout << "signed in" << std::endl;
  return 0;
}
