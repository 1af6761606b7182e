#pragma once
// Modules of the program's own that hold code with heavy libraries no start needs (the media
// bridge and GStreamer, the attachment codecs, the phone-number library, the barcode reader, the
// release unpacker with libarchive):
// each sits beside the program in the build folder, and in ../lib beside the program once
// installed, and is loaded the first time it is needed.
#include <QFunctionPointer>
#include <QString>

// The function `entry` of the module `fileName`, looked for at `path` when one is given, else
// beside the program, then in ../lib, then in host/ (for a test program at the top of the build
// folder); nullptr (and a log line) when no candidate loads or has it.
// Each place is loaded once and stays loaded; safe from any thread.
QFunctionPointer programModuleEntry(const QString& fileName, const char* entry,
                                    const QString& path = {});

// The function table a module's entry gives (an entry of type `const Functions* (*)()`), looked up
// once for the program's life: a module that is missing stays missing (nullptr).
template <typename Functions>
const Functions* programModuleFunctions(const QString& fileName, const char* entry) {
  static const Functions* const functions = [&] {
    const auto found =
        reinterpret_cast<const Functions* (*)()>(programModuleEntry(fileName, entry));
    return found ? found() : nullptr;
  }();
  return functions;
}
