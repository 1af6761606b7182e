#pragma once
// The update helper program (tarvo-update-helper), installed beside the program. It is the only
// code that replaces an installation and the only code the updater runs with raised rights; it
// takes nothing on trust from its caller (see release_install.h).
//
//   tarvo-update-helper install <archive> <signature> <install folder>
//     verifies and installs the release into the install folder, which must be the helper's own
//     folder. This is the step pkexec runs when the installation is not the member's.
//   tarvo-update-helper restart <pid> <archive> <signature> <install folder> <program>
//                               [<elevation command>...]
//     what the updater starts, as the member, when it restarts: waits (at most 30 seconds) for
//     process <pid> to end; installs, in this process, or, when an elevation command follows, by
//     running "<elevation command...> <this helper> install <archive> <signature> <install
//     folder>"; then starts <program> (a path inside the install folder) detached, whether the
//     release was installed or not. The helper is only run with raised rights when the member
//     cannot change it: it and every folder above it belong to root or to another user and are
//     writable by no one else (a folder with the sticky bit excepted).
//
// Exit status: 0 when the release was installed, 1 when it was refused or failed, 2 for a call
// that does not match the forms above.
#include <QStringList>

int runUpdateHelper(const QStringList& arguments);
