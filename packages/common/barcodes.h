#pragma once
// The barcode reader (zxing-cpp) lives in a module of the program's own (`tarvo_barcodes`,
// beside the program), loaded the first time a picture is read for a code: a start that reads
// none does not map the library.
#include <QString>
#include <optional>

// A picture as one byte of luminance per pixel, rows `stride` bytes apart.
struct LuminancePicture {
  const unsigned char* bits;
  int width;
  int height;
  int stride;
};

enum class BarcodeSearch {
  qrCodes,      // QR codes only, as they are
  everyFormat,  // every format the reader knows, trying harder and turned
};

struct BarcodeFunctions {
  // The text of the first code found; none when there is no readable code.
  std::optional<QString> (*read)(const LuminancePicture& picture, BarcodeSearch search);
};

// The module's entry: its functions, for as long as the module is loaded.
using BarcodeFunctionsEntry = const BarcodeFunctions* (*)();
inline constexpr const char* kBarcodesEntry = "tarvoBarcodes";

// The text of the first code in the picture, through the module, loaded on the first call; none
// when there is no readable code or the module cannot be loaded (said once in the log).
std::optional<QString> readBarcode(const LuminancePicture& picture, BarcodeSearch search);
