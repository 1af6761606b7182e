#pragma once
// How the CRM draws people, companies, leads and inbox conversations: initials, the stable colour a
// key always gets, the channel marks and the display values of one inbox message. Only values;
// the QML components (CrmPhotoAvatar, CrmConversationAvatar, CrmMessageBubble, ...)
// draw them.
#include "crm_domain/entities/conversation_entities.h"
#include "ui_kit/widgets/mini_app/mini_app_tint.h"

#include <QtQml/qqmlregistration.h>
#include <QColor>
#include <QObject>
#include <QVariantList>
#include <QVariantMap>

// A hash of the text's UTF-16 content (31 as multiplier, 32-bit wrap-around): the same text gives
// the same number in every run, unlike qHash, which is seeded per process.
qint32 crmStableHash(const QString& text);

// The palettes: six for record avatars, the same six and a green for task owners and the inbox.
inline constexpr QRgb kCrmPhotoPalette[] = {0xFF1F7A63, 0xFF1D4FB8, 0xFF9D174D,
                                            0xFFB54708, 0xFF5B21B6, 0xFF0E7490};
inline constexpr QRgb kCrmDeskPalette[] = {0xFF1F7A63, 0xFF1D4FB8, 0xFF9D174D, 0xFFB54708,
                                           0xFF5B21B6, 0xFF0E7490, 0xFF4D7C0F};

// |hash| modulo the palette's length picks the colour.
QColor crmPhotoColorOf(const QString& key);
QColor crmColorOf(const QString& key);

// A record avatar's initials: the first character of the first two words, upper-cased; "#" for a
// name that is "#" and digits (a record without a name).
QString crmPhotoInitials(const QString& name);
// Task owners' and conversations' initials: only letters and digits count; "?" when none remain.
QString crmInitialsOf(const QString& name);

// Which of the two rules draws a person's initials avatar. `photo`: the first character of each
// of the first two words as written, on six colours (records, opportunity cards and page, task
// board cards). `desk`: letters and digits only, "?" when none remain, on seven colours (the task
// detail, the inbox and the pickers).
enum class CrmAvatarRule { photo, desk };
QString crmInitials(const QString& name, CrmAvatarRule rule);
QColor crmAvatarColor(const QString& key, CrmAvatarRule rule);
// The initials avatar a row draws for `name`, coloured by `seed`, by `rule`: {initials, color}
// (the colour as "#AARRGGBB" text).
QVariantMap crmInitialsAvatar(const QString& name, const QString& seed, CrmAvatarRule rule);
// The record avatar's initials size for its diameter.
int crmPhotoFontSize(double size);
// A photo address the avatars may load: http(s) only, anything else none.
QString crmPhotoAddress(const QString& address);

// How a channel is named and tinted in the inbox.
struct CrmChannelStyle {
  QString label;
  MiniAppTint tint;
  static CrmChannelStyle of(const QString& channel);
};
// The conversation's title, else its channel's name.
QString crmDisplayTitle(const CrmConversationEntity& conversation);

// The inner mark of a channel badge: a logo alone ("telegram"), or an icon in white on a circle.
struct CrmChannelMark {
  QString icon;
  QColor circle;  // invalid: the logo alone, tinted `logoTint`
  QColor logoTint;
};
CrmChannelMark crmChannelMark(const QString& channel, const QString& channelCode);

// The parts of a message text split at "**": {text, bold} in order, empty parts left out.
QVariantList crmBoldRuns(const QString& text);
// "1.5 KB": the size in bytes, kilobytes, megabytes or gigabytes.
QString crmFileSize(qint64 bytes);
// The shown width / height of a picture: its own clamped to 0.6..2.4, else 4/3.
double crmImageRatio(std::optional<qint64> width, std::optional<qint64> height);
// The key of the note shown for a message with neither text nor attachment.
QString crmMessageTypeKey(const QString& type);
// Everything the message bubble shows, as display values.
QVariantMap crmBubbleMap(const CrmMessageEntity& message);
// The conversation avatar's and badge's values.
QVariantMap crmConversationMap(const CrmConversationEntity& conversation);

// The same rules for QML.
class CrmAvatars : public QObject {
  Q_OBJECT
  QML_NAMED_ELEMENT(CrmAvatars)
  QML_SINGLETON
  Q_PROPERTY(QColor ringDone READ ringDone CONSTANT)
  Q_PROPERTY(QColor ringIdle READ ringIdle CONSTANT)
  Q_PROPERTY(QColor outgoingFill READ outgoingFill CONSTANT)
  Q_PROPERTY(QColor outgoingText READ outgoingText CONSTANT)
  Q_PROPERTY(QColor incomingText READ incomingText CONSTANT)
  Q_PROPERTY(QColor fileCardIncoming READ fileCardIncoming CONSTANT)
  Q_PROPERTY(QColor fileCardOutgoing READ fileCardOutgoing CONSTANT)
  Q_PROPERTY(QColor failed READ failed CONSTANT)
  Q_PROPERTY(QColor viewerBackground READ viewerBackground CONSTANT)
  Q_PROPERTY(QColor viewerDim READ viewerDim CONSTANT)

public:
  using QObject::QObject;
  QColor ringDone() const { return QColor(0xFF0F7B5F); }
  QColor ringIdle() const { return QColor(0xFFB5BCC5); }
  QColor outgoingFill() const { return QColor(0xFFDCEFE7); }
  QColor outgoingText() const { return QColor(0xFF12392F); }
  QColor incomingText() const { return QColor(0xFF1F2328); }
  QColor fileCardIncoming() const { return QColor(0xFFE9ECEF); }
  QColor fileCardOutgoing() const { return QColor::fromRgba(0x99FFFFFF); }
  QColor failed() const { return QColor(0xFFC9372C); }
  QColor viewerBackground() const { return QColor(0xFF000000); }
  QColor viewerDim() const { return QColor::fromRgba(0x8AFFFFFF); }

  Q_INVOKABLE QString photoInitials(const QString& name) const { return crmPhotoInitials(name); }
  Q_INVOKABLE QString initialsOf(const QString& name) const { return crmInitialsOf(name); }
  Q_INVOKABLE QColor photoColorOf(const QString& key) const { return crmPhotoColorOf(key); }
  Q_INVOKABLE QColor colorOf(const QString& key) const { return crmColorOf(key); }
  Q_INVOKABLE int photoFontSize(double size) const { return crmPhotoFontSize(size); }
  Q_INVOKABLE QString photoAddress(const QString& address) const {
    return crmPhotoAddress(address);
  }
  // {icon, circle (or none), logoTint, label}.
  Q_INVOKABLE QVariantMap channelMark(const QString& channel, const QString& channelCode) const;
  // Pushes the full-screen picture of a message over the current page.
  Q_INVOKABLE void openImage(const QString& imageUrl, const QString& title,
                             const QString& downloadAddress) const;
};
