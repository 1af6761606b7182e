// What the messages page shows in words: the header's presence line, the composer's hint, the
// typing line, the reply and edit previews, and the message menu's entries.
#include "chat_kit/chat_kit.h"
#include "common/detached_task.h"
#include "conversation/extensions/message_display.h"
#include "conversation/module/copied_media.h"
#include "conversation/pages/messages/messages_controller.h"
#include "desktop/app_router.h"
#include "localization/date_time_l10n.h"
#include "localization/translations.h"

#include <QRectF>

namespace {

QString text(const QString& key, const QStringList& args = {}) {
  return Translations::instance().translate(key, args);
}

// These are narrow string literals holding UTF-8 bytes, so quickReactions has to decode them with
// fromUtf8; a Latin-1 conversion would turn one emoji into several wrong characters.
const char* const quickMenuReactions[] = {"👍", "❤️", "😂", "😮", "😢", "🙏"};

// Builds one menu row. The label is translated here, at building time, so entries made before a
// language change keep the old words until they are built again.
QVariantMap entry(const QString& value, const QString& icon, const QString& labelKey,
                  const QString& shortcut = {}, bool destructive = false) {
  return {{QStringLiteral("value"), value},
          {QStringLiteral("icon"), icon},
          {QStringLiteral("label"), text(labelKey)},
          {QStringLiteral("shortcut"), shortcut},
          {QStringLiteral("destructive"), destructive}};
}

}  // namespace

QStringList MessagesController::quickReactions() const {
  QStringList list;
  for (const char* r : quickMenuReactions) list << QString::fromUtf8(r);
  return list;
}

// The kind is optional and an empty optional equals no kind, so names stay hidden while the
// conversation or its kind is unknown.
bool MessagesController::showSenderNames() const {
  return conversation_ && (conversation_->kind == ConversationKind::group ||
                           conversation_->kind == ConversationKind::channel);
}

// Reduces what is known about a direct chat's peer to one word, tested from strongest to weakest:
// inCall, active, idle, offline, or empty when nothing is known. The first previewed member is
// taken as the peer, so membersPreview must lead with the other person.
QString MessagesController::presence() const {
  if (!conversation_ || conversation_->kind != ConversationKind::dm) return {};
  const ConversationEntity& c = *conversation_;
  const std::optional<ConversationMemberEntity> peer =
      c.membersPreview.isEmpty() ? std::nullopt : std::optional(c.membersPreview.first());
  // -1 unknown, 0 offline, 1 online: the conversation's word first, else the peer's.
  int online = -1;
  if (c.isOnline.has_value())
    online = *c.isOnline ? 1 : 0;
  else if (peer && peer->isOnline.has_value())
    online = *peer->isOnline ? 1 : 0;
  // A call outranks "active" and also shows while the online state is unknown (-1). A known
  // offline state (0) overrules it: with isInCall true and isOnline false the answer falls through
  // to idle or offline.
  if (c.isInCall.value_or(false) && online != 0) return QStringLiteral("inCall");
  if (online == 1) return QStringLiteral("active");
  if (c.presenceLevel == PresenceLevel::idle) return QStringLiteral("idle");
  // The time must come from the same source as the online flag. If the conversation has its own
  // flag, its lastSeenAt is used even when empty; otherwise the peer's is, so the two sources are
  // never mixed.
  const std::optional<QDateTime> lastSeen =
      c.isOnline ? c.lastSeenAt : (peer ? peer->lastSeenAt : std::nullopt);
  // A last seen time is enough to call the peer offline when the flag is unknown. With neither,
  // the result is empty and the header makes no claim.
  if (lastSeen || online == 0) return QStringLiteral("offline");
  return {};
}

// A thread view shows the conversation's title here, before the kind is looked at. Channels and
// groups show their member count, and a direct chat puts the word from presence() into a sentence;
// an empty word leaves the line empty.
QString MessagesController::presenceText() const {
  if (!conversation_) return {};
  const ConversationEntity& c = *conversation_;
  if (threadSeq_) return c.title;
  if (c.kind == ConversationKind::channel)
    return text(QStringLiteral("followers_count"), {QString::number(c.memberCount)});
  if (c.kind == ConversationKind::group)
    return text(QStringLiteral("members_count"), {QString::number(c.memberCount)});
  if (c.kind != ConversationKind::dm) return {};
  const std::optional<ConversationMemberEntity> peer =
      c.membersPreview.isEmpty() ? std::nullopt : std::optional(c.membersPreview.first());
  const QString level = presence();
  QString line;
  if (level == QLatin1String("inCall")) {
    line = text(QStringLiteral("user_in_call"));
  } else if (level == QLatin1String("active")) {
    line = text(QStringLiteral("user_online"));
  } else if (level == QLatin1String("idle")) {
    line = text(QStringLiteral("user_away"));
  } else if (level == QLatin1String("offline")) {
    // Repeats the choice of source made in presence(). Change both together, or the line could
    // show a time that did not lead to "offline".
    const std::optional<QDateTime> lastSeen =
        c.isOnline ? c.lastSeenAt : (peer ? peer->lastSeenAt : std::nullopt);
    line = lastSeen ? text(QStringLiteral("last_online"), {formatDayAndTime(*lastSeen)})
                    : text(QStringLiteral("user_offline"));
  }
  return line;
}

