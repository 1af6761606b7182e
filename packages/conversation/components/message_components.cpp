/*
 * Works out what a conversation's polls, reactions, pinned bar, forwarding list, attachment menu
 * and post editor show. The namespaces hold functions on typed values that keep no changing state;
 * the ChatComponents methods below wrap them for QML, turning QVariants into entities on the way
 * in and results into maps and lists on the way out. The current time and the presence of a camera
 * are read in those methods, so the functions beneath depend on their arguments alone. Input of
 * the wrong type gives an empty result instead of an error.
 */
#include "conversation/components/message_components.h"
#include "conversation/attachments/camera_capture.h"

#include "conversation/components/meeting_cards.h"
#include "conversation/components/post_editor.h"
#include "conversation/extensions/message_display.h"
#include "conversation/router/conversation_app_router.h"
#include "conversation/rows/chat_rows.h"
#include "desktop/app_router.h"
#include "localization/translations.h"

#include <QRegularExpression>
#include <cmath>

namespace PollCard {

int percent(qint64 votes, qint64 totalVotes) {
  // Without this, 0.0 / 0.0 would be NaN, and converting that to int is undefined.
  if (totalVotes == 0) return 0;
  // std::round takes halves away from zero.
  return int(std::round(double(votes) / double(totalVotes) * 100.0));
}

// Gives the full list of votes after a tap, not just the change. With a single choice, tapping 2
// on {1} gives {2}, and tapping 1 again gives {}. With several, tapping 2 on {1} gives {1, 2}, and
// tapping it again goes back to {1}.
QList<qint64> nextChoice(const QList<qint64>& myVotes, qint64 optionId, bool multiple) {
  const bool chosen = myVotes.contains(optionId);
  if (!multiple) return chosen ? QList<qint64>{} : QList<qint64>{optionId};
  QList<qint64> next = myVotes;
  if (chosen)
    next.removeAll(optionId);
  else
    next << optionId;
  return next;
}

std::optional<PollEntity> pollOf(const QVariantMap& metadata) {
  const QVariant value = metadata.value(ChatRowKeys::poll);
  // canConvert alone would also accept a type with a registered converter; comparing the exact
  // type admits only a real PollEntity.
  if (!value.canConvert<PollEntity>() || value.metaType() != QMetaType::fromType<PollEntity>())
    return std::nullopt;
  return value.value<PollEntity>();
}

// Whether the poll is closed is settled once, for `now`, and used for the header, the hint and the
// close button alike. The result does not age by itself: a poll whose time runs out shows as
// closed only when the view is built again.
QVariantMap view(const PollEntity& poll, bool canClose, const QDateTime& now) {
  const bool closed = poll.isClosed(now);
  const qint64 total = poll.totalVotes();
  QVariantList options;
  for (const auto& option : poll.options) {
    // The rounded figure is for the text; "share" below keeps the exact fraction. One vote of
    // eight gives 13% and 0.125. As each option is rounded on its own, three equal options show
    // 33% each and add up to 99.
    const int share = percent(option.votes, total);
    // Only exactly one vote takes the singular text; zero goes with the plural.
    const QString votes = option.votes == 1
                              ? tr(QStringLiteral("poll_votes_one"))
                              : tr(QStringLiteral("poll_votes"), {QString::number(option.votes)});
    // For an anonymous poll the tooltip is left empty, so the voters' names are not handed to QML
    // even when the entity holds them.
    options << QVariantMap{
        {QStringLiteral("id"), option.id},
        {QStringLiteral("text"), option.text},
        {QStringLiteral("share"), total == 0 ? 0.0 : double(option.votes) / double(total)},
        {QStringLiteral("countText"),
         votes + QStringLiteral(" · ") + QString::number(share) + QLatin1Char('%')},
        {QStringLiteral("chosen"), poll.myVotes.contains(option.id)},
        {QStringLiteral("tooltip"),
         poll.anonymous ? QString() : option.voterNames.join(QStringLiteral(", "))}};
  }
  // Closed comes before anonymous in the header: an anonymous poll that has ended is titled as
  // closed.
  return {
      {QStringLiteral("headerKey"),
       closed ? QStringLiteral("poll_closed")
              : (poll.anonymous ? QStringLiteral("poll_anonymous") : QStringLiteral("poll"))},
      {QStringLiteral("question"), poll.question},
      {QStringLiteral("showHint"), poll.multiple && !closed},
      {QStringLiteral("multiple"), poll.multiple},
      {QStringLiteral("closed"), closed},
      {QStringLiteral("options"), options},
      {QStringLiteral("votersText"),
       poll.totalVoters == 1
           ? tr(QStringLiteral("poll_voted_one"))
           : tr(QStringLiteral("poll_voted"), {QString::number(poll.totalVoters)})},
      {QStringLiteral("showClose"), canClose && !closed},
  };
}

}  // namespace PollCard

