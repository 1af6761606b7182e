/*
 * Translates the controller's state into variant maps and lists for the page, and the page's
 * calls, which name messages and folders by id, back into controller calls. The controller's
 * `changed` is passed on as this object's own `changed`, whose first listener, `showRows`, refills
 * the list and reader rows. Message ids are resolved by `find`, and an id it does not know makes
 * the action do nothing. Some state, such as check marks and the drag, is written straight into
 * the controller; that code must then emit the controller's `changed` itself, so that every
 * listener hears of it.
 */
#include "mail/mail_page_model.h"

#include "common/detached_task.h"
#include "desktop/app_router.h"
#include "mail/mail_body.h"
#include "mail/mail_format.h"

#include <QPointer>
#include <QSettings>

namespace {
QString joined(const QList<MailAddressEntity>& list,
               const std::function<QString(const MailAddressEntity&)>& text) {
  QStringList out;
  for (const auto& a : list) out << text(a);
  return out.join(QStringLiteral(", "));
}

QString personText(const MailAddressEntity& a) { return a.person(); }

// The reverse of `mailFolderKindKey`; the two must use the same keys. `moveTo` and `moveCheckedTo`
// do nothing when a key is unknown.
std::optional<MailFolderKind> kindOf(const QString& key) {
  static const QHash<QString, MailFolderKind> kinds{
      {"inbox", MailFolderKind::inbox},   {"starred", MailFolderKind::starred},
      {"drafts", MailFolderKind::drafts}, {"scheduled", MailFolderKind::scheduled},
      {"sent", MailFolderKind::sent},     {"archive", MailFolderKind::archive},
      {"spam", MailFolderKind::spam},     {"trash", MailFolderKind::trash},
      {"custom", MailFolderKind::custom}};
  // `QHash::value` alone would answer an unknown key with a default kind, and messages could be
  // moved to a folder nobody chose.
  if (!kinds.contains(key)) return std::nullopt;
  return kinds.value(key);
}

// `base` and `ext` joined give the full name again, because the dot stays with the extension:
// "plan.pdf" is "plan" and ".pdf".
QVariantList attachmentsOf(const MailMessageEntity& m) {
  QVariantList out;
  for (const auto& a : m.attachments) {
    const MailFileKind kind = mailFileKind(a.name);
    const qsizetype dot = a.name.lastIndexOf(QLatin1Char('.'));
    // A leading dot does not split, so a name like ".env" stays whole in `base` instead of leaving
    // it empty.
    const bool split = dot > 0;
    out << QVariantMap{{"name", a.name},
                       {"base", split ? a.name.left(dot) : a.name},
                       {"ext", split ? a.name.mid(dot) : QString()},
                       {"size", mailFileSize(a.size)},
                       {"icon", kind.icon},
                       {"color", kind.color}};
  }
  return out;
}
}  // namespace

QString mailFolderKindKey(MailFolderKind kind) {
  // The fixed kinds' names in lower case ("inbox", "starred", ...).
  return kind == MailFolderKind::custom ? QStringLiteral("custom")
                                        : mailFolderKindName(kind).toLower();
}

QVariantMap mailAddressMap(const MailAddressEntity& address) {
  return {{"email", address.email},
          {"name", address.name},
          {"display", address.display()},
          {"initials", address.initials()},
          {"color", mailAvatarColor(address.email)}};
}

namespace {
// A static inside a function is built on first call, so `setDefaultMailUser` works however early
// it runs.
MailController::UserLookup& defaultUser() {
  static MailController::UserLookup lookup;
  return lookup;
}
}  // namespace

// Only the constructor without a controller reads this lookup, so it has to be set before the
// first such model is created; models that exist already do not pick it up.
void setDefaultMailUser(MailController::UserLookup currentUser) {
  defaultUser() = std::move(currentUser);
}

MailPageModel::MailPageModel(QObject* parent) : QObject(parent) {
  // Connected before `setController`, because that emits `changed` and so fills the rows for the
  // first time. Qt calls slots in the order of connection, so the rows are also up to date before
  // later listeners hear of a change.
  connect(this, &MailPageModel::changed, this, &MailPageModel::showRows);
  setController(mailController(defaultUser()));
}