// Empty in a thread, outside direct chats, and when the peer is not in the preview or has no
// active status, so subtitle() can join it without further checks.
QString MessagesController::statusText() const {
  if (threadSeq_ || !conversation_ || conversation_->kind != ConversationKind::dm ||
      conversation_->membersPreview.isEmpty())
    return {};
  const auto status = conversation_->membersPreview.first().activeStatus();
  return status ? status->label() : QString();
}

QString MessagesController::subtitle() const {
  // The peer's own status goes first when it is active.
  QString line = presenceText();
  const QString label = statusText();
  if (label.isEmpty()) return line;
  // A status "Lunch" over the presence line "Online" gives "Lunch · Online"; with no presence line
  // the separator is left out too.
  return line.isEmpty() ? label : label + QStringLiteral(" · ") + line;
}

// An empty map means there is no avatar to draw: no conversation yet, or a kind that is unknown or
// not handled below. Channels and external chats return a map without an imageUrl key, while a
// direct chat or group lacking a photo has the key with an empty string.
QVariantMap MessagesController::headerAvatar() const {
  if (!conversation_ || !conversation_->kind) return {};
  const ConversationEntity& c = *conversation_;
  QVariantMap row{{QStringLiteral("title"), c.title}, {QStringLiteral("isMeeting"), c.isMeeting}};
  switch (*c.kind) {
    case ConversationKind::dm:
      // The peer's photo, else the title's initials.
      row.insert(QStringLiteral("imageUrl"),
                 c.membersPreview.isEmpty()
                     ? QString()
                     : c.membersPreview.first().photoUrl.value_or(QString()));
      break;
    case ConversationKind::group:
      row.insert(QStringLiteral("imageUrl"), c.photoUrl.value_or(QString()));
      break;
    case ConversationKind::channel:
    case ConversationKind::external:
      break;
    default:
      // Returns a fresh empty map, so the title and meeting flag already put in the row are
      // dropped for these kinds.
      return {};
  }
  row.insert(QStringLiteral("kind"), wireText(*c.kind));
  return row;
}

QString MessagesController::hint() const {
  if (threadSeq_) return text(QStringLiteral("reply"));
  const QString name = title();
  if (name.isEmpty()) return text(QStringLiteral("type_message"));
  // A direct chat is addressed by the first word of the title: "Anna Maria Lee" becomes "Anna".
  // Other kinds keep the full title, since the first word of a group's name would mean little.
  if (conversation_ && conversation_->kind == ConversationKind::dm)
    return text(QStringLiteral("start_message"), {name.section(QLatin1Char(' '), 0, 0)});
  return text(QStringLiteral("start_message"), {name});
}

// One typist is named; from two on only the number is shown, so three names give "3" and the line
// stays short.
QString MessagesController::typingText() const {
  const QStringList names = typingNames();
  if (names.isEmpty()) return {};
  if (names.size() == 1) return text(QStringLiteral("user_typing"), {names.first()});
  return text(QStringLiteral("users_typing"), {QString::number(names.size())});
}

QString MessagesController::editingText() const {
  const auto& editing = edits_.editing();
  return editing ? MessageDisplay::previewText(*editing, userId()) : QString();
}

QString MessagesController::replyTitle() const {
  if (!replyingTo_) return {};
  return text(QStringLiteral("reply_to"), {ChatRows::replyAuthorName(*replyingTo_, context())});
}

