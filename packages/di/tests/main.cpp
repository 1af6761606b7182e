#include "support/test_main.h"

int main(int argc, char** argv) {
  // Keep the tests off any real keyring: the keychain storage then holds entries in memory.
  qputenv("DBUS_SESSION_BUS_ADDRESS", "unix:path=/nonexistent/tarvo-test-bus");
  return runGuiTests(argc, argv);
}