// Takes the controller from the caller, bypassing the registered one. It must not be null:
// `setController` connects to it and reads its draft at once.
MailPageModel::MailPageModel(std::shared_ptr<MailController> controller, QObject* parent)
    : QObject(parent) {
  connect(this, &MailPageModel::changed, this, &MailPageModel::showRows);
  setController(std::move(controller));
}

// Rows are identified by `key` (a message id or a label's text) and cards by message id. With no
// open message `reading()` is an empty map, so the cards become an empty list.
void MailPageModel::showRows() {
  entryRows_.setRowsByKey(entries(), QStringLiteral("key"));
  readerCards_.setRowsByKey(reading().value(QStringLiteral("messages")).toList(),
                            QStringLiteral("id"));
}

void MailPageModel::setController(std::shared_ptr<MailController> controller) {
  // The old controller may live on elsewhere, and its signals must not reach this model any
  // longer.
  if (controller_) disconnect(connection_);
  controller_ = std::move(controller);
  connection_ = connect(controller_.get(), &MailController::changed, this, [this] {
    // `draftSerial_` counts replaced draft objects, not edits: typing into the same draft leaves
    // the number alone, while a new, closed or exchanged draft raises it.
    if (controller_->draft.get() != lastDraft_) {
      lastDraft_ = controller_->draft.get();
      ++draftSerial_;
    }
    emit changed();
  });
  // Remembers the new controller's draft without raising the serial, so its first `changed` does
  // not count that draft as a replacement.
  lastDraft_ = controller_->draft.get();
  emit changed();
}

// An empty string means access is fine. Values without a name of their own leave the switch and
// are reported as "other".
QString MailPageModel::accessError() const {
  if (!controller_->accessError) return {};
  switch (*controller_->accessError) {
    case MailAccessError::notAMember:
      return QStringLiteral("notAMember");
    case MailAccessError::noMailbox:
      return QStringLiteral("noMailbox");
    case MailAccessError::mailboxSuspended:
      return QStringLiteral("mailboxSuspended");
    case MailAccessError::mailSuspended:
      return QStringLiteral("mailSuspended");
    case MailAccessError::other:
      break;
  }
  return QStringLiteral("other");
}

QVariantMap MailPageModel::me() const {
  const auto self = controller_->me();
  return self ? mailAddressMap(*self) : QVariantMap{};
}

// Called once for the fixed folders and once for the member's own, as `custom` says. The result is
// empty until the mailbox has loaded.
QVariantList MailPageModel::folderRows(bool custom) const {
  QVariantList out;
  if (!controller_->mailbox) return out;
  // A chosen tag takes the highlight from the folders, even if `folderId` still names one.
  const bool tagPicked = controller_->tagId.has_value();
  for (const auto& f : controller_->mailbox->folders) {
    if ((f.kind == MailFolderKind::custom) != custom) continue;
    // At most one of the two numbers is set. The inbox shows its unread mails as the pill; drafts
    // and scheduled count all their mails, since read or unread says little there; starred shows
    // neither; the rest count unread ones.
    qint64 pill = 0;
    qint64 count = 0;
    switch (f.kind) {
      case MailFolderKind::inbox:
        pill = f.unreadEmails;
        break;
      case MailFolderKind::starred:
        break;
      case MailFolderKind::drafts:
      case MailFolderKind::scheduled:
        count = f.totalEmails;
        break;
      default:
        count = f.unreadEmails;
        break;
    }
    out << QVariantMap{{"id", f.id},
                       {"name", f.name},
                       {"kind", mailFolderKindKey(f.kind)},
                       {"icon", f.kind == MailFolderKind::custom      ? QStringLiteral("folder")
                                : f.kind == MailFolderKind::drafts    ? QStringLiteral("file")
                                : f.kind == MailFolderKind::scheduled ? QStringLiteral("clock")
                                : f.kind == MailFolderKind::sent      ? QStringLiteral("send")
                                : f.kind == MailFolderKind::starred   ? QStringLiteral("star")
                                                                      : mailFolderKindKey(f.kind)},
                       {"pill", pill},
                       {"count", count},
                       {"selected", !tagPicked && f.id == controller_->folderId}};
  }
  return out;
}

