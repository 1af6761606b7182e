#pragma once
// The account area's part of start-up: the root controllers, the language, the keyboard and
// connectivity controllers, and links (the one the app was started with, and those a second
// launch hands over).
#include <qcoro/qcorotask.h>
#include <QStringList>

class QQmlEngine;

// Before anything asks for a permission.
void registerDesktopPermissions();
// After the account registrations. Completes with whether a member was signed in at start; the
// first page is chosen from that once.
QCoro::Task<bool> startAccount(QQmlEngine& engine, QStringList arguments);
// After the first frame: routes the launch link and follows later ones and reads the tutorial flag
// (the country lists and the phone library wait for the first picker or phone field).
void afterFirstFrame();
