#pragma once
// Mentions in the composer: while the member types "@" and part of a name, the conversation's
// members whose name has a word starting with it are offered (at most five, everyone first when
// allowed). A picked name is written into the text as "@Name " and remembered, so that sending
// can turn it into the member's token "<@sso>" ("<!all>" for everyone) and the service learns
// whom the message mentions. Loading a stored message for editing turns the tokens back into names.
#include "chat_kit/composer/composer_text_controller.h"
#include "conversation_domain/entities/chat_entities.h"

#include <QtQml/qqmlregistration.h>
#include <QObject>
#include <QVariantList>
#include <optional>
#include <utility>
#include <vector>

struct MentionSuggestion {
  std::optional<QString> ssoId;  // none for the entry that mentions everyone
  QString name;
  bool operator==(const MentionSuggestion&) const = default;
};

// A composer text with its mentions made into tokens.
struct MentionEncoding {
  QString text;
  NameMap mentionedUsers;  // sso id → the name shown
  bool mentionsAll = false;
};

class MentionComposer : public QObject {
  Q_OBJECT
  QML_ELEMENT
  QML_UNCREATABLE("owned by a conversation's controller")
  // Each entry: {"ssoId": string or undefined, "name": string}. Empty = the list is closed.
  Q_PROPERTY(QVariantList suggestions READ suggestionsForView NOTIFY suggestionsChanged)

public:
  explicit MentionComposer(QObject* parent = nullptr);

  void setMembers(const QList<ConversationMemberEntity>& members, bool allowAll,
                  const QString& myId);
  void onChanged(const ComposerValue& value);
  // The value the composer gets when `suggestion` completes the active token; none when no token
  // is active. Remembers the picked name and closes the list either way.
  std::optional<ComposerValue> pick(const MentionSuggestion& suggestion,
                                    const ComposerValue& current);
  Q_INVOKABLE void pick(int index, ComposerTextController* composer);
  // Follows a field of its own (the post editor's body): each change offers the names for the
  // word at its caret, and an emptied field forgets what was picked.
  Q_INVOKABLE void follow(ComposerTextController* composer);
  Q_INVOKABLE void close();
  Q_INVOKABLE void reset();
  MentionEncoding encode(const QString& text) const;
  // The message's text with names in place of its tokens; the names are remembered as picked.
  QString load(const MessageEntity& message);

  // The display name, else the full name, else the e-mail address (empty when all are).
  static QString shownName(const ConversationMemberEntity& member);
  // The shown name, else the sso id.
  static QString nameOf(const ConversationMemberEntity& member);
  QList<MentionSuggestion> suggestions() const { return suggestions_; }

signals:
  void suggestionsChanged();

private:
  QVariantList suggestionsForView() const;
  void setSuggestions(QList<MentionSuggestion> list);
  static QString allName();

  QList<MentionSuggestion> suggestions_;
  QList<MentionSuggestion> candidates_;
  bool allowAll_ = false;
  std::optional<int> tokenStart_;
  // Name as written → sso id (none for everyone), in the order picked.
  std::vector<std::pair<QString, std::optional<QString>>> chosen_;
  void choose(const QString& name, const std::optional<QString>& ssoId);
};