QVariantList MailPageModel::tags() const {
  QVariantList out;
  if (!controller_->mailbox) return out;
  for (const auto& t : controller_->mailbox->tags)
    out << QVariantMap{{"id", t.id},
                       {"name", t.name},
                       {"color", QColor::fromRgba(t.color)},
                       {"selected", controller_->tagId == t.id}};
  return out;
}

QString MailPageModel::folderKind() const {
  const auto f = controller_->folder();
  return f ? mailFolderKindKey(f->kind) : QString();
}

// Falls back step by step: a tag id that the mailbox does not know yields the folder's name, and
// without a folder the plain "Mail" remains.
QString MailPageModel::title() const {
  if (controller_->tagId)
    if (const auto t = controller_->tagOf(*controller_->tagId)) return t->name;
  if (const auto f = controller_->folder()) return f->name;
  return QStringLiteral("Mail");
}

QString MailPageModel::searchHint() const {
  QString where;
  if (controller_->tagId)
    if (const auto t = controller_->tagOf(*controller_->tagId)) where = t->name;
  if (where.isEmpty())
    if (const auto f = controller_->folder()) where = f->name;
  return QStringLiteral("Search in ") + where;
}

void MailPageModel::setSidebarCollapsed(bool value) {
  // Setting the same value again stays silent, so a page that writes the value back on `changed`
  // does not start a loop.
  if (controller_->sidebarCollapsed == value) return;
  controller_->sidebarCollapsed = value;
  emit controller_->changed();
}

// Lower-cased for comparison, not for display. It is empty without a mailbox, and a sender without
// an address would equal that, so callers check for the mailbox or for the empty text first.
QString MailPageModel::ownAddress() const {
  return controller_->mailbox ? controller_->mailbox->address.email.toLower() : QString();
}

namespace {
// The member's address is part of the key, so accounts on one machine keep separate lists. It is
// percent-encoded because QSettings reads "/" as a group separator: a slash in the address becomes
// %2F.
QString picturesKey(const QString& own) {
  return QStringLiteral("mail/picturesFrom/") +
         QString::fromLatin1(own.toUtf8().toPercentEncoding());
}
}  // namespace

QStringList MailPageModel::picturesSenders() const {
  const QString own = ownAddress();
  if (own.isEmpty()) return {};
  return QSettings().value(picturesKey(own)).toStringList();
}

// The choice is stored in the settings by sender, so it holds for all mails from that address and
// outlives the program run.
void MailPageModel::alwaysShowPicturesFrom(const QString& id) {
  const auto m = find(id);
  const QString own = ownAddress();
  // A blank sender is refused, since storing it would allow pictures for every mail that lacks an
  // address.
  if (!m || own.isEmpty() || m->from.email.trimmed().isEmpty()) return;
  QStringList senders = picturesSenders();
  // Must be normalised exactly as in `card`, which looks the sender up in this list.
  const QString sender = m->from.email.trimmed().toLower();
  if (senders.contains(sender)) return;
  senders << sender;
  QSettings().setValue(picturesKey(own), senders);
  // The settings are not controller state, so only this model announces the change; that rebuilds
  // the cards with the new permission.
  emit changed();
}

// While a new message is written the list shows no selection, although the open message is kept. A
// draft that answers a message leaves the selection in place.
std::optional<QString> MailPageModel::selectedId() const {
  if (controller_->draft && !controller_->draft->replyTo) return std::nullopt;
  if (!controller_->openMessage) return std::nullopt;
  return controller_->openMessage->id;
}

