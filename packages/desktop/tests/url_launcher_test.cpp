/*
 * Checks which address each launch helper hands on, in which mode, and what it logs. The fixture
 * installs a launcher that records instead of opening and diverts the console log into a list, so
 * a test calls a helper and then compares launches, checks and log lines. The table loops clear
 * the recorded launches for each row, because one recorder serves the whole test. The last test
 * does without the fixture and drives the desktop launcher with Qt's URL handlers pointed at a
 * slot. Launcher and log sink are process-wide, so whoever sets them has to put them back.
 */
#include "desktop/url_launcher_utils.h"

#include "common/logger.h"
#include "support/printers.h"

#include <gtest/gtest.h>
#include <QDesktopServices>
#include <QObject>
#include <QUrlQuery>
#include <stdexcept>

namespace {

// Keeps what it is asked about and what it is asked to open in two separate lists, in call order.
// The scheme filter in the helpers runs ahead of it, so a refused address reaches neither list.
class RecordingLauncher : public UrlLauncher {
public:
  struct Launch {
    QUrl url;
    LaunchMode mode;
  };
  bool canLaunch(const QUrl& url) override {
    checked.append(url);
    return answer;
  }
  bool launch(const QUrl& url, LaunchMode mode) override {
    // Throws before recording, so a failed launch adds nothing to `launches`.
    if (throwOnLaunch) throw std::runtime_error("boom");
    launches.append({url, mode});
    return true;
  }
  // False stops only the helpers that ask first: launchCall, launchSMS and launchTelegram. The
  // others go straight to launch().
  bool answer = true;
  bool throwOnLaunch = false;
  QList<QUrl> checked;
  QList<Launch> launches;
};

class UrlLauncherTest : public ::testing::Test {
protected:
  void SetUp() override {
    // The fixture keeps its own reference, so a test can read the records of the very object the
    // helpers use.
    UrlLauncherUtils::setLauncher(launcher);
    // The sink captures `this`; it must be gone before the fixture is destroyed, or a later log
    // line would write to a dead list.
    setConsoleLogSink([this](const QString& line) { logs.append(line); });
  }
  void TearDown() override {
    // Null puts a new desktop launcher in the slot, so later tests do not inherit this recorder.
    UrlLauncherUtils::setLauncher(nullptr);
    setConsoleLogSink(nullptr);
  }
  // Compares the encoded form because it keeps `%26` and `&` apart. The index must exist, as
  // QList::at() does no recovery.
  QString launchedText(int i = 0) const {
    return QString::fromUtf8(launcher->launches.at(i).url.toEncoded());
  }

