#pragma once
// What every end-to-end road holds: a sandbox of the fake services, the real program on an Xvfb of
// its own in a fresh home, and, once the program runs, its accessibility tree.
#include "sandbox/accessible_tree.h"
#include "sandbox/desktop_session.h"
#include "sandbox/sandbox.h"
#include "sandbox/sign_in_road.h"
#include "support/async.h"
#include "support/build_paths.h"
#include "support/centrifugo_server.h"
#include "support/fake_chat_service.h"

#include <gtest/gtest.h>
#include <QTemporaryDir>
#include <memory>

// The lines of the program's output that tell of a failed request: an answer that was an error
// (the HTTP client's "error: " lines) or an error thrown through a caller.
inline QStringList failedRequestLines(const QString& output) {
  QStringList failed;
  for (const QString& line : output.split(QLatin1Char('\n')))
    if (line.startsWith(QLatin1String("error: ")) ||
        line.contains(QLatin1String("ApiRequestError")))
      failed << line;
  return failed;
}

class RoadFixture : public ::testing::Test {
protected:
  // A loaded machine takes its time over a page, a sheet or an answer from the sandbox.
  static constexpr int kPatienceMs = 30000;

  void SetUp() override {
    sandbox = std::make_unique<Sandbox>(dir.filePath(QStringLiteral("sandbox")));
    DesktopSession::Options options{besideThisProgram(TARVO_PROGRAM), sandbox->settingsPath(),
                                    dir.filePath(QStringLiteral("home"))};
    if (!screen.isEmpty()) options.screen = screen;
    options.windowSize = windowSize;
    options.wayland = wayland;
    options.systemBus = systemBus;
    desktop = std::make_unique<DesktopSession>(std::move(options));
  }

  // What a failure should show: the program's state and output, the requests served, the alerts
  // announced and the tree.
  std::string context() {
    return ("program: " + desktop->state() + "\noutput:\n" + desktop->output() + "\nrequests:\n" +
            sandbox->served().join('\n') + "\nalerts announced:\n" +
            (tree ? tree->alerts().join('\n') : QString()) + "\naccessibility tree:\n" +
            (tree ? tree->dump() : QStringLiteral("(none)")))
        .toStdString();
  }

  // Resizes the main window and waits until it has that size.
  bool resizeTo(const QSize& size) {
    // In the screen's corner, so that the whole window stays on the screen.
    return desktop->moveWindow(QStringLiteral("Tarvo"), QPoint(0, 0)) &&
           desktop->resizeWindow(QStringLiteral("Tarvo"), size) &&
           waitUntil(
               [&] { return desktop->windowGeometry(QStringLiteral("Tarvo")).size() == size; },
               kPatienceMs);
  }

  // Whether one of the program's windows is the active one (the desktop's focus is on it).
  bool windowActive() {
    for (const auto& frame : tree->findAll(QStringLiteral("frame")))
      if (frame.has(AccessibleTree::Active)) return true;
    return false;
  }

  // Starts the program (given these arguments) and waits for it on the accessibility bus (call
  // under ASSERT_NO_FATAL_FAILURE).
  void startProgram(const QStringList& arguments = {}) {
    ASSERT_TRUE(desktop->hasDisplay()) << desktop->displayFailure().toStdString();
    ASSERT_TRUE(desktop->start(arguments)) << context();
    ASSERT_TRUE(desktop->waitForFirstFrame()) << context();
    const QString bus = desktop->sessionBusAddress();
    ASSERT_FALSE(bus.isEmpty()) << context();
    tree = std::make_unique<AccessibleTree>(bus);
    ASSERT_TRUE(waitUntil([&] { return tree->hasApplication(); }, kPatienceMs))
        << "the program never registered on the accessibility bus\n"
        << context();
  }

  // Starts the program, signs member A in and opens the chat section (call under
  // ASSERT_NO_FATAL_FAILURE).
  void openChatAsA(const QString& shotPrefix) {
    ASSERT_NO_FATAL_FAILURE(startProgram());
    const QString failed = sign_in_road::signIn(*desktop, QLatin1String(Sandbox::kMemberA.email),
                                                QLatin1String(Sandbox::kPasswordA), shotPrefix);
    ASSERT_TRUE(failed.isEmpty()) << failed.toStdString() << "\n" << context();
    ASSERT_TRUE(press(QStringLiteral("page tab"), QStringLiteral("Chat"))) << context();
  }

  // The program's realtime client is on the conversation's channel: what is posted there from
  // now on reaches it.
  bool followsConversation(const char* conversationId) {
    return sandbox->realtime().waitFor(
        [&] {
          return !sandbox->realtime()
                      .subscribers(QStringLiteral("chat:") + QLatin1String(conversationId))
                      .isEmpty();
        },
        kPatienceMs);
  }
  // The element once it has come to rest (AccessibleTree::atRest).
  std::optional<AccessibleTree::Element> atRest(const AccessibleTree::Element& element) {
    return tree->atRest(element, kPatienceMs);
  }
  std::optional<AccessibleTree::Element> atRest(const QString& role, const QString& name) {
    const auto shown = tree->waitFor(role, name, kPatienceMs);
    return shown ? atRest(*shown) : std::nullopt;
  }
  // Clicks the shown element with that role and name.
  bool press(const QString& role, const QString& name) {
    const auto element = tree->waitFor(role, name, kPatienceMs);
    return element && desktop->click(element->centre());
  }
  // Clicks the open conversation's chat menu button: of the two "More" buttons of the desktop
  // chat section, the list's and the conversation's, the one further right.
  bool openChatMenu() {
    std::optional<AccessibleTree::Element> chatMenu;
    const bool shown = waitUntil(
        [&] {
          const auto all = tree->findAll(atspi_role::button, QStringLiteral("More"));
          for (const auto& more : all)
            if (!chatMenu || more.centre().x() > chatMenu->centre().x()) chatMenu = more;
          return all.size() >= 2;
        },
        kPatienceMs);
    return shown && desktop->click(chatMenu->centre());
  }
  // Clicks the open conversation's composer (the first text field shown), types `text` and sends
  // it with Return; false when there is no composer or a key did not go through.
  bool sendFromComposer(const QString& text) {
    const auto composer = tree->waitFor(atspi_role::textField, {}, kPatienceMs);
    return composer && desktop->click(composer->centre()) && desktop->type(text) &&
           desktop->key(QStringLiteral("Return"));
  }

  // A road that needs another screen ("1600x1000x24") or opens the main window at its own size
  // sets these in its constructor.
  QString screen;
  QSize windowSize;
  // A road on a Wayland desktop (headless sway) sets this in its constructor.
  bool wayland = false;
  // A road whose program talks to a private system bus sets its address before SetUp runs.
  QString systemBus;

  // Whether the chat service stored a message with that text in the conversation.
  bool chatStored(const char* conversation, const QString& text) const {
    for (const Json& message : sandbox->chat().messages.value(QLatin1String(conversation)))
      if (fromStd(message.value("body", std::string())) == text) return true;
    return false;
  }

  QTemporaryDir dir;
  std::unique_ptr<Sandbox> sandbox;
  std::unique_ptr<DesktopSession> desktop;
  std::unique_ptr<AccessibleTree> tree;
};