namespace PollForm {

// Trims each field and drops the blank ones, keeping the order. Equal texts both stay: {" Yes ",
// "", "Yes"} gives {"Yes", "Yes"}.
QStringList filledOptions(const QStringList& fields) {
  QStringList out;
  for (const QString& field : fields) {
    const QString text = field.trimmed();
    if (!text.isEmpty()) out << text;
  }
  return out;
}

bool canPublish(const QString& question, const QStringList& fields, bool publishing) {
  // The minimum applies to filled fields, so empty rows in the form do not count. `publishing`
  // blocks a second submission while the first is under way.
  return !publishing && !question.trimmed().isEmpty() && filledOptions(fields).size() >= minOptions;
}

const QStringList& closeAfterNames() {
  // Matched by position with the seconds in closeAfterSeconds; a new name needs its delay at the
  // same index there.
  static const QStringList names{QStringLiteral("hour"), QStringLiteral("day"),
                                 QStringLiteral("threeDays"), QStringLiteral("week")};
  return names;
}

std::optional<qint64> closeAfterSeconds(const QString& name) {
  static const QList<qint64> seconds{3600, 24 * 3600, 72 * 3600, 7 * 24 * 3600};
  // "threeDays" is at index 2 and gives 72 * 3600 = 259200 seconds. An unknown name gives none
  // rather than a default delay.
  const auto at = closeAfterNames().indexOf(name);
  if (at < 0) return std::nullopt;
  return seconds[at];
}

}  // namespace PollForm

namespace ReactionPicker {

const QStringList& toolbarEmoji() {
  // The order matters: tooltipKey finds its texts by position in this list.
  static const QStringList emoji{QStringLiteral("👍"), QStringLiteral("❤️"), QStringLiteral("😂"),
                                 QStringLiteral("😮")};
  return emoji;
}

const QStringList& menuEmoji() {
  // Built from the toolbar's list, so a change there reaches the menu too, and the toolbar's emoji
  // come first.
  static const QStringList emoji =
      toolbarEmoji() + QStringList{QStringLiteral("😢"), QStringLiteral("🙏")};
  return emoji;
}

QString tooltipKey(const QString& emoji) {
  static const QStringList keys{QStringLiteral("reaction_like"), QStringLiteral("reaction_love"),
                                QStringLiteral("reaction_laugh"), QStringLiteral("reaction_wow")};
  // Compares the whole string, so an emoji written with a different variation selector is not
  // found. The two emoji that only the menu has get an empty key as well.
  const auto at = toolbarEmoji().indexOf(emoji);
  return at < 0 ? QString() : keys[at];
}

// The prefix marks a reaction among the other values a menu can return; emojiOf takes it off
// again, so the two must change together.
QString valueFor(const QString& emoji) { return QStringLiteral("react:") + emoji; }

std::optional<QString> emojiOf(const std::optional<QString>& value) {
  if (!value || !value->startsWith(QLatin1String("react:"))) return std::nullopt;
  // Six is the length of "react:". The prefix alone gives an empty text, not none.
  return value->mid(6);
}

const QStringList& emojiGrid() {
  // The adjacent literals join into one string, so the space at the end of each line keeps its
  // last emoji apart from the next line's first. Splitting at spaces, not by character, keeps
  // emoji made of several code units whole.
  static const QStringList grid = QStringLiteral(
                                      "😀 😃 😄 😁 😆 😅 😂 🤣 "
                                      "🙂 😉 😊 😇 🥰 😍 🤩 😘 "
                                      "😋 😛 😜 🤪 🤗 🤭 🤔 🤨 "
                                      "😐 😑 😶 🙄 😏 😬 😌 😔 "
                                      "😴 😷 🤒 🤯 🥳 😎 🤓 🧐 "
                                      "😕 😟 🙁 😮 😲 😳 🥺 😢 "
                                      "😭 😱 😤 😡 🤬 👍 👎 👌 "
                                      "✌️ 🤞 🤝 👏 🙌 🙏 💪 👋 "
                                      "👀 🫶 ❤️ 🧡 💛 💚 💙 💜 "
                                      "🖤 💔 💯 ✨ 🔥 ⭐ 🎉 🎊 "
                                      "🎁 🎂 🏆 🚀 💡 📌 📅 ✅ "
                                      "❌ ⚠️ ❓ ☕ 🍕 🍂 🌞 🌧️")
                                      .split(QLatin1Char(' '), Qt::SkipEmptyParts);
  return grid;
}

}  // namespace ReactionPicker

