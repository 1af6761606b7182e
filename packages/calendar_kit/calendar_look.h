#pragma once
// QML's `CalendarLook`: what the calendar's views need beyond the kit's text styles.
#include <QtQml/qqmlregistration.h>
#include <QFont>
#include <QObject>
#include <QString>

class CalendarLook : public QObject {
  Q_OBJECT
  QML_ELEMENT
  QML_SINGLETON
public:
  using QObject::QObject;
  // The font struck through when `struck` (a canceled entry's text).
  Q_INVOKABLE QFont struck(QFont font, bool struck) const {
    font.setStrikeOut(struck);
    return font;
  }
  // An entry's date line: its day as "EEEE, d MMMM", " · ", then the all-day text or its start
  // and end joined by " – ".
  Q_INVOKABLE static QString dateLine(const QString& day, const QString& start, const QString& end,
                                      bool allDay, const QString& allDayText);
  // A day ("yyyy-MM-dd") or date-time written with a date pattern in the interface language.
  Q_INVOKABLE static QString format(const QString& when, const QString& pattern);
  // The same in a given language ("en").
  Q_INVOKABLE static QString formatIn(const QString& when, const QString& pattern,
                                      const QString& language);
  // Today ("yyyy-MM-dd") by the program's clock.
  Q_INVOKABLE static QString todayKey();
};
