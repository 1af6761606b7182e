// Outside input stays inert, end to end: a conversation and a mail sender named with markup whose
// picture points at a listener of the road's own. The chat list and the mail page show the names
// as typed; opening the mail, whose body names that listener in every way a body can (a picture,
// a table and a body background, a CSS url, a srcset) and holds raw control characters, sends
// nothing there and shows the whole text until the member presses "Show" on the pictures bar.
// Beside it: a message of markup reaches the desktop's notification server escaped, and names in
// the relationship mini-app and the CRM show as typed.
#include "sandbox/road_fixture.h"
#include "sandbox/sign_in_road.h"
#include "support/centrifugo_server.h"
#include "support/fake_chat_service.h"
#include "support/fake_crm_service.h"
#include "support/fake_relationship_service.h"
#include "support/jmap_server.h"
#include "support/stub_http_server.h"
#include "support/stub_notification_server.h"
#include "support/test_certificates.h"

#include <QDBusConnection>
#include <QDBusError>
#include <QEventLoop>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QRegularExpression>
#include <QSslConfiguration>
#include <QTest>

// Named: the roads are built as one unit, and their file-local names meet.
namespace inert_road {
namespace {

const QString kListItem = QStringLiteral("list item");
const QString kPageTab = QStringLiteral("page tab");
const QString kLabel = QStringLiteral("label");
const QString kPicturesHidden = QStringLiteral("Pictures from the web are hidden");

// A transparent 1 x 1 GIF: what a tracking picture answers.
const QByteArray kPixel =
    QByteArray::fromBase64("R0lGODlhAQABAIAAAAAAAP///yH5BAEAAAAALAAAAAABAAEAAAIBRAA7");

// A JMAP call or upload to the real mailbox as alice, trusting its certificate; the answer's JSON.
std::optional<Json> jmapRequest(const QUrl& url, const QByteArray& body, const QByteArray& type) {
  JmapServer* server = JmapServer::get();
  if (!server) return std::nullopt;
  QNetworkAccessManager network;
  QNetworkRequest request(url);
  QSslConfiguration tls = QSslConfiguration::defaultConfiguration();
  tls.setCaCertificates({TestCertificates::get().caCertificate, server->certificate()});
  request.setSslConfiguration(tls);
  request.setRawHeader("Authorization",
                       "Bearer " + server->token(QStringLiteral("alice")).toUtf8());
  if (!type.isEmpty()) request.setRawHeader("Content-Type", type);
  QNetworkReply* reply = body.isNull() ? network.get(request) : network.post(request, body);
  QEventLoop loop;
  QObject::connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
  loop.exec();
  reply->deleteLater();
  if (reply->error() != QNetworkReply::NoError) return std::nullopt;
  auto answer = parseJson(reply->readAll());
  if (!answer) return std::nullopt;
  return *answer;
}

// Puts a raw message into alice's Inbox (upload, then Email/import), as a delivery would.
QString appendToInbox(const QByteArray& rfc822) {
  JmapServer* server = JmapServer::get();
  if (!server) return JmapServer::startError();
  const auto session = jmapRequest(QUrl(server->sessionUrlHttps()), QByteArray(), "");
  if (!session) return QStringLiteral("no JMAP session");
  const std::string account =
      (*session)["primaryAccounts"].value("urn:ietf:params:jmap:mail", std::string());
  // The session names its addresses relative to itself, as the server's own tests read them.
  const QUrl base(server->sessionUrlHttps());
  QString upload = server->sessionUrlHttps();
  upload.replace(QLatin1String("/jmap/"),
                 QStringLiteral("/jmap/upload/%1/").arg(QString::fromStdString(account)));
  const QUrl api =
      base.resolved(QUrl(QString::fromStdString((*session).value("apiUrl", std::string()))));
  const auto blob = jmapRequest(QUrl(upload), rfc822, "message/rfc822");
  if (!blob) return QStringLiteral("the upload failed");
  // One method call of the mail capability; the answer's arguments.
  const auto call = [&](const char* method, Json arguments) -> std::optional<Json> {
    arguments["accountId"] = account;
    const Json request{
        {"using", Json::array({"urn:ietf:params:jmap:core", "urn:ietf:params:jmap:mail"})},
        {"methodCalls", Json::array({Json::array({method, arguments, "c"})})}};
    const auto answer =
        jmapRequest(api, QByteArray::fromStdString(request.dump()), "application/json");
    if (!answer) return std::nullopt;
    return (*answer)["methodResponses"][0][1];
  };
  const auto boxes = call("Mailbox/query", Json{{"filter", {{"role", "inbox"}}}});
  if (!boxes || (*boxes)["ids"].empty()) return QStringLiteral("no Inbox");
  const std::string inbox = (*boxes)["ids"][0].get<std::string>();
  const Json email{{"blobId", (*blob)["blobId"]},
                   {"mailboxIds", {{inbox, true}}},
                   {"receivedAt", toStd(QDateTime::currentDateTimeUtc().toString(Qt::ISODate))}};
  const auto imported = call("Email/import", Json{{"emails", {{"one", email}}}});
  if (!imported || !(*imported)["created"].contains("one"))
    return QStringLiteral("the import failed");
  return {};
}

class InertRoadTest : public RoadFixture {
protected:
  // Requests the listener received for its picture.
  int pixelRequests() const { return listener.requestCount(); }
  // Opens an application from the Apps section's launcher.
  bool openApp(const QString& tile) {
    if (!press(kPageTab, QStringLiteral("Apps")) ||
        !tree->waitFor(atspi_role::button, QStringLiteral("Relationships"), kPatienceMs))
      return false;
    QTest::qWait(500);  // the tiles settle once the member's applications arrive
    return press(atspi_role::button, tile);
  }

