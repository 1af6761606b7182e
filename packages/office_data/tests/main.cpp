/*
 * Hands the command line to runCoreTests and makes its result the process's exit status.
 */
#include "support/test_main.h"

int main(int argc, char** argv) { return runCoreTests(argc, argv); }
