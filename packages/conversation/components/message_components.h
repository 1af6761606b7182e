#pragma once
// The rules behind the conversation's message components: the poll card (shares, the member's next
// choice) and the create-poll form, the reaction values and the emoji tables of the hover toolbar
// and pickers, the reactions sheet's people, the pinned bar's marks and preview, and the forward
// sheet's search and pick order. The QML components read them through `ChatComponents`.
#include "conversation_domain/entities/chat_entities.h"

#include <QDateTime>
#include <QObject>
#include <QQmlEngine>
#include <QStringList>
#include <QVariant>
#include <optional>

namespace PollCard {
// A share of all votes cast as a whole percentage, halves away from zero; 0 without votes.
int percent(qint64 votes, qint64 totalVotes);
// The member's whole choice after a tap on `optionId`: several answers add or drop it (the others
// keep their order); one answer takes it alone, or withdraws the vote when it was the choice.
QList<qint64> nextChoice(const QList<qint64>& myVotes, qint64 optionId, bool multiple);
// The poll a list row carries under "poll"; none when the entry is missing or holds another value.
std::optional<PollEntity> pollOf(const QVariantMap& metadata);
// What the card draws: header key, question, hint, option rows, the voters line and the close
// button, worked out at `now`.
QVariantMap view(const PollEntity& poll, bool canClose, const QDateTime& now);
}  // namespace PollCard

namespace PollForm {
inline constexpr int maxOptions = 10;
inline constexpr int minOptions = 2;
inline constexpr int maxOptionLength = 100;
inline constexpr int maxQuestionLength = 300;
// The option texts trimmed, empty ones left out, in the fields' order.
QStringList filledOptions(const QStringList& fields);
bool canPublish(const QString& question, const QStringList& fields, bool publishing);
// The closing delays offered, in order: "hour", "day", "threeDays", "week".
const QStringList& closeAfterNames();
// The delay's length in seconds; none for an unknown name.
std::optional<qint64> closeAfterSeconds(const QString& name);
}  // namespace PollForm

namespace ReactionPicker {
// The reactions of the hover toolbar (four) and of the narrow menu's row (six), in order.
const QStringList& toolbarEmoji();
const QStringList& menuEmoji();
// The toolbar tooltip key of a reaction; empty for those the toolbar does not offer.
QString tooltipKey(const QString& emoji);
// The menu value of a reaction: "react:" and the emoji.
QString valueFor(const QString& emoji);
// The emoji of a menu value: the text after "react:"; none for other values and for none.
std::optional<QString> emojiOf(const std::optional<QString>& value);
// The 96 emoji of the picker grid, eight to a row.
const QStringList& emojiGrid();
}  // namespace ReactionPicker

namespace ReactionsList {
// The index of the reaction whose emoji is `emoji`, else 0; -1 without reactions.
int chosenIndex(const QList<MessageReactionEntity>& reactions, const QString& emoji);
struct Person {
  QString id;
  QString label;   // "you_key" translated for the member, the name, or "?"
  QString avatar;  // the name, or the label without one
  bool operator==(const Person&) const = default;
};
// The people of one reaction: the member first, then the others in the order they reacted.
QList<Person> people(const MessageReactionEntity& reaction, const QString& mySsoId);
}  // namespace ReactionsList

namespace PinnedBar {
struct Marks {
  int count = 0;        // one to four
  int highlighted = 0;  // from 0
  bool operator==(const Marks&) const = default;
};
Marks marks(int pins, int index);
// The subject when it has text, else the preview; white space runs become one blank.
QString preview(const MessageEntity& message, const std::optional<QString>& myId);
}  // namespace PinnedBar

namespace ForwardPick {
// Indexes of the titles holding the query (trimmed, any letter case); all of them for an empty one.
QList<int> visible(const QStringList& titles, const QString& query);
// The pick order after a tap on `id`: dropped when chosen, else added at the end.
QStringList toggled(const QStringList& chosen, const QString& id);
}  // namespace ForwardPick