// Builds one list row. `checked` is passed in so that all rows of one pass use the same set.
QVariantMap MailPageModel::rowOf(const MailMessageEntity& m, const QSet<QString>& checked) const {
  const QString own = ownAddress();
  const bool hasOwn = controller_->mailbox.has_value();
  auto isOwn = [&](const MailAddressEntity& a) { return hasOwn && a.email.toLower() == own; };
  const QString kind = folderKind();
  // For mail the member wrote, the recipients tell more than the sender, so the row begins with
  // "To: ".
  const bool showRecipients = kind == QLatin1String("sent") || kind == QLatin1String("drafts") ||
                              kind == QLatin1String("scheduled") ||
                              (hasOwn && m.from.email == controller_->mailbox->address.email);
  QString first;
  if (showRecipients) {
    first = QStringLiteral("To: ") + joined(m.to, [](const auto& a) { return a.display(); });
  } else {
    // The people of a conversation, or just the sender when no list came along. The member is
    // moved to the end as "me": A, me, B reads "A, B, me", and the member alone reads "me".
    const QList<MailAddressEntity> people =
        m.senders.isEmpty() ? QList<MailAddressEntity>{m.from} : m.senders;
    QStringList names;
    bool mine = false;
    for (const auto& p : people) {
      if (isOwn(p)) {
        mine = true;
        continue;
      }
      names << p.display();
    }
    if (names.isEmpty())
      first = mine ? QStringLiteral("me") : m.from.display();
    else
      first = names.join(QStringLiteral(", ")) + (mine ? QStringLiteral(", me") : QString());
  }
  // The avatar should show the other side. Where recipients are shown it is the first of them; for
  // a mail from the member it is the last other person among the senders, found by walking
  // backwards.
  MailAddressEntity avatar = m.from;
  if (showRecipients && !m.to.isEmpty()) {
    avatar = m.to.first();
  } else if (isOwn(m.from)) {
    bool found = false;
    for (qsizetype i = m.senders.size() - 1; i >= 0 && !found; --i)
      if (!isOwn(m.senders[i])) {
        avatar = m.senders[i];
        found = true;
      }
    if (!found && !m.to.isEmpty()) avatar = m.to.first();
  }
  QVariantMap tag;
  // A row has room for one tag: the first that the mailbox knows. Ids of unknown tags are passed
  // over, and without a match the map stays empty.
  for (const QString& id : m.tags)
    if (const auto t = controller_->tagOf(id)) {
      tag = {{"name", t->name}, {"color", QColor::fromRgba(t->color)}};
      break;
    }
  const QVariantList files = attachmentsOf(m);
  const QString subject = m.subject.isEmpty() ? QStringLiteral("(no subject)") : m.subject;
  // `first`, `subject` and `preview` are rich text with search marks, while `firstPlain` is the
  // same first line unescaped. `checking` is true on every row as soon as one message is checked.
  // Two attachments are named and the rest counted: five files give two and `moreFiles` 3, one
  // file gives 0 and not -1.
  return {{"type", "message"},
          {"key", m.id},
          {"id", m.id},
          {"first", mailHighlighted(first, controller_->query)},
          {"firstPlain", first},
          {"subject", mailHighlighted(subject, controller_->query)},
          {"preview", mailHighlighted(m.preview(), controller_->query)},
          {"date", mailListDate(m.date)},
          {"unread", !m.isRead},
          {"starred", m.isStarred},
          {"draftMark", kind == QLatin1String("drafts") || m.isDraft},
          {"inTrash", kind == QLatin1String("trash")},
          {"selected", selectedId() == m.id},
          {"checked", checked.contains(m.id)},
          {"checking", !checked.isEmpty()},
          {"threadSize", m.threadSize},
          {"hasAttachments", m.hasAttachments()},
          {"files", files.mid(0, 2)},
          {"moreFiles", std::max<qsizetype>(0, files.size() - 2)},
          {"tag", tag},
          {"avatar", mailAddressMap(avatar)}};
}

QVariantList MailPageModel::entries() const {
  QVariantList out;
  const QList<MailMessageEntity> shown = controller_->shownMessages();
  const QSet<QString> checked = controller_->checkedIds;
  if (controller_->isSearching()) {
    const qsizetype n = shown.size();
    // A plus sign says that further pages exist: 50 loaded with more to come is "50+ results", one
    // with more is "1+ results", and only a single complete hit is "1 result".
    const QString count =
        QString::number(n) + (controller_->hasMore ? QStringLiteral("+") : QString()) +
        (n == 1 && !controller_->hasMore ? QStringLiteral(" result") : QStringLiteral(" results"));
    out << QVariantMap{{"type", "label"}, {"key", QStringLiteral("label")}, {"text", count}};
    for (const auto& m : shown) out << rowOf(m, checked);
    return out;
  }
  // A label is put in wherever the date group differs from that of the message before. This relies
  // on the messages being ordered by date: otherwise a group would come twice, with the same key
  // for both labels.
  QString last;
  for (const auto& m : shown) {
    const QString group = mailDateGroup(m.date);
    if (group != last)
      out << QVariantMap{
          {"type", "label"}, {"key", QStringLiteral("label:") + group}, {"text", group}};
    last = group;
    out << rowOf(m, checked);
  }
  return out;
}