namespace ReactionsList {

// Finds the reaction to show as selected. When the emoji is no longer in the list, the first one
// is taken; -1 is kept for an empty list, and reactionPeople answers that index with nobody.
int chosenIndex(const QList<MessageReactionEntity>& reactions, const QString& emoji) {
  if (reactions.isEmpty()) return -1;
  for (int i = 0; i < reactions.size(); ++i)
    if (reactions[i].emoji == emoji) return i;
  return 0;
}

// Collects the member and the others separately so that the member comes first, while the others
// keep the order of reaction.users.
QList<Person> people(const MessageReactionEntity& reaction, const QString& mySsoId) {
  QList<Person> mine;
  QList<Person> others;
  for (const auto& [id, name] : reaction.users) {
    // Without the check for an empty id, a user whose id is empty would be taken for the member
    // when nobody is signed in.
    const bool me = !mySsoId.isEmpty() && id == mySsoId;
    // The label and the avatar text differ for the member: the label says "you", while the avatar
    // keeps the real name if there is one. Somebody else without a name gets "?" for both.
    const QString label =
        me ? tr(QStringLiteral("you_key")) : (name.isEmpty() ? QStringLiteral("?") : name);
    (me ? mine : others) << Person{id, label, name.isEmpty() ? label : name};
  }
  return mine + others;
}

}  // namespace ReactionsList

namespace PinnedBar {

// Draws at most four marks, and at least one. Up to four pins, the index is the mark; beyond that
// it is scaled down: with 10 pins, index 2 gives floor(0.8) = 0, index 5 gives 2 and index 9 gives
// floor(3.6) = 3. For more than four pins, an index from 0 to pins - 1 therefore stays within the
// four marks.
Marks marks(int pins, int index) {
  const int count = std::clamp(pins, 1, 4);
  const int highlighted = pins <= 4 ? index : int(std::floor(double(index) * 4.0 / double(pins)));
  return {count, highlighted};
}

QString preview(const MessageEntity& message, const std::optional<QString>& myId) {
  static const QRegularExpression blanks(QStringLiteral("\\s+"));
  // The subject goes first; one made of spaces alone counts as missing, and the message's preview
  // text is used.
  QString text = message.subject.value_or(QString()).trimmed();
  if (text.isEmpty()) text = MessageDisplay::previewText(message, myId);
  // Line breaks and runs of spaces become a single space, so a text of several lines fits on one.
  return text.replace(blanks, QStringLiteral(" ")).trimmed();
}

}  // namespace PinnedBar

namespace ForwardPick {

// Returns positions, not titles, so that the caller can pick the matching items from its own list,
// even when two titles are equal. A blank query matches everything; otherwise case is ignored.
QList<int> visible(const QStringList& titles, const QString& query) {
  const QString q = query.trimmed().toLower();
  QList<int> out;
  for (int i = 0; i < titles.size(); ++i)
    if (q.isEmpty() || titles[i].toLower().contains(q)) out << i;
  return out;
}

// Returns a new list and leaves the given one alone. A newly chosen id goes to the end, so the
// list keeps the order of choosing.
QStringList toggled(const QStringList& chosen, const QString& id) {
  QStringList next = chosen;
  if (next.contains(id))
    next.removeAll(id);
  else
    next << id;
  return next;
}

}  // namespace ForwardPick

