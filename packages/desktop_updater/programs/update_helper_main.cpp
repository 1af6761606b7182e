// The update helper program: see desktop_updater/services/update_helper.h.
#include "desktop_updater/services/update_helper.h"

#include <QFile>

int main(int argc, char** argv) {
  QStringList arguments;
  for (int i = 1; i < argc; ++i) arguments.append(QFile::decodeName(argv[i]));
  return runUpdateHelper(arguments);
}
