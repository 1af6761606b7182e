#pragma once
// The account area's part of start-up: the root controllers, the language, the keyboard and
// connectivity controllers, and links (the one the app was started with, and those a second
// launch hands over).
#include <qcoro/qcorotask.h>
#include <QStringList>

class QQmlEngine;

// Before anything asks for a permission.
void registerDesktopPermissions();
// After the notifications registrations: the push manager's hooks into the rest of the program
// (the member whose token it registers, the conversation on screen, the window's banner, the link
// routing), the main page's notification prompt that asks it for the token and starts its
// listeners, and logout, which reads its tokens to delete them at the service.
void wirePushManager();
// After the account registrations. Completes with whether a member was signed in at start; the
// first page is chosen from that once.
QCoro::Task<bool> startAccount(QQmlEngine& engine, QStringList arguments);
// After the first frame: routes the launch link and follows later ones and reads the tutorial flag
// (the country lists and the phone library wait for the first picker or phone field).
void afterFirstFrame();