// Writes the form that reactionsFrom reads back. The keys must stay the same in both, as a renamed
// one would silently read as an empty or zero value.
QVariantList reactionsValue(const QList<MessageReactionEntity>& reactions) {
  QVariantList out;
  for (const auto& reaction : reactions) {
    QVariantList users;
    for (const auto& [id, name] : reaction.users)
      users << QVariantMap{{QStringLiteral("id"), id}, {QStringLiteral("name"), name}};
    out << QVariantMap{{QStringLiteral("emoji"), reaction.emoji},
                       {QStringLiteral("count"), reaction.count},
                       {QStringLiteral("me"), reaction.me},
                       {QStringLiteral("users"), users}};
  }
  return out;
}

QList<MessageReactionEntity> reactionsFrom(const QVariantList& value) {
  QList<MessageReactionEntity> out;
  for (const QVariant& item : value) {
    const QVariantMap map = item.toMap();
    MessageReactionEntity reaction;
    // A missing key does not fail: the emoji becomes empty, the count 0 and `me` false.
    reaction.emoji = map.value(QStringLiteral("emoji")).toString();
    reaction.count = map.value(QStringLiteral("count")).toLongLong();
    reaction.me = map.value(QStringLiteral("me")).toBool();
    for (const QVariant& user : map.value(QStringLiteral("users")).toList()) {
      const QVariantMap u = user.toMap();
      reaction.users.insert(u.value(QStringLiteral("id")).toString(),
                            u.value(QStringLiteral("name")).toString());
    }
    out << reaction;
  }
  return out;
}

QVariantMap ChatComponents::pollView(const QVariant& poll, bool canClose) const {
  // Wrapped in a map under the poll key so that pollOf's type check also covers a value coming
  // straight from QML.
  const auto entity = PollCard::pollOf({{ChatRowKeys::poll, poll}});
  if (!entity) return {};
  return PollCard::view(*entity, canClose, QDateTime::currentDateTime());
}

QVariantList ChatComponents::nextChoice(const QVariant& poll, qint64 optionId) const {
  const auto entity = PollCard::pollOf({{ChatRowKeys::poll, poll}});
  QVariantList out;
  // An empty list therefore comes back for something that is not a poll, as well as for a vote
  // taken back.
  if (!entity) return out;
  for (qint64 id : PollCard::nextChoice(entity->myVotes, optionId, entity->multiple)) out << id;
  return out;
}

QVariantMap ChatComponents::pollInput(const QString& question, const QStringList& fields,
                                      bool anonymous, bool multiple, bool closeAutomatically,
                                      const QString& closeAfter) const {
  // Cleans the texts but does not judge them: whether the poll may be published is for
  // PollForm::canPublish. "closesAt" is present only when automatic closing is on and the delay's
  // name is known.
  QVariantMap input{{QStringLiteral("question"), question.trimmed()},
                    {QStringLiteral("options"), PollForm::filledOptions(fields)},
                    {QStringLiteral("anonymous"), anonymous},
                    {QStringLiteral("multiple"), multiple}};
  // Taken at the moment of publishing, not when the delay was picked.
  if (const auto seconds = PollForm::closeAfterSeconds(closeAfter); closeAutomatically && seconds)
    input.insert(QStringLiteral("closesAt"), QDateTime::currentDateTime().addSecs(*seconds));
  return input;
}

QVariantMap ChatComponents::pinnedMarks(int pins, int index) const {
  const PinnedBar::Marks m = PinnedBar::marks(pins, index);
  return {{QStringLiteral("count"), m.count}, {QStringLiteral("highlighted"), m.highlighted}};
}

QVariantList ChatComponents::visibleConversations(const QVariantList& conversations,
                                                  const QString& query) const {
  QStringList titles;
  // A conversation without a title adds an empty one instead of being skipped, because the
  // positions found by the search are used on `conversations` below.
  for (const QVariant& c : conversations)
    titles << c.toMap().value(QStringLiteral("title")).toString();
  QVariantList out;
  for (int i : ForwardPick::visible(titles, query)) out << conversations[i];
  return out;
}

