#pragma once
// The child side of the persistence tests: `<program> --store-child <mode> <dir>`.
//   write <dir> <count>: puts <count> notes in one transaction, then exits.
//   hang <dir>: puts 3 notes and commits, then starts a transaction that puts 1000 more, says
//   "in-transaction" on stdout and waits to be killed.
int runStoreChild(int argc, char** argv);