QString MailPageModel::emptyTitle() const {
  return controller_->query.trimmed().isEmpty() ? QStringLiteral("Nothing here")
                                                : QStringLiteral("No results");
}

QString MailPageModel::emptyText() const {
  const QString q = controller_->query.trimmed();
  return q.isEmpty() ? QStringLiteral("This folder is empty.")
                     : QStringLiteral("No message matches \"") + q + QStringLiteral("\".");
}

// 0 is nothing checked, 1 some, 2 all shown messages. Checked messages that are not among those
// shown count too: with none shown at all, the answer is still 1.
int MailPageModel::checkAllState() const {
  if (controller_->checkedIds.isEmpty()) return 0;
  const auto shown = controller_->shownMessages();
  if (shown.isEmpty()) return 1;
  for (const auto& m : shown)
    if (!controller_->checkedIds.contains(m.id)) return 1;
  return 2;
}

QVariantMap MailPageModel::filterMap() const {
  const MailFilter& f = controller_->filter;
  return {{"unread", f.unread},
          {"withAttachments", f.withAttachments},
          {"starred", f.starred},
          {"any", f.unread || f.withAttachments || f.starred}};
}

// Only a draft without `replyTo` takes over the reader. An answer is written below its
// conversation, so the mode stays "conversation".
QString MailPageModel::readerMode() const {
  if (controller_->draft && !controller_->draft->replyTo) return QStringLiteral("compose");
  if (controller_->openMessage) return QStringLiteral("conversation");
  return QStringLiteral("nothing");
}

// The thread is searched before the open message and the list, so its copy wins when an id occurs
// in several places. The result is a copy, which stays valid while the controller reloads its
// lists.
std::optional<MailMessageEntity> MailPageModel::find(const QString& id) const {
  for (const auto& m : controller_->thread)
    if (m.id == id) return m;
  if (controller_->openMessage && controller_->openMessage->id == id)
    return controller_->openMessage;
  for (const auto& m : controller_->messages)
    if (m.id == id) return m;
  return std::nullopt;
}

// Everything the reader shows of one message, both its folded and its unfolded state; an unknown
// id gives an empty map.
QVariantMap MailPageModel::card(const QString& id) const {
  const auto found = find(id);
  if (!found) return {};
  const MailMessageEntity& m = *found;
  const QString own = ownAddress();
  const bool hasOwn = controller_->mailbox.has_value();
  auto recipient = [&](const MailAddressEntity& a) {
    return hasOwn && a.email.toLower() == own ? QStringLiteral("me") : a.display();
  };
  // Written as in "to me, B, cc C"; an empty recipient list leaves out its part.
  QStringList summary;
  if (!m.to.isEmpty()) summary << QStringLiteral("to ") + joined(m.to, recipient);
  if (!m.cc.isEmpty()) summary << QStringLiteral("cc ") + joined(m.cc, recipient);
  // `fromEmail` is filled only for a sender with a name. `loadingBody` needs both an empty body
  // and a running open, so a mail that is truly empty does not seem to load forever. `original` is
  // the HTML as received, or the plain body.
  QVariantMap out{{"id", m.id},
                  {"from", mailAddressMap(m.from)},
                  {"fromEmail", trimMailText(m.from.name).isEmpty() ? QString() : m.from.email},
                  {"isMine", hasOwn && m.from.email.toLower() == own},
                  {"summary", summary.join(QStringLiteral(", "))},
                  {"detailsFrom", personText(m.from)},
                  {"detailsTo", joined(m.to, personText)},
                  {"detailsCc", joined(m.cc, personText)},
                  {"detailsDate", mailDetailsDate(m.date)},
                  {"date", mailReaderDate(m.date)},
                  {"starred", m.isStarred},
                  {"unread", !m.isRead},
                  {"preview", m.preview()},
                  {"loadingBody", m.body.isEmpty() && controller_->opening},
                  {"isHtml", m.html.has_value()},
                  {"picturesAllowed", picturesSenders().contains(m.from.email.trimmed().toLower())},
                  {"original", m.html.value_or(m.body)},
                  {"attachments", attachmentsOf(m)}};
  if (m.html) {
    // Cleaning comes before splitting, so both the main and the folded part are cut from the
    // cleaned HTML.
    const MailBodyParts parts = mailSplitHtml(mailCleanHtml(*m.html));
    out.insert("main", parts.main);
    out.insert("folded", parts.folded);
    out.insert("hasFold", parts.hasFold);
  } else {
    // Until the body is there the preview stands in for it. The text is split while it is still
    // plain, and each part is then turned into paragraphs.
    const QString text = m.body.isEmpty() ? m.preview() : m.body;
    const MailBodyParts parts = mailSplitPlain(text);
    out.insert("main", mailParagraphs(parts.main));
    out.insert("folded", mailParagraphs(parts.folded));
    out.insert("hasFold", parts.hasFold);
  }
  return out;
}

