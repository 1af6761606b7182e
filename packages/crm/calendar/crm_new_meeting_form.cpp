/*
 * Keeps the values the new-meeting form edits and derives its texts from them. The editable and
 * derived properties share one change signal, so a single edit refreshes the time, the summary and
 * the attendee rows together. The list starts with three sample people, and an attendee's kind
 * decides the row's label, its tint and whether it can be removed.
 */
#include "crm/calendar/crm_new_meeting_form.h"

#include "crm/avatars/crm_avatars.h"
#include "crm/crm_format.h"
#include "ui_kit/widgets/mini_app/mini_app_tint.h"

namespace {
QVariantMap kindMap(CrmAttendeeKind kind) {
  switch (kind) {
    case CrmAttendeeKind::you:
      return {{"label", "You"}, {"tint", MiniAppTints::violet.toMap()}};
    case CrmAttendeeKind::contact:
      return {{"label", "Contact"}, {"tint", MiniAppTints::green.toMap()}};
    case CrmAttendeeKind::email:
      return {{"label", "Email"}, {"tint", MiniAppTints::slate.toMap()}};
  }
  // Reached only by a value outside the enum; without a default case the compiler can warn about a
  // kind left out above.
  return {};
}
}  // namespace

CrmNewMeetingForm::CrmNewMeetingForm(QObject* parent) : QObject(parent) {
  const auto person = [](const char* name, QString role, QRgb color, CrmAttendeeKind kind) {
    const QString text = QString::fromUtf8(name);
    return CrmAttendee{text, std::move(role), crmInitialsOf(text), QColor::fromRgba(color), kind};
  };
  attendees_ = {
      person("Ana Avram", QStringLiteral("Organizer"), 0xFF7C3AED, CrmAttendeeKind::you),
      person("Irina Pop", QStringLiteral("Owner · ") + kSampleCompany, 0xFF1F7A63,
             CrmAttendeeKind::contact),
      person("d.ionescu@example.com", QStringLiteral("Outside the CRM"), 0xFF4B5563,
             CrmAttendeeKind::email),
  };
  // Gives the sample address the single letter addEmail() would give it. The address has to stay
  // last in the list for this.
  attendees_.last().initials = QStringLiteral("D");
}

void CrmNewMeetingForm::setDuration(int minutes) {
  duration_ = minutes;
  emit changed();
}
void CrmNewMeetingForm::setPlace(int place) {
  place_ = place;
  emit changed();
}
void CrmNewMeetingForm::setInvitations(bool on) {
  invitations_ = on;
  emit changed();
}
void CrmNewMeetingForm::setLinked(bool on) {
  linked_ = on;
  emit changed();
}

QVariantList CrmNewMeetingForm::attendeeMaps() const {
  QVariantList out;
  for (const auto& a : attendees_)
    out << QVariantMap{{"name", a.name},
                       {"role", a.role},
                       {"initials", a.initials},
                       {"color", a.color},
                       {"removable", a.kind != CrmAttendeeKind::you},
                       {"kind", kindMap(a.kind)}};
  return out;
}

// Counts in minutes from midnight, where 720 is noon: a duration of 65 gives 785, shown as
// "13:05".
QString CrmNewMeetingForm::endTime() const {
  const int end = 720 + duration_;
  return QStringLiteral("%1:%2")
      .arg(end / 60, 2, 10, QLatin1Char('0'))
      .arg(end % 60, 2, 10, QLatin1Char('0'));
}

QString CrmNewMeetingForm::timeText() const { return QStringLiteral("12:00 – ") + endTime(); }

QString CrmNewMeetingForm::summary() const {
  if (!invitations_) return QStringLiteral("Attendees won't get an invitation");
  // Leaves out the organizer, whom remove() never takes off the list; the three starting people
  // give 2.
  const qsizetype n = attendees_.size() - 1;
  if (n == 1) return QStringLiteral("1 attendee will get an email invitation");
  return QStringLiteral("%1 attendees will get an email invitation").arg(n);
}

bool CrmNewMeetingForm::addEmail(const QString& text) {
  const QString address = text.trimmed();
  // The search starts at the second character: "a@x" gives 1 and passes, "@x" and an empty text
  // give -1 and are refused.
  if (address.indexOf(QLatin1Char('@'), 1) < 1) return false;
  attendees_ << CrmAttendee{address, QStringLiteral("Outside the CRM"), address.left(1).toUpper(),
                            QColor::fromRgba(0xFF4B5563), CrmAttendeeKind::email};
  emit changed();
  return true;
}

// `index` is a row of attendeeMaps(), which keeps the list's order. An index out of range or the
// organizer's row is ignored without a signal.
void CrmNewMeetingForm::remove(int index) {
  if (index < 0 || index >= attendees_.size() || attendees_[index].kind == CrmAttendeeKind::you)
    return;
  attendees_.removeAt(index);
  emit changed();
}

#include "moc_crm_new_meeting_form.cpp"  // NOLINT(bugprone-suspicious-include): moc output, compiled here
