#include "common/barcodes.h"

#include "common/program_module.h"

std::optional<QString> readBarcode(const LuminancePicture& picture, BarcodeSearch search) {
  // Looked up once: programModuleEntry keeps what it loaded, and a module that is missing stays
  // missing for the program's life.
  static const BarcodeFunctions* const functions = [] {
    const auto entry = reinterpret_cast<BarcodeFunctionsEntry>(
        programModuleEntry(QStringLiteral("libtarvo_barcodes.so"), kBarcodesEntry));
    return entry ? entry() : nullptr;
  }();
  return functions ? functions->read(picture, search) : std::nullopt;
}
