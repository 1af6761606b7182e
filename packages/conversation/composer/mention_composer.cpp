/*
 * Offers names while an "@" token is being typed, and translates between the names shown in the
 * text and the tokens of a message. setMembers() prepares the sorted candidates_, onChanged()
 * finds the token before the caret and fills suggestions_, and pick() writes the name and records
 * it in chosen_. encode() turns only recorded names into tokens, and load() goes the other way,
 * recording the names it writes so that a later encode() restores them. tokenStart_ links
 * onChanged() to pick() and is set only while the caret stands in such a token.
 */
#include "conversation/composer/mention_composer.h"

#include "localization/translations.h"

#include <QRegularExpression>
#include <algorithm>
#include <numeric>

namespace {

// The entry for everyone counts towards this limit.
constexpr int kMaxSuggestions = 5;

// An "@" at the start or after white space, then the name typed so far, up to the caret.
const QRegularExpression& queryPattern() {
  // The query cannot hold white space, so the list closes once a blank follows the name, even in
  // the middle of a full name.
  static const QRegularExpression pattern(QStringLiteral("(?:^|\\s)@([^\\s@]*)$"));
  return pattern;
}

// Expects both arguments in lower case. "lee" finds "ann lee", and an empty query matches any name
// with a word in it, so a bare "@" already offers members.
bool anyWordStartsWith(const QString& lowerName, const QString& query) {
  static const QRegularExpression spaces(QStringLiteral("\\s+"));
  const QStringList words = lowerName.split(spaces, Qt::SkipEmptyParts);
  return std::any_of(words.begin(), words.end(),
                     [&](const QString& word) { return word.startsWith(query); });
}

// "@Ann" inside "@Annabel" is not a mention of Ann: a name ends where no letter, digit or
// underscore follows.
bool endsAWord(const QString& text, qsizetype end) {
  if (end >= text.size()) return true;
  const QChar next = text[end];
  // A combining mark belongs to the letter before it, so a name followed by one is a different
  // name.
  return !(next.isLetterOrNumber() || next == u'_' || next.isMark());
}

}  // namespace

MentionComposer::MentionComposer(QObject* parent) : QObject(parent) {}

QString MentionComposer::allName() { return ::tr(QStringLiteral("all_key")); }

// Can return an empty string when the member has no email either. Trimming the joined names also
// removes the blank left by a missing first or last name.
QString MentionComposer::shownName(const ConversationMemberEntity& member) {
  QString display = member.displayName.trimmed();
  if (!display.isEmpty()) return display;
  QString full = (member.firstName + u' ' + member.lastName).trimmed();
  if (!full.isEmpty()) return full;
  return member.email;
}

// Never empty for a member with an ssoId, which setMembers() relies on for its candidates.
QString MentionComposer::nameOf(const ConversationMemberEntity& member) {
  QString shown = shownName(member);
  return shown.isEmpty() ? member.ssoId : shown;
}

void MentionComposer::setMembers(const QList<ConversationMemberEntity>& members, bool allowAll,
                                 const QString& myId) {
  // Sorted as (lower-cased name, position) pairs: equal names keep the members' order.
  std::vector<std::pair<QString, qsizetype>> order;
  for (qsizetype i = 0; i < members.size(); ++i) {
    const auto& member = members[i];
    // Without an id no token could be written for the member.
    if (member.ssoId.isEmpty() || member.ssoId == myId) continue;
    order.emplace_back(nameOf(member).toLower(), i);
  }
  std::sort(order.begin(), order.end());
  QList<MentionSuggestion> list;
  for (const auto& [lower, i] : order)
    list << MentionSuggestion{members[i].ssoId, nameOf(members[i])};
  // Suggestions already on show stay as they are until the next onChanged().
  candidates_ = std::move(list);
  allowAll_ = allowAll;
}

void MentionComposer::onChanged(const ComposerValue& value) {
  const int caret = value.selectionBase;
  if (caret < 0 || caret > value.text.size()) return close();
  const auto match = queryPattern().match(QStringView(value.text).left(caret));
  if (!match.hasMatch() || (candidates_.isEmpty() && !allowAll_)) return close();
  const QString query = match.captured(1).toLower();
  // Position of the "@": for "hi @An" with the caret at 6 this is 6 - 2 - 1 = 3. The start of the
  // match would not do, as it can be the white space before the "@".
  tokenStart_ = caret - int(match.capturedLength(1)) - 1;
  QList<MentionSuggestion> list;
  // Matched by the start of the whole name, not word by word as members are, and placed first; the
  // missing id marks it as everyone.
  if (allowAll_ && allName().toLower().startsWith(query))
    list << MentionSuggestion{std::nullopt, allName()};
  for (const auto& candidate : candidates_) {
    if (list.size() >= kMaxSuggestions) break;
    if (anyWordStartsWith(candidate.name.toLower(), query)) list << candidate;
  }
  setSuggestions(list.mid(0, kMaxSuggestions));
}

