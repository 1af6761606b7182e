#pragma once
// The relationship view items as the QML pages read them: plain maps of the fields a row, card or
// tile draws.
#include "relationship/view_models/view_items.h"

#include <QVariantList>
#include <QVariantMap>

namespace networking {

QVariantMap contactMap(const ContactViewItem& contact);
QVariantList contactList(const QList<ContactViewItem>& contacts, int limit = -1);
// The CRM leads of a contact as the CRM cards draw them, each with its opportunities
// ({"id", "leadName", "ownerName", "phoneNumber", "opportunities": [{"id", "name", "product",
// "owner", "price"}]}); absent texts are empty, an absent id is null.
QVariantList leadMaps(const QList<LeadViewItem>& leads);
// A start as the cards show it: "Mar 17, 2025 - 10:00"; empty when there is none.
QString displayStart(const QDateTime& start);
// The reminder options' line under the title: the start alone for a one-off reminder, else the
// repetition (with the days of a series that is not daily), " | " and the start.
QString reminderDescription(const ReminderViewItem& reminder);
QVariantMap reminderMap(const ReminderViewItem& reminder, const QDateTime& now);
QVariantMap interactionMap(const InteractionViewItem& interaction);

// A reminder card's date is shown as available (not red) only when it starts more than ten whole
// minutes from now and is still active.
bool isReminderAvailable(const ReminderViewItem& reminder, const QDateTime& now);
// The repetition line of a card: the head's label and, for a series that is not daily, its days
// as ", (MO, WE)".
QString repetitionLine(const ReminderViewItem& head);

}  // namespace networking
