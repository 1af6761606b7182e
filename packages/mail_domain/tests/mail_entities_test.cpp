/*
 * Checks the mail value types without a repository or server: derived texts, copies with some
 * fields replaced, folder lookup and the recognition of access failures. Each test builds its
 * values by hand and compares exact results.
 */
#include "mail_domain/entities/mail_entities.h"

#include <gtest/gtest.h>

#include "support/printers.h"

namespace {

TEST(MailAddress, InitialsAndDisplay) {
  struct Case {
    QString name;
    QString email;
    QString initials;
    QString display;
  };
  const QList<Case> cases = {
      {"", "", "?", ""},
      {"Ann", "a@x.org", "A", "Ann"},
      {"ann-marie smith", "", "AM", "ann-marie smith"},
      {"   ", "x_y@z.org", "XY", "x_y@z.org"},
      {"", "john.doe@x.org", "JD", "john.doe@x.org"},
      // A first character beyond the first plane, or with its accent written apart, stays whole.
      {QStringLiteral("𐐨ster e\u0301mile"), "", QStringLiteral("𐐀E\u0301"),
       QStringLiteral("𐐨ster e\u0301mile")},
  };
  for (const auto& c : cases) {
    // The entity takes the address first and the name second, the reverse of the order in Case.
    const MailAddressEntity a{c.email, c.name};
    EXPECT_EQ(a.initials(), c.initials) << c.name.toStdString();
    EXPECT_EQ(a.display(), c.display);
  }
}

TEST(MailMessage, PreviewAttachmentsAndCopies) {
  MailMessageEntity m;
  m.body = QStringLiteral(" a\n\n b");
  EXPECT_EQ(m.preview(), "a b");
  // Once set, the server's preview replaces the body, and its inner run of blanks is folded too.
  m.previewText = QStringLiteral("  server  preview ");
  EXPECT_EQ(m.preview(), "server preview");
  EXPECT_FALSE(m.hasAttachments());
  m.attachments << MailAttachmentEntity{};
  EXPECT_TRUE(m.hasAttachments());
  m.attachments.clear();
  // With the attachment list empty again, the flag alone must be enough, as for a message whose
  // attachments are not listed.
  m.hasAttachment = true;
  EXPECT_TRUE(m.hasAttachments());

  m.html = QStringLiteral("<p>x</p>");
  m.isStarred = true;
  // Only the read flag is given; the star, html and preview set before must carry over.
  const auto read = m.copyWith(std::nullopt, true);
  EXPECT_TRUE(read.isRead);
  EXPECT_TRUE(read.isStarred);
  EXPECT_EQ(read.html, m.html);
  EXPECT_EQ(read.previewText, m.previewText);
}

TEST(Mailbox, FolderOfAKind) {
  MailboxEntity box;
  box.folders << MailFolderEntity{"in", "Inbox", MailFolderKind::inbox, 1, 2}
              << MailFolderEntity{"c", "Mine", MailFolderKind::custom, 0, 0};
  EXPECT_EQ(box.folderOf(MailFolderKind::inbox)->id, "in");
  EXPECT_FALSE(box.folderOf(MailFolderKind::archive));
  EXPECT_EQ(box.label, "Personal mailbox");
}

TEST(MailFilterValue, CopyKeepsWhatIsNotGiven) {
  // The first argument is `starred`, which is the third member in the braces of the expected
  // value.
  const MailFilter f = MailFilter{}.copyWith(true);
  EXPECT_EQ(f, (MailFilter{false, false, true}));
  EXPECT_EQ(f.copyWith(std::nullopt, true), (MailFilter{true, false, true}));
}

TEST(MailAccess, FailuresCarryTheirErrorAndCode) {
  const Failure f = MailAccessFailure(MailAccessError::mailSuspended, 403);
  EXPECT_EQ(mailAccessErrorOf(f), MailAccessError::mailSuspended);
  EXPECT_EQ(f.as<ServerFailure>()->errorObject, Json("mail_suspended"));
  // The same code text and status in a plain ServerFailure is not an access error, because the
  // type decides.
  EXPECT_EQ(mailAccessErrorOf(ServerFailure(Json("mail_suspended"), 403)), std::nullopt);
  EXPECT_EQ(mailAccessErrorOf(OtherFailure("x")), std::nullopt);
}

}  // namespace
