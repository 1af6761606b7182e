#pragma once
// The members a messages page knows of its conversation: the member list its rows and readers
// sheet use, with a version raised by every new list, and each member's photo as last seen (kept
// for the page's life: a list without a member's photo keeps the one known). The messages
// controller asks for the lists and redraws what a new photo changes.
#include "conversation_domain/entities/chat_entities.h"

#include <QHash>
#include <QList>
#include <QString>

class PageMembers {
public:
  // Only groups and channels offer their members for mentions and have their whole list asked.
  static bool listsMembers(const ConversationEntity& conversation);

  const QList<ConversationMemberEntity>& list() const { return list_; }
  const QHash<QString, QString>& photos() const { return photos_; }
  int version() const { return version_; }

  // A new member list (the version goes up, even for the same list).
  void setList(QList<ConversationMemberEntity> members);
  // Another conversation opens: its list is not known yet (the version and photos stay).
  void clearList() { list_.clear(); }
  // The photos the members carry; true when one is new or changed.
  bool notePhotos(const QList<ConversationMemberEntity>& members);

private:
  QList<ConversationMemberEntity> list_;
  QHash<QString, QString> photos_;
  int version_ = 0;
};
