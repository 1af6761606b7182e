#pragma once
// The account area's part of start-up: the root controllers, the language, the keyboard and
// connectivity controllers, and links (the one the app was started with, and those a second
// launch hands over).
#include <qcoro/qcorotask.h>
#include <QStringList>

class QQmlEngine;

// Before anything asks for a permission.
void registerDesktopPermissions();
// After the account registrations.
QCoro::Task<void> startAccount(QQmlEngine& engine, QStringList arguments);
// After the first window shows: routes the launch link and follows later ones.
void listenAccountLinks();
