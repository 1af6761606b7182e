#pragma once
// What the calendar tests announce by hand: a change of the member's applications and of the
// app-wide unread summary.
#include <QObject>

class Signals : public QObject {
  Q_OBJECT
signals:
  void appsChanged();
  void summaryChanged();
};
