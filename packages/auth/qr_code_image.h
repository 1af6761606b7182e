#pragma once
// Text to QR image with libqrencode: error-correction level L, the smallest version that holds
// the text's bytes, no quiet zone of its own, square modules.
#include <QColor>
#include <QImage>
#include <QQuickImageProvider>

// `moduleSize` pixels per module; a null image when the text cannot be encoded.
QImage renderQrCode(const QByteArray& text, int moduleSize, QColor dark = QColor(0x1f, 0x29, 0x37),
                    QColor light = Qt::white);

// image://qrcode/<percent-encoded payload>: the code scaled to the requested size.
class QrCodeImageProvider : public QQuickImageProvider {
public:
  QrCodeImageProvider() : QQuickImageProvider(QQuickImageProvider::Image) {}
  QImage requestImage(const QString& id, QSize* size, const QSize& requestedSize) override;
};