// Collects the entries the message allows into groups, then joins the groups in the desktop or the
// phone order. An unknown row gives an empty list, which showMessageMenu takes as nothing to open.
QVariantList MessagesController::menuEntries(const QString& rowId, bool desktop,
                                             bool fromToolbar) const {
  const auto message = entityFor(rowId);
  if (!message) return {};
  QVariantList entries;
  // A failed send offers just these two actions; the return keeps out reply, pin and the others,
  // which need a message that was stored.
  if (sends().isFailed(message->id)) {
    entries << entry(QStringLiteral("resend"), QStringLiteral("sendIcon"),
                     QStringLiteral("send_again"))
            << entry(QStringLiteral("remove"), QStringLiteral("composerTrash"),
                     QStringLiteral("remove_message"), {}, true);
    return entries;
  }
  auto hint = [desktop](const char* key) { return desktop ? QString::fromLatin1(key) : QString(); };
  // Each entry under its rule; the two layouts put them in their own order below.
  QVariantList reply;
  QVariantList forward;
  QVariantList copies;
  QVariantList rest;
  // The hover toolbar that opens the desktop menu has reply and forward buttons of its own.
  if (canReply(rowId) && !fromToolbar)
    reply << entry(QStringLiteral("reply"), QStringLiteral("undoArrow"), QStringLiteral("reply"),
                   hint("R"));
  if (canForward(rowId) && !fromToolbar)
    forward << entry(QStringLiteral("forward"), QStringLiteral("redoArrow"),
                     QStringLiteral("forward"), hint("F"));
  // Text of blanks alone counts as none, so a message with only media gets no text copy entry.
  if (!copyText(rowId).trimmed().isEmpty())
    copies << entry(QStringLiteral("copy"), QStringLiteral("copy"),
                    desktop ? QStringLiteral("copy_text") : QStringLiteral("copy"));
  if (const QList<CopiedMediaItem> media = copyableMediaOf(rowId); !media.isEmpty()) {
    // The first item decides for all of them: two or more items starting with an image read
    // "copy_images", a single image "copy_image", and a list starting with another file
    // "copy_file".
    const bool image = media.first().isImage;
    copies << entry(
        QStringLiteral("copy_media"), image ? QStringLiteral("gallery") : QStringLiteral("copy"),
        image ? (media.size() >= 2 ? QStringLiteral("copy_images") : QStringLiteral("copy_image"))
              : QStringLiteral("copy_file"));
  }
  if (canPin(rowId)) {
    // The desktop menu shows the outline pin; the phone menu fills it for a message to pin.
    const bool pinned = isPinned(rowId);
    rest << entry(QStringLiteral("pin"),
                  desktop || pinned ? QStringLiteral("pinOutline") : QStringLiteral("pinFilled"),
                  pinned ? QStringLiteral("unpin_message") : QStringLiteral("pin_message"),
                  hint("P"));
  }
  if (canSeeReaders(rowId))
    rest << entry(QStringLiteral("readers"), QStringLiteral("seenAllIcon"),
                  QStringLiteral("read_by"));
  QVariantList changes;
  if (canEdit(rowId))
    changes << entry(QStringLiteral("edit"), QStringLiteral("edit2"), QStringLiteral("edit"),
                     hint("E"));
  if (canDelete(rowId))
    changes << entry(QStringLiteral("delete"), QStringLiteral("composerTrash"),
                     QStringLiteral("delete"), {}, true);
  const QVariantMap divider{{QStringLiteral("divider"), true}};
  if (desktop) {
    // Reply and forward first, the changes to the message apart at the end; reactions are on the
    // hover toolbar.
    entries << reply << forward << copies << rest;
    // The divider goes in only with entries on both sides, so a menu holding just edit and delete
    // does not open with a line.
    if (!entries.isEmpty() && !changes.isEmpty()) entries << divider;
    entries << changes;
    return entries;
  }
  // The phone menu: the reaction row, then copying before the replies.
  QVariantList below;
  // Gathered apart from the reaction row so that the divider under that row can depend on whether
  // anything follows it.
  below << copies << reply << forward << rest << changes;
  if (canReact(rowId)) {
    QVariantMap row{{QStringLiteral("reactions"), quickReactions()}};
    row.insert(QStringLiteral("mine"), myReactions(rowId));
    entries << row;
    if (!below.isEmpty()) entries << divider;
  }
  entries << below;
  return entries;
}

// Both paths call done: at once when there is nothing to show, otherwise after the menu closes and
// before the check on the page, so the caller is released even if the page has gone.
void MessagesController::showMessageMenu(const QString& rowId, const QRectF& at, bool desktop,
                                         bool fromToolbar, const QJSValue& done) {
  const QVariantList entries = menuEntries(rowId, desktop, fromToolbar);
  if (entries.isEmpty()) {
    if (done.isCallable()) done.call();
    return;
  }
  QPointer<MessagesController> self(this);
  // The lambda captures nothing and takes all it needs as parameters. A coroutine copies its
  // parameters into its own frame, while captures belong to the temporary lambda and would be gone
  // after the first suspension. The QPointer turns null if the controller is destroyed while the
  // menu is open.
  detachLogged(
      [](QPointer<MessagesController> self, QString rowId, QVariantList entries, QRectF at,
         bool alignEnd, QJSValue done) -> QCoro::Task<void> {
        QVariantMap properties;
        properties.insert(QStringLiteral("items"), entries);
        properties.insert(QStringLiteral("anchorRect"), at);
        properties.insert(QStringLiteral("alignEnd"), alignEnd);
        const QString url = QStringLiteral("qrc:/Tarvo/Conversation/MessageMenu.qml");
        auto dialog = AppRouter::showDialog(url, properties);
        const QVariant chosen = co_await std::move(dialog);
        // The hover toolbar that opened the menu lets go of it.
        if (done.isCallable()) done.call();
        // Chosen after the page went: dropped.
        if (!self || self->isClosed() || !chosen.isValid() || chosen.toString().isEmpty())
          co_return;
        self->onMenuAction(rowId, chosen.toString());
      }(self, rowId, entries, at, fromToolbar, done),
      "the message menu");
}
