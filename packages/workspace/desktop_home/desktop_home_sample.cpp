/*
 * Builds the home page's fixed sample content and flattens it into variant maps whose string keys
 * are what QML reads. Each list is a function-local static, made on first use and then returned by
 * reference for the rest of the process. Texts are mostly translation keys, while names, times,
 * tags and goal figures are literal. The summary is derived from the lists themselves, so its
 * counts follow any edit to them.
 */
#include "workspace/desktop_home/desktop_home_sample.h"

#include "common/stable_hash.h"

#include "localization/translations.h"

#include <QHash>
#include <QRegularExpression>

namespace {

// A missing text becomes an empty string, so the map entry always exists and always holds a
// string.
QVariant optionalText(const std::optional<QString>& text) {
  return text ? QVariant(*text) : QVariant(QString());
}

// The number alone decides both text keys: 3 gives "home_sample_next_3" and
// "home_sample_next_3_detail". A new row therefore needs both entries in the translation tables.
HomeItem sampleItem(int n, HomePill pill, QStringList tags, const char* agentKey) {
  const QString base = QStringLiteral("home_sample_next_%1").arg(n);
  return HomeItem{base, base + QStringLiteral("_detail"), pill, std::move(tags),
                  QString::fromLatin1(agentKey)};
}

}  // namespace

// Without a pill the label is empty and the tone neutral, which is also a real tone, so hasPill is
// the entry that tells the two cases apart.
QVariantMap HomeItem::toVariant() const {
  return {{"titleKey", titleKey},
          {"detailKey", optionalText(detailKey)},
          {"hasPill", pill.has_value()},
          {"pillKey", pill ? pill->labelKey : QString()},
          {"pillTone", pill ? int(pill->tone) : int(HomePillTone::neutral)},
          {"tags", tags},
          {"agentKey", optionalText(agentKey)}};
}

// Initials are worked out from the name on each call, and an explicit colour wins over the one
// derived from the name.
QVariantMap HomeChat::toVariant() const {
  return {{"name", name},
          {"messageKey", messageKey},
          {"sourceKey", sourceKey},
          {"initials", homeAvatarInitials(name)},
          {"color", color.value_or(homeAvatarColor(name))}};
}

QVariantMap HomeGoal::toVariant() const {
  return {{"labelKey", labelKey},
          {"value", value},
          {"target", target},
          {"noteKey", noteKey},
          {"percent", percent}};
}

QVariantMap HomeMeeting::toVariant() const {
  return {{"time", time},
          {"titleKey", titleKey},
          {"briefKey", optionalText(briefKey)},
          {"isDone", isDone},
          {"canJoin", canJoin}};
}

const QList<HomeItem>& HomeSample::nextUp() {
  using T = HomePillTone;
  // Nine rows exceed the controller's seven collapsed ones, so the expand and collapse footer has
  // something to act on. The order matters too, as the summary quotes the first row's title.
  static const QList<HomeItem> items = {
      sampleItem(1, {"home_pill_due_today", T::warn}, {"CRM", "Inbox"}, "home_agent_assistant"),
      sampleItem(2, {"home_pill_new_lead", T::info}, {"CRM"}, "home_agent_sales"),
      sampleItem(3, {"home_pill_due_today", T::warn}, {"CRM", "Tasks"}, "home_agent_assistant"),
      sampleItem(4, {"home_pill_waiting", T::neutral}, {"Inbox"}, "home_agent_sales"),
      sampleItem(5, {"home_pill_new_lead", T::info}, {"CRM", "Sync"}, "home_agent_sales"),
      sampleItem(6, {"home_pill_due_today", T::warn}, {"Calendar"}, "home_agent_assistant"),
      sampleItem(7, {"home_pill_waiting", T::neutral}, {"Tasks", "Inbox"}, "home_agent_assistant"),
      sampleItem(8, {"home_pill_waiting", T::neutral}, {"Sync", "CRM"}, "home_agent_sales"),
      sampleItem(9, {"home_pill_new_lead", T::info}, {"Calendar", "CRM"}, "home_agent_assistant"),
  };
  return items;
}