// The rules above for the QML components.
class ChatComponents : public QObject {
  Q_OBJECT
  QML_ELEMENT
  QML_SINGLETON
  Q_PROPERTY(QStringList toolbarEmoji READ toolbarEmoji CONSTANT)
  Q_PROPERTY(QStringList menuEmoji READ menuEmoji CONSTANT)
  Q_PROPERTY(QStringList emojiGrid READ emojiGrid CONSTANT)
  Q_PROPERTY(QStringList closeAfterNames READ closeAfterNames CONSTANT)
  // The post editor's format markers in the toolbar's order.
  Q_PROPERTY(QStringList postMarkers READ postMarkers CONSTANT)

public:
  using QObject::QObject;
  QStringList toolbarEmoji() const { return ReactionPicker::toolbarEmoji(); }
  QStringList menuEmoji() const { return ReactionPicker::menuEmoji(); }
  QStringList emojiGrid() const { return ReactionPicker::emojiGrid(); }
  QStringList closeAfterNames() const { return PollForm::closeAfterNames(); }
  QStringList postMarkers() const;

  // The card's drawing of a row's "poll" value; an empty map when it holds no poll.
  Q_INVOKABLE QVariantMap pollView(const QVariant& poll, bool canClose) const;
  // The choice handed over after a tap (numbers).
  Q_INVOKABLE QVariantList nextChoice(const QVariant& poll, qint64 optionId) const;
  Q_INVOKABLE bool canPublish(const QString& question, const QStringList& fields,
                              bool publishing) const {
    return PollForm::canPublish(question, fields, publishing);
  }
  // The finished poll: {question, options, anonymous, multiple, closesAt (when closing)}.
  Q_INVOKABLE QVariantMap pollInput(const QString& question, const QStringList& fields,
                                    bool anonymous, bool multiple, bool closeAutomatically,
                                    const QString& closeAfter) const;
  Q_INVOKABLE QString tooltipKey(const QString& emoji) const {
    return ReactionPicker::tooltipKey(emoji);
  }
  Q_INVOKABLE QString reactionValue(const QString& emoji) const {
    return ReactionPicker::valueFor(emoji);
  }
  // {count, highlighted}
  Q_INVOKABLE QVariantMap pinnedMarks(int pins, int index) const;
  Q_INVOKABLE QVariantList visibleConversations(const QVariantList& conversations,
                                                const QString& query) const;
  Q_INVOKABLE QStringList toggled(const QStringList& chosen, const QString& id) const {
    return ForwardPick::toggled(chosen, id);
  }
  // The meeting notes card's drawing of a row's "meeting_notes" value; empty without notes.
  Q_INVOKABLE QVariantMap notesView(const QVariant& notes) const;
  // The reactions sheet: the index of the chosen chip, and its people as {id, label, avatar}.
  // The kinds of attachment in order, {value, icon, title, description}: media, document, camera
  // (the sheet only) and poll.
  Q_INVOKABLE QVariantList attachmentOptions(bool withCamera) const;
  // The post editor. `base` and `extent` are the body's selection, -1 when it never had a caret.
  // The formats holding it: {marker: [start, end]}.
  Q_INVOKABLE QVariantMap postFormats(const QString& text, int base, int extent) const;
  // The body after a format button, {text, start, end}.
  Q_INVOKABLE QVariantMap toggledFormat(const QString& text, int base, int extent,
                                        const QString& marker) const;
  // The body with `inserted` over the selection, {text, start, end}.
  Q_INVOKABLE QVariantMap withInserted(const QString& text, int base, int extent,
                                       const QString& inserted) const;
  Q_INVOKABLE bool canPost(const QString& body, const QString& subject, int pictures,
                           int documents) const;
  Q_INVOKABLE int chosenReaction(const QVariantList& reactions, const QString& emoji) const;
  Q_INVOKABLE QVariantList reactionPeople(const QVariantList& reactions, int index,
                                          const QString& mySsoId) const;
};

// The reactions as the sheet gets them: {emoji, count, me, users: [{id, name}]}.
QVariantList reactionsValue(const QList<MessageReactionEntity>& reactions);
QList<MessageReactionEntity> reactionsFrom(const QVariantList& value);

// Registers the sheets of the message components with the app router.
void registerMessageComponentPages();
