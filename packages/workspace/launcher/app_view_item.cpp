/*
 * Builds launcher tiles from application entities and supplies the names, translation keys and bus
 * tags that go with the tile enums. The application tiles, the mail tile and the voice agent tile
 * are all filled in by one local helper, and toVariant then flattens a tile into the map QML
 * reads. Names and descriptions stay untranslated here, and colours are read from the theme while
 * a tile is built, so an existing tile keeps its old colours until it is built again.
 */
#include "workspace/launcher/app_view_item.h"

#include "ui_kit/theme/theme.h"

#include <algorithm>
#include <cmath>

QString enumText(IncludedAppType type) {
  // Indexed by the enum's integer value, so the order must match the declaration: crm is 1 and
  // gives "IncludedAppType.crm". An enumerator added without a string here would read past the
  // end.
  static const char* const names[] = {"networking", "crm",         "mail",       "chat",
                                      "ai",         "unavailable", "voiceAgent", "hrm"};
  return QStringLiteral("IncludedAppType.") + QLatin1String(names[int(type)]);
}

QString appSectionName(AppSection section) {
  static const char* const names[] = {"pinned", "more", "notSetUp"};
  return QLatin1String(names[int(section)]);
}

QString enumText(AppSection section) {
  return QStringLiteral("AppSection.") + appSectionName(section);
}

QString appSectionTitleKey(AppSection section) {
  // Positional as well: the entries follow pinned, more, notSetUp, and reordering the enum means
  // reordering this table.
  static const char* const keys[] = {"pinned_key", "more_apps", "not_set_up"};
  return QLatin1String(keys[int(section)]);
}

const QList<AppSection>& appSections() {
  // Built on the first call and kept, so the returned reference stays valid. The order equals the
  // enum's values, which lets tabCounts put each section's count at its value plus one.
  static const QList<AppSection> all{AppSection::pinned, AppSection::more, AppSection::notSetUp};
  return all;
}

std::optional<QString> moduleTag(IncludedAppType type) {
  switch (type) {
    case IncludedAppType::networking:
      return QStringLiteral("openNetworking");
    case IncludedAppType::crm:
      return QStringLiteral("openCrm");
    case IncludedAppType::mail:
      return QStringLiteral("openMail");
    case IncludedAppType::voiceAgent:
      return QStringLiteral("openElevenAgent");
    case IncludedAppType::hrm:
      return QStringLiteral("openHrm");
    // Chat, ai and unavailable tiles end here, so a caller has to handle a type without a tag even
    // when its tile is pinned.
    default:
      return std::nullopt;
  }
}

QVariantMap AppViewItem::toVariant() const {
  // Enums travel as plain integers, and a missing description becomes indistinguishable from an
  // empty one. The "section" entry is what SuperHomeController::sectionItems filters on.
  return {{QStringLiteral("name"), name},
          {QStringLiteral("description"), description.value_or(QString())},
          {QStringLiteral("type"), int(type)},
          {QStringLiteral("section"), int(section)},
          {QStringLiteral("icon"), icon},
          {QStringLiteral("iconTint"), iconTint.isValid() ? iconTint : QColor(Qt::transparent)},
          {QStringLiteral("color"), color},
          {QStringLiteral("badge"), badge}};
}

namespace {
// Leaving out the tint passes an invalid QColor, which toVariant turns into transparent. The badge
// is not a parameter and stays 0 unless the caller sets it afterwards.
AppViewItem tile(const QString& name, IncludedAppType type, AppSection section, QColor color,
                 std::optional<QString> description, const char* icon, QColor tint = {}) {
  AppViewItem item;
  item.name = name;
  item.description = std::move(description);
  item.type = type;
  item.icon = QLatin1String(icon);
  item.iconTint = tint;
  item.color = color;
  item.section = section;
  return item;
}
}  // namespace