const QList<HomeChat>& HomeSample::chats() {
  // All three set their own colour, so the name-derived palette colour is not used for them.
  static const QList<HomeChat> chats = {
      {"Maria Ionescu", "home_sample_chat_1_message", "home_sample_chat_1_source",
       QColor(0xFF2563EB)},
      {"Andrei Popa", "home_sample_chat_2_message", "home_sample_chat_2_source",
       QColor(0xFFD97706)},
      {"Lukas Weber", "home_sample_chat_3_message", "home_sample_chat_3_source",
       QColor(0xFF7C3AED)},
  };
  return chats;
}

const QList<HomeMeeting>& HomeSample::meetings() {
  static const QList<HomeMeeting> meetings = {
      {"11:00", "home_sample_meet_1_title", QStringLiteral("home_sample_meet_1_brief"), false,
       true},
      {"15:30", "home_sample_meet_2_title", QStringLiteral("home_sample_meet_2_brief"), false,
       true},
  };
  return meetings;
}

const QList<HomeItem>& HomeSample::review() {
  // Written out in full because its keys do not follow the numbered pattern that sampleItem()
  // builds.
  static const QList<HomeItem> items = {
      {"home_sample_review_1",
       QStringLiteral("home_sample_review_1_detail"),
       HomePill{"home_pill_waiting", HomePillTone::neutral},
       {"Inbox", "CRM"},
       QStringLiteral("home_agent_sales")},
  };
  return items;
}

const QList<HomeGoal>& HomeSample::goals() {
  // The percentage is stored, not computed from the texts beside it, so both must be edited
  // together: 4 of 6 is held as 66, with the fraction dropped, and 9 of 15 as 60.
  static const QList<HomeGoal> goals = {
      {"home_sample_goal_1_label", "4", "/ 6", "home_sample_goal_1_note", 66},
      {"home_sample_goal_2_label", "9", "/ 15", "home_sample_goal_2_note", 60},
      {"home_sample_goal_3_label", "€48k", "/ €80k", "home_sample_goal_3_note", 60},
  };
  return goals;
}

const QStringList& HomeSample::questionKeys() {
  static const QStringList keys = {"home_sample_ask_1", "home_sample_ask_2", "home_sample_ask_3"};
  return keys;
}

QString HomeSample::summary() {
  // With the present lists the arguments are 9, 3, 2 and the first next-up title, already
  // translated. Their order must match the placeholders in the translated text, and nextUp() must
  // not be empty, since constFirst() requires an element.
  return tr(QStringLiteral("home_sample_summary"),
            {QString::number(nextUp().size()), QString::number(chats().size()),
             QString::number(meetings().size()), tr(nextUp().constFirst().titleKey)});
}

// Matching is exact and case-sensitive; an unknown tag such as "crm" gives an empty string.
QString homeTagIcon(const QString& tag) {
  static const QHash<QString, QString> icons = {{"CRM", "briefcase"},
                                                {"Inbox", "inbox"},
                                                {"Tasks", "checklist"},
                                                {"Sync", "chatBlob"},
                                                {"Calendar", "calendar"}};
  return icons.value(tag);
}

QString homeAvatarInitials(const QString& name) {
  // Splitting on runs of whitespace and skipping empty parts makes stray spaces harmless: "  Maria
  // Ionescu" gives "MI", one word gives one letter, and an empty name gives an empty string.
  const QStringList words =
      name.split(QRegularExpression(QStringLiteral("\\s+")), Qt::SkipEmptyParts);
  QString out;
  for (const QString& word : words.mid(0, 2)) {
    // A character outside the basic plane takes two UTF-16 units; taking only the first would
    // leave half a character.
    const qsizetype size = word.size() > 1 && word[0].isHighSurrogate() ? 2 : 1;
    out += word.left(size).toUpper();
  }
  return out;
}

QColor homeAvatarColor(const QString& name) {
  // The modulus below must equal the number of colours here: an eighth colour would not be picked
  // until the 7 is raised, and changing it gives many names a different colour.
  static const QRgb palette[] = {0xFF0F766E, 0xFFD97706, 0xFF2563EB, 0xFF7C3AED,
                                 0xFFC04B8B, 0xFF0E9F6E, 0xFF5B6675};
  // Over the UTF-16 units: the same name keeps its colour between runs.
  return QColor::fromRgba(palette[stableHash(name) % 7]);
}
