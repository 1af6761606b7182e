/*
 * Hands the picture to the barcode module's read function and answers none when the module gives
 * no functions.
 */
#include "common/barcodes.h"

#include "common/program_module.h"

std::optional<QString> readBarcode(const LuminancePicture& picture, BarcodeSearch search) {
  const BarcodeFunctions* const functions = programModuleFunctions<BarcodeFunctions>(
      QStringLiteral("libtarvo_barcodes.so"), kBarcodesEntry);
  return functions ? functions->read(picture, search) : std::nullopt;
}
