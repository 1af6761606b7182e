#include "support/test_main.h"

#include <QtWebEngineQuick/qtwebenginequickglobal.h>

int main(int argc, char** argv) {
  // The web page viewer's tests run the browser; its sandbox cannot start as root, which CI is.
  if (qEnvironmentVariableIsEmpty("QTWEBENGINE_DISABLE_SANDBOX"))
    qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");
  QtWebEngineQuick::initialize();
  return runGuiTests(argc, argv);
}
