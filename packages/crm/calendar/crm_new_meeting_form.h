#pragma once
// The new-meeting form's state: duration, place, attendees, invitations and the linked record.
// It works on the screen only: nothing is stored or sent.
#include <QtQml/qqml.h>
#include <QColor>
#include <QObject>
#include <QVariantList>

enum class CrmAttendeeKind { you, contact, email };

struct CrmAttendee {
  QString name;
  QString role;
  QString initials;
  QColor color;
  CrmAttendeeKind kind;
};

class CrmNewMeetingForm : public QObject {
  Q_OBJECT
  QML_ELEMENT
  Q_PROPERTY(int duration READ duration WRITE setDuration NOTIFY changed)
  Q_PROPERTY(int place READ place WRITE setPlace NOTIFY changed)
  Q_PROPERTY(bool invitations READ invitations WRITE setInvitations NOTIFY changed)
  Q_PROPERTY(bool linked READ linked WRITE setLinked NOTIFY changed)
  Q_PROPERTY(QVariantList attendees READ attendeeMaps NOTIFY changed)
  Q_PROPERTY(QString timeText READ timeText NOTIFY changed)
  Q_PROPERTY(QString summary READ summary NOTIFY changed)
  Q_PROPERTY(QString sampleCompany READ sampleCompany CONSTANT)

public:
  static inline const QString kSampleCompany = QStringLiteral("Northwind");

  explicit CrmNewMeetingForm(QObject* parent = nullptr);

  int duration() const { return duration_; }
  void setDuration(int minutes);
  int place() const { return place_; }  // 0 video, 1 in person, 2 phone
  void setPlace(int place);
  bool invitations() const { return invitations_; }
  void setInvitations(bool on);
  bool linked() const { return linked_; }
  void setLinked(bool on);
  const QList<CrmAttendee>& attendees() const { return attendees_; }
  QVariantList attendeeMaps() const;

  // "12:00 – 12:30".
  QString timeText() const;
  // "12:30": noon plus the duration.
  QString endTime() const;
  QString summary() const;

  // Adds an outside address (an "@" after its first character); false when it is not one.
  Q_INVOKABLE bool addEmail(const QString& text);
  Q_INVOKABLE void remove(int index);
  QString sampleCompany() const { return kSampleCompany; }

signals:
  void changed();

private:
  int duration_ = 30;
  int place_ = 0;
  bool invitations_ = false;
  bool linked_ = false;
  QList<CrmAttendee> attendees_;
};
