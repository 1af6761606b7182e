#pragma once
// Runs the rest of a test with the process's local time zone set to `zone` (a TZ name), and
// gives the old one back at its end.
#include <QByteArray>
#include <QtGlobal>
#include <ctime>

class LocalZone {
public:
  explicit LocalZone(const char* zone)
      : old_(qgetenv("TZ")), had_(qEnvironmentVariableIsSet("TZ")) {
    qputenv("TZ", zone);
    tzset();
  }
  ~LocalZone() {
    if (had_)
      qputenv("TZ", old_);
    else
      qunsetenv("TZ");
    tzset();
  }
  LocalZone(const LocalZone&) = delete;
  LocalZone& operator=(const LocalZone&) = delete;

private:
  QByteArray old_;
  bool had_;
};