  StubHttpServer listener{TestCertificates::get().serverConfiguration()};
};

TEST_F(InertRoadTest, MarkupInNamesAndMailsIsShownAsTypedAndFetchesNothing) {
  listener.on("GET", "/pixel", StubResponse::bytes(kPixel, "image/gif"));
  const QString pixel = listener.url("/pixel").toString();
  const QString hostile = QStringLiteral("<b>x</b><img src=\"%1\">").arg(pixel);

  // A conversation named with markup.
  for (Json& conversation : sandbox->chat().conversations)
    if (conversation.value("id", std::string()) == Sandbox::kReadConversation)
      conversation["name"] = toStd(hostile);

  // A mail from a sender named with markup, whose body names the listener every way it can.
  const QString mailOff = sandbox->startMail();
  ASSERT_TRUE(mailOff.isEmpty()) << mailOff.toStdString();
  const QByteArray html =
      QStringLiteral(
          "<html><body style=\"background-image:url(%1?body)\">"
          "<p>Quarterly \x01numbers\x01 are in.<img src=\"%1?img\" alt=\"chart\"></p>"
          "<table background=\"%1?table\"><tr><td>Cell text</td></tr></table>"
          "<div style=\"color:#333;background: url(%1?div)\">Styled text</div>"
          "<img src=\"data:image/gif;base64,R0lGODlhAQABAAAAACw=\" srcset=\"%1?srcset 2x\">"
          "<p>Closing line\x01 kept.</p></body></html>")
          .arg(pixel)
          .toUtf8();
  const QByteArray rfc822 = "From: =?UTF-8?B?" + hostile.toUtf8().toBase64() +
                            "?= <mallory@example.com>\r\n"
                            "To: alice@example.com\r\n"
                            "Subject: Quarterly figures\r\n"
                            "Message-ID: <inert-road@example.com>\r\n"
                            "Date: " +
                            QDateTime::currentDateTimeUtc().toString(Qt::RFC2822Date).toUtf8() +
                            "\r\n"
                            "MIME-Version: 1.0\r\n"
                            "Content-Type: text/html; charset=utf-8\r\n"
                            "Content-Transfer-Encoding: base64\r\n\r\n" +
                            html.toBase64() + "\r\n";
  const QString appended = appendToInbox(rfc822);
  ASSERT_TRUE(appended.isEmpty()) << appended.toStdString();

  ASSERT_NO_FATAL_FAILURE(startProgram());
  const QString failed =
      sign_in_road::signIn(*desktop, QLatin1String(Sandbox::kMemberA.email),
                           QLatin1String(Sandbox::kPasswordA), QStringLiteral("inert-1-"));
  ASSERT_TRUE(failed.isEmpty()) << failed.toStdString() << "\n" << context();

  // ---- The chat list names the conversation as typed.
  ASSERT_TRUE(press(kPageTab, QStringLiteral("Chat"))) << context();
  ASSERT_TRUE(tree->waitFor(kListItem, hostile, kPatienceMs))
      << "the conversation's name did not show as typed\n"
      << context();
  desktop->saveScreenshot(QStringLiteral("inert-2-chat-list"));

  // ---- The mail page lists the sender as typed.
  ASSERT_TRUE(openApp(QStringLiteral("Mail"))) << context();
  const auto row = tree->waitFor(kListItem, hostile, kPatienceMs);
  ASSERT_TRUE(row) << "the sender did not show as typed\n" << context();
  desktop->saveScreenshot(QStringLiteral("inert-3-mail-list"));

  // ---- Opening it: the bar, the whole text, and nothing sent to the listener.
  ASSERT_TRUE(desktop->click(row->centre()));
  ASSERT_TRUE(tree->waitFor(kLabel, kPicturesHidden, kPatienceMs)) << context();
  const auto show = tree->waitFor(atspi_role::button, QStringLiteral("Show"), kPatienceMs);
  ASSERT_TRUE(show) << context();
  bool wholeText = false;
  for (const auto& element : tree->findAll(atspi_role::textField, QStringLiteral("Message body"))) {
    const QString text = tree->text(element);
    if (text.contains(QStringLiteral("Quarterly numbers are in.")) &&
        text.contains(QStringLiteral("Closing line kept.")) &&
        text.contains(QStringLiteral("Styled text")) && text.contains(QStringLiteral("Cell text")))
      wholeText = true;
  }
  EXPECT_TRUE(wholeText) << "the body's text was cut\n" << context();
  desktop->saveScreenshot(QStringLiteral("inert-4-mail-held"));
  EXPECT_EQ(pixelRequests(), 0) << listener.requests().size();

  // ---- "Show": the picture from the web comes, and only the picture (no background, no srcset).
  ASSERT_TRUE(desktop->click(show->centre()));
  ASSERT_TRUE(waitUntil([&] { return pixelRequests() >= 1; }, kPatienceMs)) << context();
  ASSERT_TRUE(waitUntil([&] { return !tree->find(kLabel, kPicturesHidden); }, kPatienceMs))
      << context();
  desktop->saveScreenshot(QStringLiteral("inert-5-mail-shown"));
  QStringList asked;
  for (const auto& request : listener.requests()) asked << QString::fromUtf8(request.target);
  EXPECT_EQ(asked, QStringList{QStringLiteral("/pixel?img")});
}

// A hostile body: its name (the sender's, as the list shows it), its HTML (`%1`: the listener's
// address for this body, `%2`: the same with its first letter written as an entity) and what the
// listener may be asked once the member shows the pictures, beside the body's own picture.
struct HostileMail {
  const char* name;
  const char* html;
  QStringList after;
};

// Every way a body can name an address, each in a mail of its own from a sender of its own, on the
// real mailbox: opening it sends nothing to the listener; "Show" fetches its pictures and nothing
// else. Each mail arrives while the page is open and is opened at the top of the list.
TEST_F(InertRoadTest, NoHostileBodyFetchesAnythingBeforeTheMemberAsks) {
  const QList<HostileMail> bodies{
      {"Style closed with a blank",
       "<style>td{background-image:url(%1style)}</style ><table><tr><td>Cell</td></tr></table>",
       {}},
      {"Style closed in capitals",
       "<STYLE>p{background-image:url(%1style)}</STYLE\n><p>Line</p>",
       {}},
      {"Style import and url",
       "<style>@import url(%1import);p{background:url(%1url)}</style ><p>Line</p>",
       {}},
      {"Background attributes",
       "<table background=\"%1table\"><tr><td background=\"%1cell\">Cell</td></tr></table>",
       {}},
      {"Style attribute with entities",
       "<div style=\"background-image:&#x75;rl(%1entity)\">Line</div>"
       "<p style=\"background:u&#114;l(&quot;%1quoted&quot;)\">Line</p>",
       {}},
      {"Linked style sheet", "<link rel=stylesheet href=\"%1sheet\"><p>Line</p>", {}},
      {"Svg image", "<svg><image href=\"%1svg\"/></svg><p>Line</p>", {}},
      {"Video poster", "<video poster=\"%1poster\"></video><p>Line</p>", {}},
      {"Srcset",
       "<img src=\"data:image/gif;base64,R0lGODlhAQABAAAAACw=\" srcset=\"%1srcset 2x\">",
       {}},
      {"Base address", "<base href=\"%1\"><img src=\"relative.png\" alt=\"relative\">", {}},
      {"Meta refresh", "<meta http-equiv=refresh content=\"0;url=%1refresh\"><p>Line</p>", {}},
      {"Objects and frames",
       "<object data=\"%1object\"></object><embed src=\"%1embed\"><iframe src=\"%1frame\">"
       "</iframe><p>Line</p>",
       {}},
      {"Picture spelt with entities", "<img src=\"%2spelt\" alt=\"spelt\">", {"spelt"}},
  };
  listener.on("GET", QRegularExpression(QStringLiteral(".*")),
              StubResponse::bytes(kPixel, "image/gif"));
  const QString mailOff = sandbox->startMail();
  ASSERT_TRUE(mailOff.isEmpty()) << mailOff.toStdString();
  ASSERT_NO_FATAL_FAILURE(startProgram());
  const QString failed =
      sign_in_road::signIn(*desktop, QLatin1String(Sandbox::kMemberA.email),
                           QLatin1String(Sandbox::kPasswordA), QStringLiteral("hostile-1-"));
  ASSERT_TRUE(failed.isEmpty()) << failed.toStdString() << "\n" << context();
  ASSERT_TRUE(openApp(QStringLiteral("Mail"))) << context();
  ASSERT_TRUE(tree->waitFor(kListItem, QStringLiteral("Carol"), kPatienceMs)) << context();

  int number = 0;
  for (const HostileMail& mail : bodies) {
    SCOPED_TRACE(mail.name);
    ++number;
    const QString prefix = QStringLiteral("/%1-").arg(number);
    const QString base = listener.url(prefix).toString();
    const QString spelt = QStringLiteral("&#x68;") + base.mid(1);
    const QByteArray html =
        (QString::fromUtf8(mail.html).replace("%2", spelt).replace("%1", base) +
         QStringLiteral("<p>Seen <img src=\"%1img\" alt=\"tracker\"></p>").arg(base))
            .toUtf8();
    const QString sender = QString::fromUtf8(mail.name);
    const QByteArray rfc822 =
        "From: " + sender.toUtf8() + " <hostile" + QByteArray::number(number) +
        "@example.com>\r\nTo: alice@example.com\r\nSubject: Figures " + QByteArray::number(number) +
        "\r\nMessage-ID: <hostile-" + QByteArray::number(number) + "@example.com>\r\nDate: " +
        QDateTime::currentDateTimeUtc().toString(Qt::RFC2822Date).toUtf8() +
        "\r\nMIME-Version: 1.0\r\nContent-Type: text/html; charset=utf-8\r\n"
        "Content-Transfer-Encoding: base64\r\n\r\n" +
        html.toBase64() + "\r\n";
    const QString appended = appendToInbox(rfc822);
    ASSERT_TRUE(appended.isEmpty()) << appended.toStdString();

    // The new mail comes at the top of the list with a refresh; opening it holds its pictures.
    ASSERT_TRUE(press(atspi_role::button, QStringLiteral("More actions"))) << context();
    ASSERT_TRUE(press(QStringLiteral("menu item"), QStringLiteral("Refresh"))) << context();
    const auto row = tree->waitFor(kListItem, sender, kPatienceMs);
    ASSERT_TRUE(row) << context();
    ASSERT_TRUE(desktop->click(row->centre()));
    ASSERT_TRUE(tree->waitFor(kLabel, kPicturesHidden, kPatienceMs)) << context();
    const auto show = tree->waitFor(atspi_role::button, QStringLiteral("Show"), kPatienceMs);
    ASSERT_TRUE(show) << context();
    desktop->saveScreenshot(QStringLiteral("hostile-%1-held").arg(number));
    const auto asked = [&] {
      QStringList paths;
      for (const auto& request : listener.requests()) {
        const QString target = QString::fromUtf8(request.target);
        if (target.startsWith(prefix)) paths << target.mid(prefix.size());
      }
      paths.sort();
      return paths;
    };
    EXPECT_EQ(asked(), QStringList()) << "fetched before the member asked";

    // "Show": its pictures come, and nothing else.
    ASSERT_TRUE(desktop->click(show->centre()));
    QStringList expected = mail.after;
    expected << QStringLiteral("img");
    expected.sort();
    ASSERT_TRUE(waitUntil([&] { return asked().size() >= expected.size(); }, kPatienceMs))
        << context();
    ASSERT_TRUE(waitUntil([&] { return !tree->find(kLabel, kPicturesHidden); }, kPatienceMs))
        << context();
    desktop->saveScreenshot(QStringLiteral("hostile-%1-shown").arg(number));
    EXPECT_EQ(asked(), expected);
  }
}

// Another member's message made of markup, arriving while the member is in another window, reaches
// a notification server that reads markup in its body escaped there: the server shows the tags as
// typed and never fetches the picture they name.
TEST_F(InertRoadTest, AMessageOfMarkupReachesTheNotificationServerEscaped) {
  listener.on("GET", "/pixel", StubResponse::bytes(kPixel, "image/gif"));
  const QString hostile =
      QStringLiteral("<b>x</b><img src=\"%1\">").arg(listener.url("/pixel").toString());
  const auto escaped = [](QString text) {
    return text.replace(QLatin1Char('&'), QLatin1String("&amp;"))
        .replace(QLatin1Char('<'), QLatin1String("&lt;"))
        .replace(QLatin1Char('>'), QLatin1String("&gt;"));
  };
  for (Json& conversation : sandbox->chat().conversations)
    if (conversation.value("id", std::string()) == Sandbox::kReadConversation)
      conversation["name"] = toStd(hostile);

  ASSERT_NO_FATAL_FAILURE(startProgram());
  // The session's notification server, one that reads markup in what it shows.
  StubNotificationServer server;
  server.capabilities << QStringLiteral("body-markup");
  ASSERT_TRUE(
      serveNotificationsOn(desktop->sessionBusAddress(), QStringLiteral("inert-server"), server));
  const QString failed =
      sign_in_road::signIn(*desktop, QLatin1String(Sandbox::kMemberA.email),
                           QLatin1String(Sandbox::kPasswordA), QStringLiteral("inert-notify-1-"));
  ASSERT_TRUE(failed.isEmpty()) << failed.toStdString() << "\n" << context();
  const QString personal = QStringLiteral("user:") + QLatin1String(Sandbox::kMemberA.ssoId);
  ASSERT_TRUE(sandbox->realtime().waitFor(
      [&] { return !sandbox->realtime().subscribers(personal).isEmpty(); }, kPatienceMs))
      << context();

  // The member switches to another window; the program's window is no longer the active one.
  const auto windowActive = [&] {
    for (const auto& frame : tree->findAll(QStringLiteral("frame")))
      if (frame.has(AccessibleTree::Active)) return true;
    return false;
  };
  ASSERT_TRUE(waitUntil(windowActive, kPatienceMs)) << context();
  ASSERT_TRUE(desktop->switchAway());
  ASSERT_TRUE(waitUntil([&] { return !windowActive(); }, kPatienceMs)) << context();

  // Bogdan's message comes: one notification, its text escaped.
  ASSERT_TRUE(sandbox->postAsB(QLatin1String(Sandbox::kReadConversation), hostile));
  ASSERT_TRUE(waitUntil([&] { return !server.posted.isEmpty(); }, kPatienceMs))
      << "no desktop notification came\n"
      << context();
  desktop->saveScreenshot(QStringLiteral("inert-notify-2-away"));
  const PostedNotification& posted = server.posted.first();
  // The title is plain text to every server (markup is read in the body only): it goes as typed,
  // and only the body is escaped.
  EXPECT_EQ(posted.summary, hostile);
  EXPECT_EQ(posted.body, escaped(hostile));
  EXPECT_EQ(server.posted.size(), 1);
  EXPECT_EQ(pixelRequests(), 0);
}

// The relationship mini-app names a contact, a group and a tag with markup as typed, and fetches
// nothing.
TEST_F(InertRoadTest, ARelationshipContactGroupAndTagNamedWithMarkupShowAsTyped) {
  const auto en = [](const char* key) {
    return sign_in_road::translated(QStringLiteral("en"), QLatin1String(key));
  };
  listener.on("GET", "/pixel", StubResponse::bytes(kPixel, "image/gif"));
  const QString hostile =
      QStringLiteral("<b>x</b><img src=\"%1\">").arg(listener.url("/pixel").toString());
  auto& network = sandbox->relationship();
  for (Json& contact : network.contacts)
    if (contact.value("id", 0) == 101) {
      contact["first_name"] = toStd(hostile);
      contact["last_name"] = "Pop";
    }
  for (Json& group : network.groups)
    if (group.value("title", std::string()) == "Work") group["title"] = toStd(hostile);
  for (Json& tag : network.tags)
    if (tag.value("name", std::string()) == "Friends") tag["name"] = toStd(hostile);

  ASSERT_NO_FATAL_FAILURE(startProgram());
  const QString failed =
      sign_in_road::signIn(*desktop, QLatin1String(Sandbox::kMemberA.email),
                           QLatin1String(Sandbox::kPasswordA), QStringLiteral("inert-network-1-"));
  ASSERT_TRUE(failed.isEmpty()) << failed.toStdString() << "\n" << context();
  ASSERT_TRUE(press(kPageTab, en("apps"))) << context();
  ASSERT_TRUE(press(atspi_role::button, QStringLiteral("Relationships"))) << context();
  ASSERT_TRUE(tree->waitFor(atspi_role::button, en("allow_access"), kPatienceMs)) << context();
  ASSERT_TRUE(desktop->key(QStringLiteral("Escape")));

  // The home's missed reminder names the contact as typed.
  ASSERT_TRUE(tree->waitFor(atspi_role::button, hostile + QStringLiteral(" Pop"), kPatienceMs))
      << "the contact's name did not show as typed\n"
      << context();
  desktop->saveScreenshot(QStringLiteral("inert-network-2-home"));

  // The groups sheet names the group as typed.
  ASSERT_TRUE(press(atspi_role::button, en("settings"))) << context();
  ASSERT_TRUE(press(atspi_role::button, en("groups"))) << context();
  ASSERT_TRUE(tree->waitFor(atspi_role::button, hostile, kPatienceMs))
      << "the group's name did not show as typed\n"
      << context();
  desktop->saveScreenshot(QStringLiteral("inert-network-3-groups"));

  // Back on the settings page, the tags sheet names the tag as typed once pulled down to read
  // the service again (it opens on the stored tags, which this new program has none of): pulled
  // by its empty state, which takes no press of its own.
  ASSERT_TRUE(desktop->key(QStringLiteral("Escape")));
  ASSERT_TRUE(press(atspi_role::button, en("tags"))) << context();
  const auto empty = tree->waitFor(kLabel, en("no_tags"), kPatienceMs);
  ASSERT_TRUE(empty) << "no empty tags sheet\n" << context();
  ASSERT_TRUE(desktop->drag(empty->centre(), empty->centre() + QPoint(0, 220), 0)) << context();
  ASSERT_TRUE(tree->waitFor(kLabel, hostile, kPatienceMs))
      << "the tag's name did not show as typed\n"
      << context();
  desktop->saveScreenshot(QStringLiteral("inert-network-4-tags"));
  EXPECT_EQ(pixelRequests(), 0);
}

// The CRM names a deal and its contact with markup as typed, and fetches nothing.
TEST_F(InertRoadTest, ACrmDealAndItsContactNamedWithMarkupShowAsTyped) {
  listener.on("GET", "/pixel", StubResponse::bytes(kPixel, "image/gif"));
  const QString hostile =
      QStringLiteral("<b>x</b><img src=\"%1\">").arg(listener.url("/pixel").toString());
  Json& deal = sandbox->crm().opportunities[Sandbox::kCrmOpportunityAcme];
  deal["name"] = toStd(hostile);
  deal["contact"]["first_name"] = toStd(hostile);

  ASSERT_NO_FATAL_FAILURE(startProgram());
  const QString failed =
      sign_in_road::signIn(*desktop, QLatin1String(Sandbox::kMemberA.email),
                           QLatin1String(Sandbox::kPasswordA), QStringLiteral("inert-crm-1-"));
  ASSERT_TRUE(failed.isEmpty()) << failed.toStdString() << "\n" << context();
  ASSERT_TRUE(openApp(QStringLiteral("CRM"))) << context();

  // The pipeline's card names the deal as typed; so does its page, with its contact.
  ASSERT_TRUE(press(kPageTab, QStringLiteral("Opportunities"))) << context();
  const auto card = tree->waitFor(atspi_role::button, hostile, kPatienceMs);
  ASSERT_TRUE(card) << "the deal's name did not show as typed\n" << context();
  desktop->saveScreenshot(QStringLiteral("inert-crm-2-pipeline"));
  ASSERT_TRUE(desktop->click(card->centre()));
  // The page draws the contact's name (not read out on its own: the screenshot shows it).
  ASSERT_TRUE(tree->waitFor(atspi_role::button, QStringLiteral("Move to Won"), kPatienceMs))
      << "the card opened no opportunity page\n"
      << context();
  QTest::qWait(500);  // the page slides in
  desktop->saveScreenshot(QStringLiteral("inert-crm-3-deal"));
  EXPECT_EQ(pixelRequests(), 0);
}

}  // namespace
}  // namespace inert_road
