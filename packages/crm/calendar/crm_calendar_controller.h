#pragma once
// The CRM calendar: the shared calendar views over the CRM's meetings of the range the base asks
// for, each meeting an entry "crm_meeting:" + its id. The page's model owns the controller (under
// "crm_calendar_" and the page's identity), opens a meeting's sheet without answers, joins its
// call over http(s) only, and opens the new-meeting form.
#include "calendar_kit/calendar_base_controller.h"
#include "crm_domain/entities/meeting_entities.h"

#include <QtQml/qqml.h>
#include <QQmlParserStatus>

class CrmCalendarController : public CalendarBaseController {
  Q_OBJECT
public:
  explicit CrmCalendarController(QObject* parent = nullptr) : CalendarBaseController(parent) {}

  static CalendarEntry entryOf(const CrmMeetingEntity& meeting);

protected:
  QCoro::Task<std::optional<CalendarEntries>> fetchEvents(QDateTime from, QDateTime to) override;
};

class CrmCalendarModel : public QObject, public QQmlParserStatus {
  Q_OBJECT
  Q_INTERFACES(QQmlParserStatus)
  QML_ELEMENT
  Q_PROPERTY(CalendarBaseController* controller READ controller NOTIFY changed)
  Q_PROPERTY(QString tag READ tag NOTIFY changed)

public:
  explicit CrmCalendarModel(QObject* parent = nullptr);
  ~CrmCalendarModel() override;

  CalendarBaseController* controller() const { return controller_.get(); }
  QString tag() const { return tag_; }

  Q_INVOKABLE void openEntry(const QString& entryId);
  Q_INVOKABLE void pickMonth();
  Q_INVOKABLE void newMeeting();

  void classBegin() override {}
  void componentComplete() override;

  // Opens a CRM meeting's call in the browser when the entry holds one with a web address.
  static bool join(const CalendarEntry& entry);

signals:
  void changed();

private:
  QString tag_;
  std::shared_ptr<CrmCalendarController> controller_;
};
