#pragma once
// What the tests of a mini-app reached from the app-wide bus share: the entry view's services for
// a member who is (or is not) signed in and has no chat, and a main window around the main
// navigator, as the program's own window hosts it.
#include "app_shell/entry_controller.h"

inline EntryController::Services servicesFor(bool signedIn) {
  EntryController::Services s;
  s.isSignedIn = [signedIn] { return signedIn; };
  s.hasChatApp = [] { return false; };
  return s;
}

inline const char* const kMainWindow = R"(import QtQuick
import QtQuick.Window
import Tarvo.UiKit
import Tarvo.Desktop
Window { id: window; width: 1000; height: 700; visible: true
  property Navigator navigator
  NavigatorHost { anchors.fill: parent; navigator: window.navigator } })";
