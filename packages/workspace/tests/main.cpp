/*
 * Hands the command line to runGuiTests and exits with its result.
 */
#include "support/test_main.h"

int main(int argc, char** argv) { return runGuiTests(argc, argv); }
