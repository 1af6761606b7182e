#pragma once
// A PNG picture of a QR code holding `text`, as a service would render one (a 4-module margin,
// black on white), for the code readers and the screens that show codes.
#include <QByteArray>
#include <QString>

QByteArray qrCodePicture(const QString& text, int side = 240);
