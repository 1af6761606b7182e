#pragma once
// Makes the signed-out screens' controllers reachable from QML (module "Tarvo.Auth": the page
// controllers as creatable types; the app-wide MainEntry singleton they read comes with
// "Tarvo.Account", registered here too) and adds the "qrcode" image provider
// (image://qrcode/<percent-encoded text>) to the engine.
class QQmlEngine;

void registerAuthQml(QQmlEngine& engine);
