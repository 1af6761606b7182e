#pragma once
// The tests' stand-in for pkexec. The test program started as
//   <test program> --as-root-in-namespace <program> <arguments>...
// runs <program> as uid 0 of a new user namespace with a private mount namespace, in pkexec's bare
// environment. Started by root, the namespace maps the first 65536 user and group ids one to one,
// so the program is root over other users' files as under pkexec. Started by anyone else it maps
// only the caller to 0 (an unprivileged user may map nothing more without subordinate ids): the
// program then has root's rights over the caller's own files only, such as writing into a folder
// of the caller's that is closed to the caller.
#include <QStringList>

inline constexpr const char* kAsRootInNamespace = "--as-root-in-namespace";

// The elevation command of this stand-in: this test program with the option above.
QStringList namespaceElevation();

// The stand-in itself: runs command[0] (an absolute path) with the null-terminated arguments that
// way; its exit status, or 126 when the namespace could not be made.
int runAsRootInNamespace(char** command);

// Whether this machine lets the tests make such a namespace.
bool namespacesAvailable();