  std::shared_ptr<RecordingLauncher> launcher = std::make_shared<RecordingLauncher>();
  QStringList logs;
};

TEST_F(UrlLauncherTest, BasicUrlOpensOnlyAllowedSchemes) {
  struct Case {
    const char* address;
    bool opened;
    // Null skips the comparison of the encoded text for that row.
    const char* encoded = nullptr;
  };
  const Case cases[] = {
      {"https://example.com/a?b=c#d", true, "https://example.com/a?b=c#d"},
      {"https://example.com/a b", true, "https://example.com/a%20b"},
      {"http://example.com", true},
      {"HTTPS://EXAMPLE.COM/", true},
      {"tel:+40722123456", true},
      {"sms:+40722123456", true},
      {"mailto:ana@example.com", true},
      {"tg://resolve?domain=tarvo", true},
      {"file:///etc/passwd", false},
      {"javascript:alert(1)", false},
      {"data:text/html,<script>alert(1)</script>", false},
      {"ftp://example.com/file", false},
      {"smb://server/share", false},
      {"https:///etc/passwd", false},
      {"relative/path", false},
      {"/usr/bin/xterm", false},
      {"", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.address);
    launcher->launches.clear();
    logs.clear();
    EXPECT_EQ(UrlLauncherUtils::launchBasicUrl(QString::fromLatin1(c.address)), c.opened);
    if (c.opened) {
      ASSERT_EQ(launcher->launches.size(), 1);
      EXPECT_EQ(launcher->launches.at(0).mode, LaunchMode::externalApplication);
      EXPECT_TRUE(logs.isEmpty());
      if (c.encoded) {
        EXPECT_EQ(launchedText(), QString::fromLatin1(c.encoded));
      }
    } else {
      EXPECT_TRUE(launcher->launches.isEmpty());
      // One line, not two: launchBasicUrl calls launch() without canLaunch() before it, so the
      // filter runs once.
      ASSERT_EQ(logs.size(), 1);
      // Only the prefix is compared, since the scheme behind it differs by row; `relative/path`
      // logs `(none)`.
      EXPECT_TRUE(
          logs.at(0).startsWith(QStringLiteral("Refused to launch an address with the scheme ")));
    }
  }
}

TEST_F(UrlLauncherTest, BasicUrlLetsLauncherErrorsThrough) {
  launcher->throwOnLaunch = true;
  // launchBasicUrl has no try block, so the caller must be ready to catch.
  EXPECT_THROW(UrlLauncherUtils::launchBasicUrl(QStringLiteral("https://example.com")),
               std::runtime_error);
}

TEST_F(UrlLauncherTest, CallAndSmsEncodeTheNumber) {
  struct Case {
    const char* phone;
    const char* tel;
  };
  // The input is literal text: `?` and `#` become `%3F` and `%23` and open no query or fragment,
  // and the `%` of `%00` is itself escaped, giving `%2500`.
  const Case cases[] = {
      {"+40722123456", "tel:+40722123456"}, {"+40 722 123 456", "tel:+40%20722%20123%20456"},
      {"0722-123.456", "tel:0722-123.456"}, {"123?body=x#frag", "tel:123%3Fbody%3Dx%23frag"},
      {"1/../2%00", "tel:1%2F..%2F2%2500"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.phone);
    launcher->launches.clear();
    ASSERT_TRUE(UrlLauncherUtils::launchCall(QString::fromLatin1(c.phone)));
    ASSERT_TRUE(UrlLauncherUtils::launchSMS(QString::fromLatin1(c.phone)));
    ASSERT_EQ(launcher->launches.size(), 2);
    EXPECT_EQ(launchedText(0), QString::fromLatin1(c.tel));
    // mid(4) cuts off `tel:`, which holds both helpers to the same encoding of the number.
    EXPECT_EQ(launchedText(1), QStringLiteral("sms:") + QString::fromLatin1(c.tel).mid(4));
    EXPECT_FALSE(launcher->launches.at(0).url.hasQuery());
    EXPECT_FALSE(launcher->launches.at(0).url.hasFragment());
    EXPECT_EQ(launcher->launches.at(0).mode, LaunchMode::platformDefault);
    EXPECT_EQ(launcher->launches.at(1).mode, LaunchMode::platformDefault);
  }
  // The loop never clears the log, so this covers all rows.
  EXPECT_TRUE(logs.isEmpty());
}

TEST_F(UrlLauncherTest, CallAndSmsLogWhenTheyCannotLaunch) {
  // The scheme `tel` or `sms` passes the filter, so the refusal here comes from the launcher's own
  // answer.
  launcher->answer = false;
  EXPECT_FALSE(UrlLauncherUtils::launchCall(QStringLiteral("+40 722")));
  EXPECT_FALSE(UrlLauncherUtils::launchSMS(QStringLiteral("+40 722")));
  EXPECT_TRUE(launcher->launches.isEmpty());
  // The log shows the number as typed, while the address that was checked carries it escaped.
  EXPECT_EQ(logs, QStringList({QStringLiteral("Could not launch call for +40 722"),
                               QStringLiteral("Could not launch SMS for +40 722")}));
  ASSERT_EQ(launcher->checked.size(), 2);
  EXPECT_EQ(QString::fromUtf8(launcher->checked.at(0).toEncoded()),
            QStringLiteral("tel:+40%20722"));
}

TEST_F(UrlLauncherTest, CallLetsLauncherErrorsThrough) {
  launcher->throwOnLaunch = true;
  // The check succeeds first and launch() then throws; neither helper catches it.
  EXPECT_THROW(UrlLauncherUtils::launchCall(QStringLiteral("1")), std::runtime_error);
  EXPECT_THROW(UrlLauncherUtils::launchSMS(QStringLiteral("1")), std::runtime_error);
}

TEST_F(UrlLauncherTest, EmailDrafts) {
  struct Case {
    const char* name;
    const char* email;
    EmailDraft draft;
    const char* address;
  };
  // Placeholders are filled before the text is escaped, so brackets left over in a subject come
  // out as `%5B` and `%5D`. A draft without fields still ends in `?`, because sendEmail appends it
  // unconditionally.
  const Case cases[] = {
      {"neither subject nor body", "ana@example.com", {}, "mailto:ana@example.com?"},
      {"subject filled",
       "ana@example.com",
       {.subject = QStringLiteral("Hello [firstname]"), .receiverName = QStringLiteral("Ana")},
       "mailto:ana@example.com?subject=Hello%20Ana"},
      {"subject without receiver",
       "ana@example.com",
       {.subject = QStringLiteral("Hello [firstname]")},
       "mailto:ana@example.com?subject=Hello%20%5Bfirstname%5D"},
      {"myname is never filled in a subject",
       "ana@example.com",
       {.subject = QStringLiteral("[myname] here"), .senderName = QStringLiteral("Bob")},
       "mailto:ana@example.com?subject=%5Bmyname%5D%20here"},
      {"body placeholders",
       "ana@example.com",
       {.body = QStringLiteral("Hi [firstname], [myname] [other]"),
        .receiverName = QStringLiteral("Ana"),
        .senderName = QStringLiteral("Bob")},
       "mailto:ana@example.com?body=Hi%20Ana%2C%20Bob%20%5Bother%5D"},
      {"subject and body",
       "ana@example.com",
       {.subject = QStringLiteral("S"), .body = QStringLiteral("B")},
       "mailto:ana@example.com?subject=S&body=B"},
      {"empty subject",
       "ana@example.com",
       {.subject = QString("")},
       "mailto:ana@example.com?subject="},
      {"every byte of a value but letters, digits and -._~ is escaped",
       "ana@example.com",
       {.body = QStringLiteral("a/b?c:d@e+f;g=h&i 100%25 50% #x \u00e9~")},
       "mailto:ana@example.com?body=a%2Fb%3Fc%3Ad%40e%2Bf%3Bg%3Dh%26i%20100%2525%2050%25%20%23x%20%C3%"
       "A9~"},
      {"a receiver name cannot add a recipient",
       "ana@example.com",
       {.subject = QStringLiteral("Hello [firstname]"),
        .body = QStringLiteral("Dear [firstname]"),
        .receiverName = QStringLiteral("Ana&bcc=eve@evil.example")},
       "mailto:ana@example.com?subject=Hello%20Ana%26bcc%3Deve%40evil.example&body=Dear%20Ana%26bcc%"
       "3Deve%40evil.example"},
      {"address cannot open a query or name another recipient",
       "ana@example.com?cc=eve@x.y,bo b",
       {},
       "mailto:ana@example.com%3Fcc%3Deve@x.y%2Cbo%20b?"},
      {"plus addressing stays", "ana+tag@example.com", {}, "mailto:ana+tag@example.com?"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    launcher->launches.clear();
    EXPECT_TRUE(UrlLauncherUtils::sendEmail(QString::fromUtf8(c.email), c.draft));
    ASSERT_EQ(launcher->launches.size(), 1);
    EXPECT_EQ(launchedText(), QString::fromUtf8(c.address));
    EXPECT_EQ(launcher->launches.at(0).mode, LaunchMode::platformDefault);
    const QUrl& url = launcher->launches.at(0).url;
    // QUrl counts a bare `?` as a query, so this holds for the rows without subject and body too.
    EXPECT_TRUE(url.hasQuery());
    EXPECT_FALSE(url.hasFragment());
    // One recipient, and no field but the subject and the body.
    EXPECT_EQ(url.path(QUrl::FullyDecoded), QString::fromUtf8(c.email));
    // QUrlQuery splits at a raw `&` only. The escaped `%26bcc%3D` stays inside its value and
    // produces no key of its own.
    for (const auto& [key, value] : QUrlQuery(url).queryItems())
      EXPECT_TRUE(key == "subject" || key == "body") << key.toStdString();
  }
  EXPECT_TRUE(launcher->checked.isEmpty());  // no check first
  EXPECT_TRUE(logs.isEmpty());
}

TEST_F(UrlLauncherTest, EmailLogsLauncherErrors) {
  launcher->throwOnLaunch = true;
  // Unlike the call and SMS helpers, sendEmail turns the exception into false and one log line
  // ending in its text.
  EXPECT_FALSE(UrlLauncherUtils::sendEmail(QStringLiteral("ana@example.com")));
  EXPECT_EQ(logs, QStringList({QStringLiteral("could not open the address: boom")}));
}

TEST_F(UrlLauncherTest, PlaceholdersAreReplacedOnceAndLiterally) {
  // The value for `firstname` looks like a placeholder itself, and `missing` is listed without a
  // value.
  const QList<std::pair<QString, std::optional<QString>>> values = {
      {QStringLiteral("firstname"), QStringLiteral("[myname]")},
      {QStringLiteral("myname"), QStringLiteral("Bob")},
      {QStringLiteral("missing"), std::nullopt}};
  // The text is scanned once and replacements are not scanned again, so the inserted `[myname]`
  // survives while the one in the text becomes `Bob`. `[]` has a name that is not listed and `[x`
  // never closes, so both stay.
  EXPECT_EQ(UrlLauncherUtils::fillPlaceholders(
                QStringLiteral("[firstname] [myname] [missing] [] [x"), values),
            QStringLiteral("[myname] Bob [missing] [] [x"));
  // The shortest run between brackets, on one line.
  EXPECT_EQ(UrlLauncherUtils::fillPlaceholders(QStringLiteral("[[myname]] [my\nname]"), values),
            QStringLiteral("[[myname]] [my\nname]"));
  // The match ends at the first `]`; the second one is copied as the tail.
  EXPECT_EQ(UrlLauncherUtils::fillPlaceholders(QStringLiteral("[myname]]"), values),
            QStringLiteral("Bob]"));
}

TEST_F(UrlLauncherTest, WhatsAppOpensClickToChatWithTheGreeting) {
  EXPECT_TRUE(UrlLauncherUtils::launchWhatsApp(QStringLiteral("+40 (722) 123-456")));
  ASSERT_EQ(launcher->launches.size(), 1);
  // Everything but the digits 0 to 9 is dropped from the number, and the comma and blank of the
  // greeting are escaped.
  EXPECT_EQ(launchedText(), QStringLiteral("https://wa.me/40722123456?text=Salut%2C%20"));
  EXPECT_EQ(launcher->launches.at(0).mode, LaunchMode::externalApplication);
  EXPECT_TRUE(launcher->checked.isEmpty());

  launcher->launches.clear();
  EXPECT_TRUE(UrlLauncherUtils::launchWhatsApp(QStringLiteral("1?x=1#/../")));
  // Of `1?x=1#/../` only the two ones are digits, hence `11`.
  EXPECT_EQ(launchedText(), QStringLiteral("https://wa.me/11?text=Salut%2C%20"));

  launcher->throwOnLaunch = true;
  EXPECT_FALSE(UrlLauncherUtils::launchWhatsApp(QStringLiteral("1")));
  // The two successful launches logged nothing, so the failure is the only line.
  EXPECT_EQ(logs, QStringList({QStringLiteral("Error: Can't launch WhatsApp - boom")}));
}

TEST_F(UrlLauncherTest, TelegramResolvesTheNumberWithoutBlanks) {
  EXPECT_TRUE(UrlLauncherUtils::launchTelegram(QStringLiteral("+40 722 123 456")));
  ASSERT_EQ(launcher->launches.size(), 1);
  // Only blanks are removed. The `+` stays and is escaped as `%2B`, unlike in a `tel:` path, where
  // it is kept.
  EXPECT_EQ(launchedText(), QStringLiteral("tg://resolve?phone=%2B40722123456"));
  EXPECT_EQ(launcher->launches.at(0).mode, LaunchMode::externalApplication);
  // Both lines are written before the launcher is asked, so they appear even if nothing opens.
  EXPECT_EQ(logs, QStringList({QStringLiteral("get clean phone +40722123456"),
                               QStringLiteral("launchingUrl: tg://resolve?phone=%2B40722123456")}));

  launcher->launches.clear();
  logs.clear();
  EXPECT_TRUE(UrlLauncherUtils::launchTelegram(QStringLiteral("1&domain=evil#x")));
  EXPECT_EQ(launchedText(), QStringLiteral("tg://resolve?phone=1%26domain%3Devil%23x"));
  // Decoding gives back the whole input behind `phone=`, which shows that `&` and `#` travelled as
  // data and not as separators.
  EXPECT_EQ(launcher->launches.at(0).url.query(QUrl::FullyDecoded),
            QStringLiteral("phone=1&domain=evil#x"));
}

TEST_F(UrlLauncherTest, TelegramDoesNothingWhenItCannotLaunch) {
  launcher->answer = false;
  EXPECT_FALSE(UrlLauncherUtils::launchTelegram(QStringLiteral("123")));
  // A negative answer returns false without a log line of its own, unlike launchCall and
  // launchSMS.
  EXPECT_EQ(launcher->checked.size(), 1);
  EXPECT_TRUE(launcher->launches.isEmpty());
  EXPECT_EQ(logs.size(), 2);  // the clean phone and the address, nothing more
}

TEST_F(UrlLauncherTest, TelegramLogsLauncherErrors) {
  launcher->throwOnLaunch = true;
  EXPECT_FALSE(UrlLauncherUtils::launchTelegram(QStringLiteral("123")));
  // The number and the address are logged before the failure, so the error is the last line.
  EXPECT_EQ(logs.last(), QStringLiteral("Error: Can't launch telegram - boom"));
}

// The desktop launcher itself, observed through Qt's URL handlers.
class UrlSink : public QObject {
  Q_OBJECT
public:
  QList<QUrl> opened;
public slots:
  // Qt finds this by the name given to setUrlHandler(), so it must remain a slot taking a QUrl,
  // and a rename must change that string too.
  void open(const QUrl& url) { opened.append(url); }
};

TEST(DesktopUrlLauncherTest, HandsOnlyAllowedSchemesToTheDesktop) {
  UrlSink sink;
  // `file` and `javascript` get handlers as well, so an address that slipped past the filter would
  // show up in the sink instead of reaching the desktop.
  const QStringList schemes = {QStringLiteral("https"), QStringLiteral("file"),
                               QStringLiteral("javascript"), QStringLiteral("tel")};
  for (const QString& scheme : schemes) QDesktopServices::setUrlHandler(scheme, &sink, "open");
  QStringList logs;
  setConsoleLogSink([&](const QString& line) { logs.append(line); });

  DesktopUrlLauncher desktop;
  EXPECT_TRUE(desktop.canLaunch(QUrl(QStringLiteral("https://example.com"))));
  // canLaunch() only tests the address and logs nothing, so this refusal is absent from the
  // expected log.
  EXPECT_FALSE(desktop.canLaunch(QUrl(QStringLiteral("file:///etc/passwd"))));
  EXPECT_TRUE(
      desktop.launch(QUrl(QStringLiteral("https://example.com")), LaunchMode::externalApplication));
  EXPECT_TRUE(desktop.launch(QUrl(QStringLiteral("tel:+40722")), LaunchMode::platformDefault));
  EXPECT_FALSE(
      desktop.launch(QUrl(QStringLiteral("file:///etc/passwd")), LaunchMode::externalApplication));
  EXPECT_FALSE(
      desktop.launch(QUrl(QStringLiteral("javascript:alert(1)")), LaunchMode::platformDefault));

  // Clean-up comes before the ASSERT, which leaves the test on failure: the handlers refer to the
  // local sink and the log lambda to the local list.
  for (const QString& scheme : schemes) QDesktopServices::unsetUrlHandler(scheme);
  setConsoleLogSink(nullptr);
  ASSERT_EQ(sink.opened.size(), 2);
  EXPECT_EQ(sink.opened.at(0), QUrl(QStringLiteral("https://example.com")));
  EXPECT_EQ(sink.opened.at(1), QUrl(QStringLiteral("tel:+40722")));
  EXPECT_EQ(logs, QStringList(
                      {QStringLiteral("Refused to launch an address with the scheme file"),
                       QStringLiteral("Refused to launch an address with the scheme javascript")}));
}

}  // namespace

#include "url_launcher_test.moc"