QVariantList ChatComponents::attachmentOptions(bool withCamera) const {
  const auto option = [](const char* value, const char* icon, const char* title,
                         const char* description) {
    // The title and description are passed on as keys, without being translated here.
    return QVariantMap{{QStringLiteral("value"), QString::fromLatin1(value)},
                       {QStringLiteral("icon"), QString::fromLatin1(icon)},
                       {QStringLiteral("title"), QString::fromLatin1(title)},
                       {QStringLiteral("description"), QString::fromLatin1(description)}};
  };
  QVariantList out{
      option("media", "attachMedia", "send_media", "send_media_description"),
      option("document", "attachDocument", "send_document", "send_document_description")};
  if (withCamera) {
    // Always offered; on a computer without a camera the row says so instead of opening nothing.
    const bool camera = CameraCapture::current().hasCamera();
    QVariantMap row = option("camera", "attachCamera", "open_camera",
                             camera ? "open_camera_description" : "no_camera");
    // Only the camera row carries "enabled"; the other rows have no such key.
    row.insert(QStringLiteral("enabled"), camera);
    out << row;
  }
  out << option("poll", "checklist", "create_poll", "create_poll_description");
  return out;
}

int ChatComponents::chosenReaction(const QVariantList& reactions, const QString& emoji) const {
  return ReactionsList::chosenIndex(reactionsFrom(reactions), emoji);
}

QVariantList ChatComponents::reactionPeople(const QVariantList& reactions, int index,
                                            const QString& mySsoId) const {
  const auto list = reactionsFrom(reactions);
  QVariantList out;
  // Also catches the -1 that chosenReaction gives for an empty list, and an index left over from a
  // longer one.
  if (index < 0 || index >= list.size()) return out;
  for (const auto& person : ReactionsList::people(list[index], mySsoId))
    out << QVariantMap{{QStringLiteral("id"), person.id},
                       {QStringLiteral("label"), person.label},
                       {QStringLiteral("avatar"), person.avatar}};
  return out;
}

QStringList ChatComponents::postMarkers() const { return PostEditor::toolbarMarkers(); }

namespace {
QVariantMap editView(const PostEditor::Edit& edit) {
  // The selection is returned with the text, so the field can put the cursor back after its
  // content has been replaced.
  return {{QStringLiteral("text"), edit.text},
          {QStringLiteral("start"), edit.selection.start},
          {QStringLiteral("end"), edit.selection.end}};
}
}  // namespace

QVariantMap ChatComponents::postFormats(const QString& text, int base, int extent) const {
  QVariantMap out;
  const auto selection = PostEditor::selectionOf(base, extent, text.size());
  // Only the markers returned as active get a key, with their range as [start, end]; a marker
  // missing from the map is off.
  for (const auto& [marker, range] : PostEditor::activeFormats(text, selection))
    out.insert(marker, QVariantList{range.start, range.end});
  return out;
}

QVariantMap ChatComponents::toggledFormat(const QString& text, int base, int extent,
                                          const QString& marker) const {
  // The field's raw base and extent first become a selection for a text of this length, as in
  // postFormats, so the button's state and its effect rest on the same range.
  const auto selection = PostEditor::selectionOf(base, extent, text.size());
  return editView(PostEditor::toggleFormat(text, selection, marker));
}

QVariantMap ChatComponents::withInserted(const QString& text, int base, int extent,
                                         const QString& inserted) const {
  const auto selection = PostEditor::selectionOf(base, extent, text.size());
  return editView(PostEditor::insert(text, selection, inserted));
}

bool ChatComponents::canPost(const QString& body, const QString& subject, int pictures,
                             int documents) const {
  return PostEditor::canPost(body, subject, pictures, documents);
}

void registerMessageComponentPages() {
  ConversationAppRouter::registerPages(
      {ConversationAppRouter::createPollSheet, ConversationAppRouter::forwardMessageSheet,
       ConversationAppRouter::attachmentSheet, ConversationAppRouter::reactionsSheet,
       ConversationAppRouter::messageReadersSheet, ConversationAppRouter::newPostSheet});
}

QVariantMap ChatComponents::notesView(const QVariant& notes) const {
  // The same exact type check as for polls: anything else gives an empty map, not a card drawn
  // from default-built notes.
  if (notes.metaType() != QMetaType::fromType<MeetingNotesEntity>()) return {};
  return MeetingNotesCard::view(notes.value<MeetingNotesEntity>());
}

#include "moc_message_components.cpp"  // NOLINT(bugprone-suspicious-include): moc output, compiled here
