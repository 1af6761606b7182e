#include "namespace_elevation.h"
#include "support/test_main.h"

#include <cstring>

int main(int argc, char** argv) {
  // Started as the elevation stand-in, this program only runs the command it was given.
  if (argc > 2 && std::strcmp(argv[1], kAsRootInNamespace) == 0)
    return runAsRootInNamespace(argv + 2);
  return runGuiTests(argc, argv);
}