std::optional<ComposerValue> MentionComposer::pick(const MentionSuggestion& suggestion,
                                                   const ComposerValue& current) {
  std::optional<ComposerValue> next;
  const int caret = current.selectionBase;
  // The caret may have moved since the token was found; if it now stands before the "@" or outside
  // the text, nothing is inserted and the list just closes.
  if (tokenStart_ && caret >= *tokenStart_ && caret <= current.text.size()) {
    const QString inserted = u'@' + suggestion.name + u' ';
    QString text = current.text;
    text.replace(*tokenStart_, caret - *tokenStart_, inserted);
    // Picking "Ann Lee" in "hi @An" replaces 3 to 6 with nine characters, the closing blank
    // included, so the caret lands at 12. That blank also keeps the pattern from matching again.
    const int at = *tokenStart_ + int(inserted.size());
    next = ComposerTextController::keepLinksWhole(current, ComposerValue{text, at, at});
    choose(suggestion.name, suggestion.ssoId);
  }
  close();
  return next;
}

void MentionComposer::pick(int index, ComposerTextController* composer) {
  if (!composer || index < 0 || index >= suggestions_.size()) return close();
  // Copied because the other pick() ends in close(), which empties suggestions_.
  const MentionSuggestion suggestion = suggestions_[index];
  if (const auto next = pick(suggestion, composer->value())) composer->setValue(*next);
}

void MentionComposer::close() {
  tokenStart_.reset();
  if (!suggestions_.isEmpty()) setSuggestions({});
}

// After this, names still in the text are plain words to encode().
void MentionComposer::reset() {
  chosen_.clear();
  close();
}

// Keeps one entry per name, since the text holds nothing but the name to look it up by; a later
// choice replaces the id.
void MentionComposer::choose(const QString& name, const std::optional<QString>& ssoId) {
  for (auto& entry : chosen_)
    if (entry.first == name) {
      entry.second = ssoId;
      return;
    }
  chosen_.emplace_back(name, ssoId);
}

MentionEncoding MentionComposer::encode(const QString& text) const {
  // Longest first, so that "@Ann Lee" is taken before "@Ann" could cut it.
  std::vector<qsizetype> order(chosen_.size());
  std::iota(order.begin(), order.end(), 0);
  // Sorts indexes because chosen_ must stay unchanged here; equal lengths fall back to the order
  // of choice.
  std::sort(order.begin(), order.end(), [this](qsizetype a, qsizetype b) {
    const qsizetype la = chosen_[a].first.size(), lb = chosen_[b].first.size();
    return la != lb ? la > lb : a < b;
  });
  MentionEncoding out;
  out.text = text;
  for (const qsizetype i : order) {
    const auto& [name, ssoId] = chosen_[i];
    const QString written = u'@' + name;
    const QString token = ssoId ? QStringLiteral("<@%1>").arg(*ssoId) : QStringLiteral("<!all>");
    bool found = false;
    qsizetype from = 0;
    // With "Ann Lee" chosen as u1 and "Ann" as u2, "@Ann Lee, @Ann" first becomes "<@u1>, @Ann",
    // then "<@u1>, <@u2>". The search resumes behind each token, so written tokens are not
    // searched again for the same name.
    while ((from = out.text.indexOf(written, from)) >= 0) {
      const qsizetype end = from + written.size();
      if (!endsAWord(out.text, end)) {
        from = end;
        continue;
      }
      out.text.replace(from, written.size(), token);
      from += token.size();
      found = true;
    }
    // A name picked and later deleted from the text is not reported as mentioned.
    if (!found) continue;
    if (ssoId)
      out.mentionedUsers.insert(*ssoId, name);
    else
      out.mentionsAll = true;
  }
  return out;
}

QString MentionComposer::load(const MessageEntity& message) {
  reset();
  QString text = message.text;
  static const QRegularExpression all(QStringLiteral("<!all>"),
                                      QRegularExpression::CaseInsensitiveOption);
  if (text.contains(all)) {
    text.replace(all, u'@' + allName());
    choose(allName(), std::nullopt);
  }
  static const QRegularExpression member(QStringLiteral("<@([^>\\s]+)>"));
  QString out;
  qsizetype last = 0;
  for (auto it = member.globalMatch(text); it.hasNext();) {
    const auto match = it.next();
    const QString* name = message.mentionedUsers.find(match.captured(1));
    // An id without a known name keeps its raw token: `last` does not move, so the token is copied
    // along with the text that follows.
    if (!name) continue;
    out += QStringView(text).mid(last, match.capturedStart() - last);
    out += u'@' + *name;
    last = match.capturedEnd();
    choose(*name, match.captured(1));
  }
  out += QStringView(text).mid(last);
  return out;
}

void MentionComposer::setSuggestions(QList<MentionSuggestion> list) {
  // Typing that leaves the same suggestions does not make the view rebuild its list.
  if (list == suggestions_) return;
  suggestions_ = std::move(list);
  emit suggestionsChanged();
}

QVariantList MentionComposer::suggestionsForView() const {
  QVariantList out;
  for (const auto& s : suggestions_) {
    QVariantMap entry{{QStringLiteral("name"), s.name}};
    // The entry for everyone goes out without an "ssoId" key.
    if (s.ssoId) entry.insert(QStringLiteral("ssoId"), *s.ssoId);
    out << entry;
  }
  return out;
}

void MentionComposer::follow(ComposerTextController* composer) {
  if (!composer) return;
  const ComposerValue value = composer->value();
  onChanged(value);
  // Emptying the field forgets the choices, so encode() has to run before the text is cleared.
  if (value.text.isEmpty()) reset();
}

#include "moc_mention_composer.cpp"  // NOLINT(bugprone-suspicious-include): moc output, compiled here
