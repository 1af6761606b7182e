// What a thread view decides from the post and replies it has loaded: its title, where an older
// page of replies starts, which replies of that page are new, and the read mark it reports.
#include "conversation/pages/messages/thread_view.h"

#include <gtest/gtest.h>

namespace {

// Messages built here share one sender, "ann". Passing std::nullopt for seq stands for a message
// that has no stored sequence number yet, the case the anchor and read mark tests need.
MessageEntity threadMessage(const QString& id, std::optional<qint64> seq,
                            const QString& text = {}) {
  MessageEntity m;
  m.id = id;
  m.seq = seq;
  m.senderId = "ann";
  m.text = text;
  return m;
}

// The subject stays optional so that a missing subject (std::nullopt) and a blank one ("   ") can
// be told apart as inputs, although both must fall back to the text.
MessageEntity threadPost(std::optional<QString> subject, const QString& text) {
  MessageEntity post = threadMessage("post", 10, text);
  post.subject = std::move(subject);
  return post;
}

QStringList idsOf(const QList<MessageEntity>& list) {
  QStringList ids;
  for (const auto& m : list) ids << m.id;
  return ids;
}

}  // namespace

TEST(ThreadView, TheTitleIsThePostsSubjectElseTheFirstLineOfItsText) {
  struct Case {
    const char* name;
    QList<MessageEntity> loaded;
    QString title;
  };
  const Case cases[] = {
      {"nothing loaded", {}, ""},
      {"the subject, trimmed", {threadPost(QString(" Plans "), "body")}, "Plans"},
      {"no subject: the text's first line",
       {threadPost(std::nullopt, "  Launch day\nthe details")},
       "Launch day"},
      {"a blank subject counts as none", {threadPost(QString("   "), "Body line")}, "Body line"},
      {"only the post names the thread",
       {threadPost(std::nullopt, "Post text"), threadMessage("r1", 11, "Reply text")},
       "Post text"},
  };
  // The second argument, "me", differs from the sender "ann", so these titles are those seen by
  // someone who did not write the post.
  for (const auto& c : cases) EXPECT_EQ(ThreadView::title(c.loaded, "me"), c.title) << c.name;
}

TEST(ThreadView, AnOlderPageStartsBeforeTheOldestStoredReplyAndAddsOnlyNewReplies) {
  struct Case {
    const char* name;
    QList<MessageEntity> loaded;
    std::optional<qint64> anchor;
  };
  // The post at the front has seq 10, lower than the replies' numbers, so counting it would give
  // 10 where 14 is expected. With no numbered reply the answer is std::nullopt rather than 0.
  const Case cases[] = {
      {"nothing loaded", {}, std::nullopt},
      {"the post alone: its own seq never counts", {threadMessage("post", 10)}, std::nullopt},
      {"the oldest reply",
       {threadMessage("post", 10), threadMessage("r1", 14), threadMessage("r2", 15)},
       14},
      {"a reply without a seq is passed over",
       {threadMessage("post", 10), threadMessage("local", std::nullopt), threadMessage("r2", 15)},
       15},
      {"no reply has a seq",
       {threadMessage("post", 10), threadMessage("local", std::nullopt)},
       std::nullopt},
  };
  for (const auto& c : cases) EXPECT_EQ(ThreadView::olderAnchor(c.loaded), c.anchor) << c.name;

  // The page overlaps the loaded list in r3 and the post. Taking those two out of 13, 12, 14, 10
  // leaves r2 then r1, which also shows that the result is not sorted by seq.
  const QList<MessageEntity> loaded{threadMessage("post", 10), threadMessage("r3", 14)};
  const QList<MessageEntity> page{threadMessage("r2", 13), threadMessage("r1", 12),
                                  threadMessage("r3", 14), threadMessage("post", 10)};
  EXPECT_EQ(idsOf(ThreadView::olderFresh(loaded, page)), (QStringList{"r2", "r1"}))
      << "loaded messages are left out and the page's order is kept";
  // A page made up wholly of loaded messages yields an empty list, not the repeated reply.
  EXPECT_TRUE(ThreadView::olderFresh(loaded, {threadMessage("r3", 14)}).isEmpty());
}

TEST(ThreadView, TheReadMarkIsTheHighestSeqOfThePostAndItsReplies) {
  // Zero means that there is nothing to report, both for an empty list and for one whose messages
  // have no seq.
  EXPECT_EQ(ThreadView::newestSeq({}), 0);
  EXPECT_EQ(ThreadView::newestSeq({threadMessage("local", std::nullopt)}), 0);
  // The highest number, 17, sits in the middle of the list and a message without a seq comes last,
  // so taking the last entry would give the wrong mark.
  EXPECT_EQ(ThreadView::newestSeq({threadMessage("post", 10), threadMessage("r2", 17),
                                   threadMessage("r1", 12), threadMessage("local", std::nullopt)}),
            17);
}