AppViewItem appViewItemOf(const ApplicationEntity& application, std::optional<qint64> chatUnread) {
  const Theme& t = Theme::instance();
  const QString& name = application.name;
  const QColor white = t.textOnAccent();
  using T = IncludedAppType;
  using S = AppSection;
  switch (application.type) {
    case ApplicationType::networking:
      return tile(name, T::networking, S::pinned, t.launcherNetworking(),
                  QStringLiteral("app_desc_networking"), "tileNetworking");
    case ApplicationType::squad:
      return tile(name, T::ai, S::pinned, t.launcherSquad(), QStringLiteral("app_desc_squad"),
                  "tileSquad");
    // Both types share one tile kind, so they carry the same "openCrm" tag and differ only in the
    // application's name.
    case ApplicationType::crm:
    case ApplicationType::crmFinance:
      return tile(name, T::crm, S::pinned, t.launcherCrm(), QStringLiteral("app_desc_crm"),
                  "tileCrm", white);
    case ApplicationType::chat: {
      AppViewItem chat = tile(name, T::chat, S::pinned, t.launcherChat(),
                              QStringLiteral("app_desc_chat"), "tileChat");
      // An unknown count and a negative one both give 0, while 5 stays 5. The explicit template
      // argument is needed because the literal 0 is an int and would not deduce to the same type
      // as the count.
      chat.badge = std::max<qint64>(0, chatUnread.value_or(0));
      return chat;
    }
    case ApplicationType::hrm:
      return tile(name, T::hrm, S::pinned, t.launcherHrm(), QStringLiteral("app_desc_hrm"),
                  "tileHrm");
    case ApplicationType::tms:
      return tile(name, T::unavailable, S::notSetUp, t.launcherNeutral(),
                  QStringLiteral("app_desc_tms"), "tileDefault");
    // The maker's other applications: listed, not opened.
    case ApplicationType::calendar:
      return tile(name, T::unavailable, S::more, t.launcherCalendar(),
                  QStringLiteral("app_desc_calendar"), "tileCalendar");
    case ApplicationType::office:
      return tile(name, T::unavailable, S::more, t.launcherOffice(),
                  QStringLiteral("app_desc_office"), "tileOffice");
    // This tile opens no module; the mail tile that does comes from mailAppItem, so a member with
    // this application can have both.
    case ApplicationType::mail:
      return tile(name, T::unavailable, S::notSetUp, t.launcherNeutral(),
                  QStringLiteral("app_desc_mailbox"), "tileMail");
    case ApplicationType::analytics:
      return tile(name, T::unavailable, S::notSetUp, t.launcherNeutral(), std::nullopt,
                  "tileTasks");
    // Leaves the switch for the shared fallback below, which also catches a value that matches no
    // case.
    case ApplicationType::drive:
    case ApplicationType::unknown:
      break;
  }
  return tile(name, T::unavailable, S::notSetUp, t.launcherNeutral(), std::nullopt, "tileDefault");
}

AppViewItem mailAppItem() {
  const Theme& t = Theme::instance();
  return tile(QStringLiteral("mail"), IncludedAppType::mail, AppSection::pinned, t.launcherMail(),
              QStringLiteral("app_desc_mail"), "mailIcon", t.textOnAccent());
}

AppViewItem voiceAgentItem() {
  const Theme& t = Theme::instance();
  return tile(QStringLiteral("eleven_agent_title"), IncludedAppType::voiceAgent, AppSection::pinned,
              t.launcherSquad(), std::nullopt, "sound", t.textOnAccent());
}

QList<AppViewItem> appItemsOf(const QList<ApplicationEntity>& applications,
                              std::optional<qint64> chatUnread) {
  QList<AppViewItem> items;
  for (const ApplicationEntity& application : applications)
    if (application.showOnMobile) items << appViewItemOf(application, chatUnread);
  // Added after the loop and outside the mobile filter, so it comes last and an empty application
  // list still gives one tile.
  items << mailAppItem();
  return items;
}

// With n cards there are n - 1 gaps, so adding one gap to the width lets every card count as card
// plus gap. A width of 1000 with the defaults gives 1012 / 242 = 4.18, so 4 columns.
int appGridColumns(qreal width, qreal gap, qreal minCard) {
  // A NaN or infinite width cannot be converted to an int, and a zero card plus gap would divide
  // by zero; one column is the fallback for both.
  if (!std::isfinite(width) || minCard + gap <= 0) return 1;
  const int fit = int(std::floor((width + gap) / (minCard + gap)));
  // A width of 0 gives 12 / 242, rounded down to 0 and raised to 1; a width of 1682 gives exactly
  // 7 and is cut to 6.
  return std::clamp(fit, 1, 6);
}
