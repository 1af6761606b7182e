// zxing-cpp behind the functions of common/barcodes.h, as a module of its own.
#include <QtGlobal>

// Decoded text comes out as UTF-8 with this set.
#ifndef ZX_USE_UTF8
#define ZX_USE_UTF8
#endif
#include <ZXing/ReadBarcode.h>

#include "common/barcodes.h"

namespace {
std::optional<QString> read(const LuminancePicture& picture, BarcodeSearch search) {
  const ZXing::ImageView view(picture.bits, picture.width, picture.height, ZXing::ImageFormat::Lum,
                              picture.stride);
  ZXing::DecodeHints hints;
  if (search == BarcodeSearch::qrCodes) {
    hints.setFormats(ZXing::BarcodeFormat::QRCode);
  } else {
    hints.setTryHarder(true);
    hints.setTryRotate(true);
  }
  const ZXing::Result result = ZXing::ReadBarcode(view, hints);
  if (!result.isValid()) return std::nullopt;
  return QString::fromStdString(result.text());
}

constexpr BarcodeFunctions kFunctions{read};
}  // namespace

extern "C" Q_DECL_EXPORT const BarcodeFunctions* tarvoBarcodes() { return &kFunctions; }