QVariantMap MailPageModel::row(const QString& id) const {
  const auto found = find(id);
  return found ? rowOf(*found, controller_->checkedIds) : QVariantMap{};
}

QVariantMap MailPageModel::reading() const {
  if (!controller_->openMessage) return {};
  const MailMessageEntity& open = *controller_->openMessage;
  // Before the thread has arrived the open message stands for it, so the list is never empty and
  // `last()` below is allowed.
  const QList<MailMessageEntity> list =
      controller_->thread.isEmpty() ? QList<MailMessageEntity>{open} : controller_->thread;
  QVariantList items;
  for (qsizetype i = 0; i < list.size(); ++i) {
    // As long as nothing is marked as expanded the newest place in the list, its last entry, is
    // open. Once `expandedIds` has an entry only the listed ones are: of three messages with the
    // first one listed, just the first is open.
    const bool expanded = controller_->expandedIds.contains(list[i].id) ||
                          (controller_->expandedIds.isEmpty() && i == list.size() - 1);
    QVariantMap item = card(list[i].id);
    item.insert("expanded", expanded);
    items << item;
  }
  QVariantList tagList;
  for (const QString& id : open.tags)
    if (const auto t = controller_->tagOf(id))
      tagList << QVariantMap{{"name", t->name}, {"color", QColor::fromRgba(t->color)}};
  const MailMessageEntity& last = list.last();
  // True only when the draft answers this conversation; an answer to another one is kept but not
  // shown here.
  const bool answering =
      controller_->draft && controller_->draft->replyTo && controller_->draft->answers(open);
  // `spinner` covers the whole reader and so is limited to a lone message without a body; in a
  // longer thread each card has its own `loadingBody`. `replyAll` needs two recipients over both
  // fields: one in `to` and one in `cc` is enough, a single one is not.
  return {{"id", open.id},
          {"lastId", last.id},
          {"subject", open.subject.isEmpty() ? QStringLiteral("(no subject)") : open.subject},
          {"starred", open.isStarred},
          {"tags", tagList},
          {"messages", items},
          {"many", list.size() > 1},
          {"spinner", controller_->opening && list.size() == 1 && list.first().body.isEmpty()},
          {"replyAll", last.to.size() + last.cc.size() >= 2},
          {"inlineReply", answering}};
}

QString MailPageModel::placeholderLine() const {
  QString line = QStringLiteral("Choose a conversation from the list.");
  // The unread count is added only from 1 upwards, as in " 3 unread in Inbox."
  if (const auto f = controller_->folder(); f && f->unreadEmails >= 1)
    line += QStringLiteral(" %1 unread in %2.").arg(f->unreadEmails).arg(f->name);
  return line;
}

// Like the other actions that start a task, this returns without waiting for it; the outcome
// reaches the page through `changed`.
void MailPageModel::loadMailbox() {
  detachLogged(controller_->loadMailbox(), "mail: load mailbox");
}
void MailPageModel::refresh() { detachLogged(controller_->loadMessages(), "mail: load messages"); }
void MailPageModel::loadMore() { detachLogged(controller_->loadMore(), "mail: load more"); }
void MailPageModel::selectFolder(const QString& id) { controller_->selectFolder(id); }
void MailPageModel::selectTag(const QString& id) { controller_->selectTag(id); }

void MailPageModel::open(const QString& id) {
  if (const auto m = find(id)) detachLogged(controller_->open(*m), "mail: open");
}

void MailPageModel::closeMessage() { controller_->closeMessage(); }

void MailPageModel::toggleExpanded(const QString& id) {
  if (const auto m = find(id)) controller_->toggleExpanded(*m);
}

