/*
 * Pins down the exact output of the CRM's avatar and message display helpers: initials, colours,
 * photo addresses, channel labels and badges, bold text, file sizes, picture ratios and the maps
 * built for conversations and bubbles. Most tests run a table of inputs against literal results
 * and name the failing input. Small builders make messages and attachments with few fields set,
 * and each test adds what its rule needs. One test starts this same program again to compare a
 * colour between two processes.
 */
#include "crm/avatars/crm_avatars.h"
#include "localization/translations.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QProcess>
#include <QSet>

#include "support/printers.h"

namespace {
class CrmAvatarsTest : public ::testing::Test {
protected:
  // The expected labels are English, so the language is set before each test, whatever an earlier
  // one left behind.
  void SetUp() override { Translations::instance().changeLanguage(QStringLiteral("en")); }
};

// An incoming message by default; the tests set type, times, status and attachment themselves.
CrmMessageEntity message(const char* text, bool outbound = false) {
  CrmMessageEntity m;
  m.id = 1;
  m.text = QString::fromUtf8(text);
  m.isOutbound = outbound;
  return m;
}

// Passing no url makes an attachment that is known but has no address to load from. Title and type
// are read as Latin-1, so keep them to plain ASCII.
CrmMessageAttachmentEntity attachment(const char* title, const char* type,
                                      std::optional<QString> url) {
  CrmMessageAttachmentEntity a;
  a.title = QLatin1String(title);
  a.type = QLatin1String(type);
  a.url = std::move(url);
  return a;
}

// Flattens runs into one comparable string: bold runs go in brackets and a bar separates runs, so
// "[bold]| rest" means two runs, the second starting with a space. No runs give an empty string.
QString runsText(const QVariantList& runs) {
  QStringList out;
  for (const QVariant& run : runs) {
    const QVariantMap map = run.toMap();
    out << (map.value("bold").toBool() ? "[" + map.value("text").toString() + "]"
                                       : map.value("text").toString());
  }
  return out.join('|');
}
}  // namespace

