#pragma once
// Readies an engine for the signed-out screens (module "Tarvo.Auth", whose types register
// themselves): adds the "qrcode" image provider (image://qrcode/<percent-encoded text>).
class QQmlEngine;

void registerAuthQml(QQmlEngine& engine);
