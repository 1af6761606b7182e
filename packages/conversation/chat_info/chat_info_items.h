#pragma once
// What chat info shows of one conversation besides its messages: its tabs, the shared items as
// rows (titles, second lines, sizes, lengths), their month groups and the filter over them, and
// the addresses its contact card and links open. Plain values and functions, so the controller,
// the tests and the bench share one definition.
#include "conversation/pickers/membership_controllers.h"
#include "conversation_domain/entities/chat_entities.h"

#include <QDateTime>
#include <QList>
#include <QString>
#include <QUrl>
#include <QVariantMap>
#include <optional>

// The tabs in the order chat info offers them (the service's own order of shared kinds differs).
enum class ChatInfoTab { media, files, links, voice, members };

namespace chat_info {

QString labelKey(ChatInfoTab tab);
// The kind of shared item the service keeps under the tab; none for members.
std::optional<SharedItemsTab> sharedKind(ChatInfoTab tab);
// The tabs with a shared kind, in order: media, files, links, voice.
const QList<ChatInfoTab>& sharedTabs();
const QList<ChatInfoTab>& allTabs();
std::optional<ChatInfoTab> tabFromIndex(int index);

}  // namespace chat_info

// One shared item as a row or a grid cell.
struct ChatAttachmentViewItem {
  QString id;
  QString title;
  std::optional<QString> subtitle;
  std::optional<QString> thumbnailUrl;
  std::optional<QString> url;
  std::optional<QDateTime> date;
  bool isVideo = false;
  std::optional<QString> durationText;
  QList<qint64> waveform;

  // The lower-cased text after the last "." of the title; empty without a dot.
  QString extension() const;
  QVariantMap toVariantMap() const;
  // The row of a shared item in a tab with a shared kind.
  static ChatAttachmentViewItem fromShared(ChatInfoTab tab, const SharedItemEntity& item);
};

// One month of items ("MMMM yyyy"), or the undated items under the empty label.
struct ChatAttachmentGroupViewItem {
  QString label;
  QList<ChatAttachmentViewItem> items;
};

namespace chat_info {

// Whole minutes, ":", two-digit seconds: "1:05", "60:00".
QString formatDuration(qint64 seconds);
// The link without its "http(s)://" and a "www." right after it.
QString linkTitle(const QString& url);

// The filter as it is compared: trimmed and lower-cased.
QString filterText(const QString& query);
bool matches(const ChatAttachmentViewItem& item, const QString& filter);
// The items passing the filter grouped by local month, groups in the order of their first items.
QList<ChatAttachmentGroupViewItem> groupByMonth(const QList<ChatAttachmentViewItem>& items,
                                                const QString& query);
// The members whose name and e-mail contain the filter; all of them for an empty one.
QList<MemberViewItem> filterMembers(const QList<MemberViewItem>& members, const QString& query);

// "mailto:" and the address as the path, so "?" or "&" in it add no header.
QUrl mailtoUrl(const QString& email);
// "tel:" and only the digits and "+" of the number as written.
QUrl telUrl(const QString& phone);
// Only web addresses leave the app from a shared link; a file, network share or custom scheme
// someone posted is not handed to the system.
bool isWebAddress(const QUrl& url);

// The badge of a file by its lower-cased extension: {"text", "colour"} where colour names a
// Theme role.
QVariantMap fileBadge(const QString& extension);

}  // namespace chat_info