TEST_F(CrmAvatarsTest, InitialsKeepLettersAndDigitsOfTheFirstTwoWords) {
  struct Case {
    const char* name;
    const char* initials;
  };
  // Punctuation is dropped before the words are counted, so "(+1) 555" gives 1 and 5, and a word
  // made only of dashes or dots takes no place. A name with no letter or digit at all gives a
  // question mark.
  const Case cases[] = {
      {"blue river delta", "BR"},
      {"(+1) 555", "15"},
      {"---", "?"},
      {"", "?"},
      {"ana", "A"},
      {"'olga  o'neil", "OO"},
      {"— · ana — bogdan", "AB"},
      // A decomposed accent stays on its letter; a letter outside the first plane stays whole.
      {"e\xCC\x81mile zola", "E\xCC\x81Z"},
      {"\xF0\x90\x90\xA8\xF0\x90\x90\xA9 ivan", "\xF0\x90\x90\x80I"},
      {"\xC3\xA9lise \xD0\xB1\xD0\xBE\xD1\x80\xD0\xB8\xD1\x81", "\xC3\x89\xD0\x91"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(crmInitialsOf(QString::fromUtf8(c.name)), QString::fromUtf8(c.initials)) << c.name;
}

TEST_F(CrmAvatarsTest, RecordInitialsTakeTheFirstCharacterOfTwoWordsAsTheyAre) {
  struct Case {
    const char* name;
    const char* initials;
  };
  // Here punctuation counts as a character: "(+1) 555" gives "(5", where crmInitialsOf gives "15".
  // An empty name gives an empty string and not a question mark, and tabs and line breaks separate
  // words as spaces do.
  const Case cases[] = {
      {"blue river delta", "BR"},  {"ana", "A"}, {"", ""}, {"#42", "#"}, {"(+1) 555", "(5"},
      {"  \t maria\n pop ", "MP"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(crmPhotoInitials(QString::fromUtf8(c.name)), QString::fromUtf8(c.initials)) << c.name;
}

TEST_F(CrmAvatarsTest, InitialsSizeFollowsTheDiameter) {
  EXPECT_EQ(crmPhotoFontSize(22), 10);
  // Just under the step at 30, to show that the diameter is not rounded up before it is compared.
  EXPECT_EQ(crmPhotoFontSize(29.9), 10);
  EXPECT_EQ(crmPhotoFontSize(30), 13);
  EXPECT_EQ(crmPhotoFontSize(42), 13);
  EXPECT_EQ(crmPhotoFontSize(50), 20);
  EXPECT_EQ(crmPhotoFontSize(60), 20);
}

TEST_F(CrmAvatarsTest, ColoursComeFromTheKeyAloneAndDifferByRecordKind) {
  // Fixed values of the content hash: a seeded hash would differ from run to run.
  EXPECT_EQ(crmStableHash(QString()), 0);
  EXPECT_EQ(crmStableHash(QStringLiteral("a")), 97);
  // Each step multiplies the hash so far by 31 and adds the next character: "ab" gives 97 * 31 +
  // 98 = 3105.
  EXPECT_EQ(crmStableHash(QStringLiteral("ab")), 97 * 31 + 98);
  // 3105 % 7 is 4 and 3105 % 6 is 3, so the same key takes entry 4 of the desk palette and entry 3
  // of the photo palette. Changing the order or length of a palette changes the colours records
  // already have.
  EXPECT_EQ(crmColorOf(QStringLiteral("ab")), QColor(kCrmDeskPalette[(97 * 31 + 98) % 7]));
  EXPECT_EQ(crmPhotoColorOf(QStringLiteral("ab")), QColor(kCrmPhotoPalette[(97 * 31 + 98) % 6]));
  // A long key overflows into a negative hash; its absolute value picks the colour.
  const QString longKey = QStringLiteral("company:123456789012345");
  ASSERT_LT(crmStableHash(longKey), 0);
  // Widened to 64 bits before the absolute value is taken, because that of the lowest 32-bit
  // number does not fit in 32 bits.
  EXPECT_EQ(crmColorOf(longKey),
            QColor(kCrmDeskPalette[std::abs(qint64(crmStableHash(longKey))) % 7]));
  // The kind in front of the id is part of the key, so a company and another record that share the
  // number 7 hash differently.
  EXPECT_NE(crmStableHash(QStringLiteral("company:7")), crmStableHash(QStringLiteral("7")));
  QSet<QRgb> seen;
  // The digits "0" to "5" have codes 48 to 53, which already leave all six remainders, so 40 ids
  // are more than enough to reach every colour.
  for (int id = 0; id < 40; ++id) seen << crmPhotoColorOf(QString::number(id)).rgba();
  EXPECT_EQ(seen.size(), 6) << "the keys spread over the whole palette";
}

TEST_F(CrmAvatarsTest, OneIdGivesOneColourInAnotherRun) {
  // The same computation in a second process: a per-process seed would change it.
  const QString key = QStringLiteral("lead:4711");
  // The variable marks the child run, which prints its colour and stops here. Without this branch
  // each child would start another one.
  if (qEnvironmentVariableIsSet("CRM_AVATAR_CHILD")) {
    printf("colour=%s\n", qPrintable(crmColorOf(key).name()));
    return;
  }
  QProcess child;
  auto env = QProcessEnvironment::systemEnvironment();
  env.insert(QStringLiteral("CRM_AVATAR_CHILD"), QStringLiteral("1"));
  child.setProcessEnvironment(env);
  // The filter limits the child to this one test, so it does not repeat the whole suite.
  child.start(QCoreApplication::applicationFilePath(),
              {QStringLiteral("--gtest_filter=CrmAvatarsTest.OneIdGivesOneColourInAnotherRun")});
  // Stops the test if the child does not finish within 30 seconds, before its output is read.
  ASSERT_TRUE(child.waitForFinished(30000));
  const QString out = QString::fromUtf8(child.readAllStandardOutput());
  // Looks for the line within the output, since the test framework prints its own lines around it.
  EXPECT_TRUE(out.contains(QStringLiteral("colour=") + crmColorOf(key).name()))
      << out.toStdString();
}

TEST_F(CrmAvatarsTest, PhotosLoadOnlyFromWebAddresses) {
  EXPECT_EQ(crmPhotoAddress(QStringLiteral("https://cdn.example.com/a.png")),
            QStringLiteral("https://cdn.example.com/a.png"));
  EXPECT_EQ(crmPhotoAddress(QStringLiteral("http://cdn.example.com/a.png")),
            QStringLiteral("http://cdn.example.com/a.png"));
  // A refused address comes back as an empty string. The list covers local paths, other schemes, a
  // scheme with no host, and a plain path that merely contains "http".
  for (const char* refused : {"file:///etc/passwd", "/home/a/p.png", "qrc:/x.png", "ftp://h/p.png",
                              "javascript:alert(1)", "https://", "cdn.example.com/http.png", ""})
    EXPECT_EQ(crmPhotoAddress(QLatin1String(refused)), QString()) << refused;
}

TEST_F(CrmAvatarsTest, ChannelStylesMatchTheWholeKeyExactly) {
  struct Case {
    const char* key;
    const char* label;
    QRgb background;
  };
  // Matching is case sensitive: "telegram" gets its own background, while "Telegram" falls back to
  // the neutral one and only looks right because the label is made from the key. That fallback
  // turns underscores into spaces, trims and capitalises, so "live_chat" becomes "Live chat"; when
  // nothing is left the label is "Chat".
  const Case cases[] = {
      {"widget", "Web chat", 0xFFE6F4F1},
      {"tarvo_chat", "Tarvo chat", 0xFFE7F4EF},
      {"email", "Email", 0xFFF4EFFE},
      {"whatsapp", "WhatsApp", 0xFFE8F5E9},
      {"telegram", "Telegram", 0xFFEAF0FD},
      {"phone", "Phone", 0xFFFFF4E5},
      {"call", "Phone", 0xFFFFF4E5},
      {"Telegram", "Telegram", 0xFFF1F3F5},
      {"live_chat", "Live chat", 0xFFF1F3F5},
      {"___", "Chat", 0xFFF1F3F5},
      {"", "Chat", 0xFFF1F3F5},
      {" _viber_ ", "Viber", 0xFFF1F3F5},
  };
  for (const Case& c : cases) {
    const CrmChannelStyle style = CrmChannelStyle::of(QLatin1String(c.key));
    EXPECT_EQ(style.label, QLatin1String(c.label)) << c.key;
    EXPECT_EQ(style.tint.background, QColor(c.background)) << c.key;
  }
}

TEST_F(CrmAvatarsTest, BadgesMatchChannelAndCodeInLowerCase) {
  struct Case {
    const char* channel;
    const char* code;
    const char* icon;
    QRgb circle;  // 0: the logo alone
  };
  // Unlike the channel styles, badges ignore case, so "Telegram" finds its logo. The code counts
  // too: a "custom" channel with the code "whatsapp_business" gets the WhatsApp mark.
  const Case cases[] = {
      {"Telegram", "", "telegram", 0},
      {"custom", "whatsapp_business", "whatsApp", 0xFF25D366},
      {"viber", "", "call", 0xFF7360F2},
      {"Facebook", "", "message", 0xFF0084FF},
      {"instagram", "", "attachCamera", 0xFFE1306C},
      {"widget", "site", "globeIcon", 0xFF0F7B5F},
      {"tarvo_chat", "", "forum", 0xFF0B5E48},
      {"email", "", "mailIcon", 0xFF5B21B6},
      {"voip", "sip", "phoneIcon", 0xFFB54708},
      {"sms", "", "chatSimpleIcon", 0xFF5B6470},
  };
  for (const Case& c : cases) {
    const CrmChannelMark mark = crmChannelMark(QLatin1String(c.channel), QLatin1String(c.code));
    EXPECT_EQ(mark.icon, QLatin1String(c.icon)) << c.channel;
    // A zero in the table expects an invalid colour, meaning that no circle is drawn behind the
    // icon.
    if (c.circle)
      EXPECT_EQ(mark.circle, QColor(c.circle)) << c.channel;
    else
      EXPECT_FALSE(mark.circle.isValid()) << c.channel;
  }
}

TEST_F(CrmAvatarsTest, ADisplayTitleIsTheTitleEvenOfSpacesElseTheChannel) {
  CrmConversationEntity c;
  c.id = QStringLiteral("c1");
  c.channel = QStringLiteral("widget");
  EXPECT_EQ(crmDisplayTitle(c), QStringLiteral("Web chat"));
  // Only an empty title falls back to the channel's label; one made of spaces is kept as it is.
  c.title = QStringLiteral("   ");
  EXPECT_EQ(crmDisplayTitle(c), QStringLiteral("   "));
  const QVariantMap map = crmConversationMap(c);
  // The initials come from the title shown, here only spaces, which gives the question mark. The
  // colour comes from the conversation's id, so renaming a conversation does not recolour it.
  EXPECT_EQ(map.value("initials").toString(), QStringLiteral("?"));
  EXPECT_EQ(map.value("color").value<QColor>(), crmColorOf(QStringLiteral("c1")));
  // The map applies the same web-address rule as crmPhotoAddress, so a local file leaves the photo
  // empty.
  c.avatarUrl = QStringLiteral("file:///tmp/x.png");
  EXPECT_EQ(crmConversationMap(c).value("photo").toString(), QString());
}

TEST_F(CrmAvatarsTest, BoldSpansNeedTheirClosingMarkers) {
  struct Case {
    const char* text;
    const char* runs;
  };
  // An opening marker without its closing one stays in the text as typed, in a run of its own: "a
  // **b" gives "a " and "**b". Markers with nothing between or after them give no run, and angle
  // brackets pass through as ordinary text.
  const Case cases[] = {
      {"**bold** rest", "[bold]| rest"},
      {"a **b", "a |**b"},
      {"**", ""},
      {"plain", "plain"},
      {"x **y** z **w**", "x |[y]| z |[w]"},
      {"****", ""},
      {"<b>not markup</b>", "<b>not markup</b>"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(runsText(crmBoldRuns(QLatin1String(c.text))), QLatin1String(c.runs)) << c.text;
}

TEST_F(CrmAvatarsTest, FileSizesStepUpToGigabytes) {
  struct Case {
    qint64 bytes;
    const char* text;
  };
  // Units step by 1024. Values below 10 keep one decimal, as 1536 / 1024 = 1.5, and 10240 shows as
  // a plain 10 KB. Gigabytes are the last unit, so two terabytes read as 2048 GB.
  const Case cases[] = {
      {0, "0 B"},
      {1023, "1023 B"},
      {1024, "1.0 KB"},
      {1536, "1.5 KB"},
      {10240, "10 KB"},
      {5242880, "5.0 MB"},
      {1073741824, "1.0 GB"},
      {1099511627776LL * 2, "2048 GB"},
  };
  for (const Case& c : cases) EXPECT_EQ(crmFileSize(c.bytes), QLatin1String(c.text)) << c.bytes;
}

TEST_F(CrmAvatarsTest, PictureRatiosAreClampedOrFourThirds) {
  // Width over height, held between 0.6 and 2.4: 4000 / 1000 = 4 is cut to 2.4 and 100 / 1000 =
  // 0.1 is raised to 0.6. A missing or zero side gives 4:3, which also avoids a division by zero.
  EXPECT_DOUBLE_EQ(crmImageRatio(4000, 1000), 2.4);
  EXPECT_DOUBLE_EQ(crmImageRatio(100, 1000), 0.6);
  EXPECT_DOUBLE_EQ(crmImageRatio(300, 200), 1.5);
  EXPECT_DOUBLE_EQ(crmImageRatio(std::nullopt, 200), 4.0 / 3.0);
  EXPECT_DOUBLE_EQ(crmImageRatio(300, 0), 4.0 / 3.0);
}

TEST_F(CrmAvatarsTest, BubbleContentFollowsTheFirstRuleThatApplies) {
  // Given text, an edit time and an attachment on purpose: deletion comes before all of them, so
  // only the note shows and the meta line does not say "edited".
  auto deleted = message("still here");
  deleted.isDeleted = true;
  deleted.editedAt = QDateTime::currentDateTimeUtc();
  deleted.attachment = attachment("a.pdf", "file", QStringLiteral("https://h/a.pdf"));
  const QVariantMap d = crmBubbleMap(deleted);
  EXPECT_EQ(d.value("content").toString(), QStringLiteral("note"));
  EXPECT_EQ(d.value("noteText").toString(), QStringLiteral("This message was deleted"));
  EXPECT_FALSE(d.value("showText").toBool());
  EXPECT_FALSE(d.value("meta").toString().contains(QStringLiteral("edited")));

  struct Case {
    const char* type;
    const char* note;
  };
  // With blank text and no attachment the message type chooses the note. A plain "text" type has
  // nothing to show, so it reads as unsupported.
  for (const Case& c : {Case{"voice", "Voice message"}, Case{"text", "Unsupported message"},
                        Case{"gif", "GIF"}, Case{"venue", "Location"}}) {
    auto blank = message("   ");
    blank.type = QLatin1String(c.type);
    const QVariantMap map = crmBubbleMap(blank);
    EXPECT_EQ(map.value("content").toString(), QStringLiteral("note")) << c.type;
    EXPECT_EQ(map.value("noteText").toString(), QLatin1String(c.note)) << c.type;
  }

  auto urlless = message("");
  // An image without an address cannot be drawn, so it becomes a file card; its 1536 bytes show as
  // 1.5 KB.
  urlless.attachment = attachment("scan.final.png", "image", std::nullopt);
  urlless.attachment->contentType = QStringLiteral("image/png");
  urlless.attachment->size = 1536;
  const QVariantMap card = crmBubbleMap(urlless);
  EXPECT_EQ(card.value("content").toString(), QStringLiteral("file"));
  EXPECT_EQ(card.value("fileDetail").toString(), QStringLiteral("PNG · 1.5 KB"));

  // A picture can carry a caption: the text is trimmed and shown with the image. The empty title
  // is replaced by "Attachment", and 4000 by 1000 is held to the widest ratio, 2.4.
  auto picture = message(" look ");
  picture.attachment = attachment("", "image", QStringLiteral("https://h/p.jpg"));
  picture.attachment->contentType = QStringLiteral("image/jpeg");
  picture.attachment->width = 4000;
  picture.attachment->height = 1000;
  const QVariantMap image = crmBubbleMap(picture);
  EXPECT_EQ(image.value("content").toString(), QStringLiteral("image"));
  EXPECT_DOUBLE_EQ(image.value("imageRatio").toDouble(), 2.4);
  EXPECT_TRUE(image.value("showText").toBool());
  EXPECT_EQ(image.value("text").toString(), QStringLiteral("look"));
  EXPECT_EQ(image.value("fileTitle").toString(), QStringLiteral("Attachment"));
}

TEST_F(CrmAvatarsTest, MetaLineNamesTheAuthorTimeEditsAndSeen) {
  auto failedSeen = message("hi", true);
  failedSeen.authorName = QStringLiteral("Ana");
  // Made in local time, so the expected "09:05" holds in whatever time zone the test runs.
  failedSeen.createdAt = QDateTime(QDate(2026, 3, 1), QTime(9, 5));
  failedSeen.readAt = QDateTime::currentDateTime();
  // A failed status does not hide "Seen": the meta line follows the read time, and the failure is
  // reported in its own field.
  failedSeen.status = QStringLiteral("failed");
  const QVariantMap map = crmBubbleMap(failedSeen);
  EXPECT_EQ(map.value("meta").toString(), QStringLiteral("Ana · 09:05 · Seen"));
  EXPECT_TRUE(map.value("failed").toBool());

  // An automated message leaves out the author's name although it is still set, and its edit mark
  // comes between the time and "Seen".
  auto automated = failedSeen;
  automated.isByAutomation = true;
  automated.status = QStringLiteral("sent");
  automated.editedAt = QDateTime::currentDateTime();
  const QVariantMap bot = crmBubbleMap(automated);
  EXPECT_EQ(bot.value("meta").toString(), QStringLiteral("09:05 · edited · Seen"));
  EXPECT_TRUE(bot.value("automation").toBool());

  // The copy keeps the author and the read time, yet an incoming message shows the time alone:
  // both belong to outgoing messages.
  auto incoming = failedSeen;
  incoming.isOutbound = false;
  incoming.status = QStringLiteral("sent");
  EXPECT_EQ(crmBubbleMap(incoming).value("meta").toString(), QStringLiteral("09:05"));
}
