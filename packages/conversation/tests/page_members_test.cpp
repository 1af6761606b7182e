// The members a messages page knows: which conversations list them, the version every new list
// raises, and the photos kept as last seen.
#include "conversation/pages/messages/page_members.h"

#include <gtest/gtest.h>

namespace {

// Both forms of "no photo" can be built here: nullopt leaves the field unset, while QString() sets
// it to a null string. The photo cases below use one of each.
ConversationMemberEntity pageMember(const QString& id, std::optional<QString> photo) {
  ConversationMemberEntity m;
  m.ssoId = id;
  m.photoUrl = std::move(photo);
  return m;
}

}  // namespace

TEST(PageMembers, OnlyGroupsAndChannelsListTheirMembers) {
  struct Case {
    std::optional<ConversationKind> kind;
    bool lists;
  };
  const Case cases[] = {{ConversationKind::group, true},
                        {ConversationKind::channel, true},
                        {ConversationKind::dm, false},
                        {ConversationKind::external, false},
                        {ConversationKind::agent, false},
                        {ConversationKind::room, false},
                        {std::nullopt, false}};
  for (const auto& c : cases) {
    ConversationEntity conversation;
    conversation.kind = c.kind;
    // The kind is read only when there is one, because dereferencing an empty optional is
    // undefined. A conversation without a kind is expected to list nobody.
    EXPECT_EQ(PageMembers::listsMembers(conversation), c.lists)
        << (c.kind ? wireText(*c.kind).toStdString() : "no kind");
  }
}

TEST(PageMembers, EachListRaisesTheVersionAndPhotosAreKeptAsLastSeen) {
  PageMembers members;
  members.setList({pageMember("ann", std::nullopt)});
  members.setList({pageMember("ann", std::nullopt)});
  EXPECT_EQ(members.version(), 2) << "the same list again still counts";
  // Clearing empties the list but leaves the version at 2, so only a new list raises it.
  members.clearList();
  EXPECT_TRUE(members.list().isEmpty());
  EXPECT_EQ(members.version(), 2) << "another conversation's list is not known yet";

  struct Case {
    const char* name;
    QList<ConversationMemberEntity> seen;
    bool changed;
    // The whole map expected after the step, including entries kept from earlier steps.
    QHash<QString, QString> photos;
  };
  // Each case sees its members after the ones before it.
  const Case cases[] = {
      {"a first photo", {pageMember("ann", QString("a1"))}, true, {{"ann", "a1"}}},
      {"the same photo again", {pageMember("ann", QString("a1"))}, false, {{"ann", "a1"}}},
      {"no photo keeps the known one",
       {pageMember("ann", std::nullopt), pageMember("bob", QString())},
       false,
       {{"ann", "a1"}}},
      {"a new photo and another member's",
       {pageMember("ann", QString("a2")), pageMember("bob", QString("b1"))},
       true,
       {{"ann", "a2"}, {"bob", "b1"}}},
  };
  for (const auto& c : cases) {
    // The result tells whether the map changed. In the third case neither ann's nullopt nor bob's
    // null string counts: "a1" stays, bob gets no entry and the answer is false. In the fourth,
    // ann goes from "a1" to "a2" and bob is added, for a single true.
    EXPECT_EQ(members.notePhotos(c.seen), c.changed) << c.name;
    EXPECT_EQ(members.photos(), c.photos) << c.name;
  }
}
