#include "auth/auth_qml.h"

#include "auth/qr_code_image.h"

#include <QQmlEngine>

void registerAuthQml(QQmlEngine& engine) {
  if (!engine.imageProvider(QStringLiteral("qrcode")))
    engine.addImageProvider(QStringLiteral("qrcode"), new QrCodeImageProvider);
}
