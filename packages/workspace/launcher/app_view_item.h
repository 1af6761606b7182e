#pragma once
// A launcher tile: what the member's applications look like on the home page and the launcher,
// what a tap on one does, and in which section of the launcher it is listed. Only pinned tiles
// open something; the rest stand for applications the launcher cannot open yet.
#include "account_domain/entities/application_entity.h"

#include <QColor>
#include <QList>
#include <QString>
#include <QVariantMap>
#include <optional>

// What a tile does when it is opened. `voiceAgent` is no application of its own: the shell's rail
// opens the voice agent mini-app the way a tile opens its module. `hrm` opens the hiring mini-app
// for a member who has the hiring application.
enum class IncludedAppType { networking, crm, mail, chat, ai, unavailable, voiceAgent, hrm };
// The launcher's sections, in the order they are shown.
enum class AppSection { pinned, more, notSetUp };

// "IncludedAppType.crm", "AppSection.notSetUp".
QString enumText(IncludedAppType type);
QString enumText(AppSection section);
// The value's own name ("notSetUp").
QString appSectionName(AppSection section);
// "pinned_key", "more_apps", "not_set_up".
QString appSectionTitleKey(AppSection section);
const QList<AppSection>& appSections();
// The app-wide bus tag that opens the tile's mini-app: networking, crm, mail, hiring and the voice
// agent.
std::optional<QString> moduleTag(IncludedAppType type);

struct AppViewItem {
  QString name;  // the application's name, or the key "mail"; always shown translated
  std::optional<QString> description;  // a translation key
  IncludedAppType type = IncludedAppType::unavailable;
  QString icon;     // an icon of the kit's catalogue
  QColor iconTint;  // invalid: the picture's own colours
  QColor color;     // the icon square
  AppSection section = AppSection::notSetUp;
  qint64 badge = 0;  // 0: no badge
  bool operator==(const AppViewItem&) const = default;

  // The form QML reads: name, description ("" for none), type and section (their indices),
  // icon, iconTint (transparent for none), color, badge.
  QVariantMap toVariant() const;
};

// The tile of one application; `chatUnread` is the chat's unread count with meetings, none while
// it has not been loaded (then the chat tile has no badge).
AppViewItem appViewItemOf(const ApplicationEntity& application,
                          std::optional<qint64> chatUnread = std::nullopt);
// The mail tile every member has.
AppViewItem mailAppItem();
// The voice agent, opened from the shell's rail; never listed among the tiles.
AppViewItem voiceAgentItem();
// The member's tiles: the applications shown on mobile, in their order, then the mail tile.
QList<AppViewItem> appItemsOf(const QList<ApplicationEntity>& applications,
                              std::optional<qint64> chatUnread);

// Columns of the apps view's grid in a section `width` wide: as many cards of at least `minCard`
// with `gap` between them as fit, from 1 to 6.
int appGridColumns(qreal width, qreal gap = 12, qreal minCard = 230);