void MailPageModel::search(const QString& text) { controller_->search(text); }

void MailPageModel::setFilter(bool unread, bool withAttachments, bool starred) {
  controller_->setFilter(MailFilter{unread, withAttachments, starred});
}

void MailPageModel::toggleChecked(const QString& id) {
  if (const auto m = find(id)) controller_->toggleChecked(*m);
}

void MailPageModel::toggleCheckAll() { controller_->toggleCheckAll(); }

void MailPageModel::clearChecked() {
  controller_->checkedIds.clear();
  // The set was changed from outside the controller's methods, so the signal has to be sent here.
  emit controller_->changed();
}

void MailPageModel::toggleStar(const QString& id) {
  if (const auto m = find(id)) detachLogged(controller_->toggleStar(*m), "mail: star");
}

void MailPageModel::toggleRead(const QString& id) {
  if (const auto m = find(id)) detachLogged(controller_->toggleRead(*m), "mail: read");
}

void MailPageModel::markUnreadAndClose(const QString& id) {
  // Unread whatever the copy on screen says: its read flag may be the one from before opening.
  if (const auto m = find(id)) detachLogged(controller_->markRead(*m, false), "mail: unread");
  // `markRead` has taken its own copy of the message, so the reader can close at once without
  // waiting for the answer.
  controller_->closeMessage();
}

void MailPageModel::moveTo(const QString& id, const QString& kind) {
  const auto m = find(id);
  const auto k = kindOf(kind);
  // Both the message and the kind must be known.
  if (m && k) detachLogged(controller_->moveTo(*m, *k), "mail: move");
}

void MailPageModel::move(const QString& id, const QString& folderId) {
  if (const auto m = find(id)) detachLogged(moveAndTell(*m, folderId), "mail: move");
}

// The arguments are taken by value because the caller's references may be gone once the coroutine
// resumes.
QCoro::Task<void> MailPageModel::moveAndTell(MailMessageEntity message, QString folderId) {
  // The page may be closed during the wait: the guarded pointer then becomes null and no signal is
  // sent from a destroyed object.
  QPointer<MailPageModel> self(this);
  // An own share keeps the controller alive until its task is done, even if this model is
  // destroyed or gets another controller meanwhile.
  const std::shared_ptr<MailController> controller = controller_;
  co_await controller->move(message, folderId);
  if (self) emit self->moved(message.id);
}

void MailPageModel::moveCheckedTo(const QString& kind) {
  if (const auto k = kindOf(kind)) detachLogged(controller_->moveCheckedTo(*k), "mail: move");
}

void MailPageModel::readChecked() { detachLogged(controller_->readChecked(), "mail: read"); }
void MailPageModel::markAllRead() { detachLogged(controller_->markAllRead(), "mail: read all"); }

// Offers the inbox and the member's own folders, without the one the message names as its
// preferred folder.
QVariantList MailPageModel::moveTargets(const QString& id) const {
  QVariantList out;
  const auto m = find(id);
  if (!m || !controller_->mailbox) return out;
  for (const auto& f : controller_->mailbox->folders) {
    if (f.kind != MailFolderKind::inbox && f.kind != MailFolderKind::custom) continue;
    if (m->preferredFolderId == f.id) continue;
    out << QVariantMap{{"id", f.id},
                       {"name", f.name},
                       {"icon", f.kind == MailFolderKind::inbox ? "inbox" : "folder"}};
  }
  return out;
}

void MailPageModel::startDrag(const QString& id) {
  const auto m = find(id);
  if (!m) return;
  MailDragData data;
  data.folderId = controller_->folderId;
  // Dragging a checked row takes all checked messages along, in list order; dragging an unchecked
  // row takes that one alone and leaves the check marks as they are. Only loaded messages can be
  // carried.
  if (controller_->checkedIds.contains(id)) {
    for (const auto& each : controller_->messages)
      if (controller_->checkedIds.contains(each.id)) data.messages << each;
  } else {
    data.messages << *m;
  }
  controller_->drag = data;
  emit controller_->changed();
}

// Also needed after a successful drop, as `drop` itself leaves the drag in place.
void MailPageModel::endDrag() {
  controller_->drag.reset();
  controller_->dropAction.reset();
  emit controller_->changed();
}

