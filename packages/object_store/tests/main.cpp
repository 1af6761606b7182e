#include "support/test_main.h"

#include "child_process.h"

int main(int argc, char** argv) {
  // The persistence tests start this program again as a child that writes to a store.
  if (argc >= 3 && QByteArray(argv[1]) == "--store-child") return runStoreChild(argc, argv);
  return runCoreTests(argc, argv);
}
