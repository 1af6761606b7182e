#pragma once
// The build names the programs and source folders a test uses relative to the folder of the test
// program, not by absolute path: an absolute path in a compile definition would differ in every
// checkout and keep the compiler cache from serving a fresh clone.
#include <QCoreApplication>
#include <QDir>
#include <QString>

// `relative` (a path the build gave relative to the running program's folder), made absolute.
inline QString besideThisProgram(const char* relative) {
  return QDir::cleanPath(
      QDir(QCoreApplication::applicationDirPath()).absoluteFilePath(QString::fromUtf8(relative)));
}
