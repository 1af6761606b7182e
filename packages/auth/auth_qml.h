#pragma once
// Readies an engine for the signed-out screens (module "Tarvo.Auth", whose types register
// themselves): adds the "qrcode" image provider (image://qrcode/<percent-encoded text>) and
// registers the signed-out pages' names with the router (registerAuthPages).
#include <QList>
#include <QString>
#include <utility>

class QQmlEngine;

void registerAuthQml(QQmlEngine& engine);

// The page names the signed-out screens are opened by, with their QML addresses.
const QList<std::pair<QString, QString>>& authPages();
void registerAuthPages();