// Decides for `dragEnter` and `drop` alike, so what is highlighted and what is carried out cannot
// differ. A true result also guarantees that drag and mailbox are present, which both rely on.
bool MailPageModel::accepts(const QString& folderId) const {
  if (!controller_->drag || !controller_->mailbox) return false;
  if (folderId == controller_->drag->folderId) return false;
  for (const auto& f : controller_->mailbox->folders) {
    if (f.id != folderId) continue;
    // Drafts, scheduled and sent mails come about by writing, so nothing can be dropped there.
    // Starred accepts a drag if at least one message still lacks a star; other folders take
    // everything.
    switch (f.kind) {
      case MailFolderKind::drafts:
      case MailFolderKind::scheduled:
      case MailFolderKind::sent:
        return false;
      case MailFolderKind::starred:
        for (const auto& m : controller_->drag->messages)
          if (!m.isStarred) return true;
        return false;
      default:
        return true;
    }
  }
  return false;
}

namespace {
// The starred folder is recognised by its id, since dropping there adds a star and moves nothing.
// An unknown folder gives an empty text.
QString actionText(const MailboxEntity& box, const QString& folderId) {
  if (folderId == QLatin1String("starred")) return QStringLiteral("Star");
  for (const auto& f : box.folders)
    if (f.id == folderId) return QStringLiteral("Move to ") + f.name;
  return {};
}
}  // namespace

bool MailPageModel::dragEnter(const QString& folderId) {
  const bool ok = accepts(folderId);
  if (ok)
    controller_->dropAction = actionText(*controller_->mailbox, folderId);
  else
    controller_->dropAction.reset();
  emit controller_->changed();
  return ok;
}

void MailPageModel::dragLeave(const QString& folderId) {
  if (!controller_->mailbox || !controller_->dropAction) return;
  // The next folder's enter can come before this folder's leave. If the text already says "Move to
  // Archive" when the inbox is left, it belongs to the archive and must stay.
  if (*controller_->dropAction == actionText(*controller_->mailbox, folderId)) {
    controller_->dropAction.reset();
    emit controller_->changed();
  }
}

QString MailPageModel::drop(const QString& folderId) {
  // Checked again at the drop, since the mailbox may have changed since the pointer entered. An
  // empty result means the drop was refused.
  if (!accepts(folderId)) return {};
  // A copy, because `endDrag` clears the drag while the task may still be working on the messages.
  const QList<MailMessageEntity> list = controller_->drag->messages;
  const qsizetype n = list.size();
  // One message reads "Conversation moved to Archive", three read "3 conversations moved to
  // Archive".
  const QString label = n == 1 ? QStringLiteral("Conversation")
                               : QString::number(n) + QStringLiteral(" conversations");
  QString text;
  if (folderId == QLatin1String("starred")) {
    text = label + QStringLiteral(" starred");
    detachLogged(controller_->starMessages(list), "mail: star dropped");
  } else {
    QString name;
    for (const auto& f : controller_->mailbox->folders)
      if (f.id == folderId) name = f.name;
    text = label + QStringLiteral(" moved to ") + name;
    detachLogged(controller_->moveMessages(list, folderId), "mail: move dropped");
  }
  // Shown as soon as the task has been started, not when the server has answered.
  AppRouter::showSnackBar(text);
  return text;
}

void MailPageModel::startCompose() { controller_->startCompose(); }

void MailPageModel::reply(const QString& id, const QString& kind) {
  const auto m = find(id);
  if (!m) return;
  // Any key other than "forward" and "replyAll" counts as a plain reply to the sender.
  const MailReplyKind k = kind == QLatin1String("forward")    ? MailReplyKind::forward
                          : kind == QLatin1String("replyAll") ? MailReplyKind::replyAll
                                                              : MailReplyKind::reply;
  controller_->startCompose(*m, k);
}

void MailPageModel::closeCompose() { controller_->closeCompose(); }
void MailPageModel::discardCompose() { controller_->discardCompose(); }
void MailPageModel::comingSoon() const { AppRouter::showSnackBar(QStringLiteral("coming_soon")); }
void MailPageModel::snack(const QString& text) const { AppRouter::showSnackBar(text); }

#include "moc_mail_page_model.cpp"  // NOLINT(bugprone-suspicious-include): moc output, compiled here
