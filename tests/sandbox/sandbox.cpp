#include "sandbox/sandbox.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QRandomGenerator>
#include <stdexcept>

#include "support/async.h"
#include "support/centrifugo_server.h"
#include "support/fake_agents_service.h"
#include "support/fake_chat_service.h"
#include "support/fake_core_service.h"
#include "support/fake_notifications_service.h"
#include "support/fake_relationship_service.h"
#include "support/test_certificates.h"
#include "support/voice_agent_server.h"

namespace {

QString isoUtc(const QDateTime& when) {
  return when.toUTC().toString(Qt::ISODateWithMs).replace(QStringLiteral("+00:00"), "Z");
}

Json person(const Sandbox::Member& m) {
  return Json{{"sso_id", m.ssoId},
              {"display_name", std::string(m.firstName) + " " + m.lastName},
              {"first_name", m.firstName},
              {"last_name", m.lastName},
              {"email", m.email}};
}

Json application(qint64 id, const char* type, const char* name) {
  return Json{{"id", id},
              {"name", name},
              {"instance_type", Json{{"type", type}}},
              {"token", std::string("sandbox-app-") + type}};
}

void writeFile(const QString& path, const QByteArray& bytes) {
  QFile file(path);
  if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(bytes) != bytes.size())
    throw std::runtime_error("sandbox: cannot write " + path.toStdString());
}

QString randomToken(const char* kind) {
  return QStringLiteral("%1-%2")
      .arg(QLatin1String(kind))
      .arg(QRandomGenerator::global()->generate64(), 16, 16, QLatin1Char('0'));
}

}  // namespace

Sandbox::Sandbox(const QString& folder) {
  const auto tls = TestCertificates::get().serverConfiguration();
  core_ = std::make_unique<FakeCoreService>();
  chat_ = std::make_unique<FakeChatService>(tls);
  agents_ = std::make_unique<FakeAgentsService>(tls);
  notifications_ = std::make_unique<FakeNotificationsService>();
  relationship_ = std::make_unique<FakeRelationshipService>();
  realtime_ = std::make_unique<CentrifugoTestServer>(tls);
  voice_ = std::make_unique<VoiceAgentServer>(tls);
  if (core_->server().port() == 0 || chat_->port() == 0 || agents_->server().port() == 0 ||
      notifications_->server().port() == 0 || relationship_->server().port() == 0 ||
      realtime_->port() == 0 || voice_->socket().port() == 0)
    throw std::runtime_error("sandbox: a service could not listen on 127.0.0.1");

  connect(&core_->server(), &StubHttpServer::requestReceived, this,
          [this](const RecordedRequest& r) { record(QStringLiteral("core"), r); });
  connect(&agents_->server(), &StubHttpServer::requestReceived, this,
          [this](const RecordedRequest& r) { record(QStringLiteral("agents"), r); });
  connect(&notifications_->server(), &StubHttpServer::requestReceived, this,
          [this](const RecordedRequest& r) { record(QStringLiteral("notifications"), r); });
  connect(&relationship_->server(), &StubHttpServer::requestReceived, this,
          [this](const RecordedRequest& r) { record(QStringLiteral("relationship"), r); });
  chat_->onRequest = [this](const RecordedRequest& r) { record(QStringLiteral("chat"), r); };

  seed();
  relationship_->seed();  // member A's network: two contacts, groups, tags, notifications
  writeSettings(folder);
}

Sandbox::~Sandbox() = default;

QString Sandbox::settingsPath() const { return settingsPath_; }

QString Sandbox::personalChannelOfA() {
  return QStringLiteral("user:") + QLatin1String(kMemberA.ssoId);
}

void Sandbox::record(const QString& service, const RecordedRequest& request) {
  // The path only: queries and bodies may carry what a log must not.
  const QString line = service + ' ' + request.method + ' ' + request.path;
  served_ << line;
  emit requestServed(line);
}

bool Sandbox::hasServed(const QString& service, const QString& method, const QString& path) const {
  return served_.contains(service + ' ' + method + ' ' + path);
}

bool Sandbox::waitForServed(const QString& service, const QString& method, const QString& path,
                            int timeoutMs) const {
  return waitUntil([&] { return hasServed(service, method, path); }, timeoutMs);
}

QStringList Sandbox::secrets() const {
  QStringList all = core_->issuedTokens;
  all << QLatin1String(kPasswordA) << chat_->realtimeToken;
  return all;
}

void Sandbox::seed() {
  const QDateTime now = QDateTime::currentDateTimeUtc();
  const Json organization{{"id", kOrganizationId},
                          {"name", kOrganizationName},
                          {"domain_name", kDomain},
                          {"logo", nullptr}};

  // Core: A finds the organisation by e-mail, signs in with a password, reads the profile.
  auto& core = *core_;
  core.members.insert(QLatin1String(kMemberA.email),
                      {QLatin1String(kPasswordA), QLatin1String(kDomain), kOrganizationId});
  core.organizationsByEmail[QLatin1String(kMemberA.email)] = {organization};
  core.authMethods[QLatin1String(kDomain)] =
      Json::array({Json{{"method", "password"}, {"enabled", true}},
                   Json{{"method", "email_otp"}, {"enabled", true}}});
  Json current = organization;
  current["current"] = true;
  core.myOrganizations = Json::array({current});
  Json user = person(kMemberA);
  user["id"] = kMemberA.id;
  user["phone"] = nullptr;
  user["photo"] = nullptr;
  user["position"] = "Product lead";
  core.profiles[QLatin1String(kDomain)] =
      Json{{"user", user},
           {"organization", organization},
           {"pinned_applications",
            Json::array({application(1, "chat", "Chat"), application(2, "crm", "CRM"),
                         application(3, "tms", "Tasks"), application(4, "mail", "Mail"),
                         application(5, "squad", "AI agents")})}};
  // The updater's release feed: a release older than any build, so nothing is downloaded.
  const Json release{{"version", "0.0.1"},
                     {"build_number", "1"},
                     {"download_url", "https://127.0.0.1/none"},
                     {"file_size", 0}};
  core.server().on("GET", QStringLiteral("/api/app-releases/latest"),
                   StubResponse::json(Json{{"linux", release}}));

  // Chat: three conversations, two of them with messages A has not read.
  auto& chat = *chat_;
  chat.realtimeToken = randomToken("realtime");
  chat.users = {person(kMemberA), person(kMemberB)};
  struct Seeded {
    const char* id;
    const char* kind;
    const char* name;
    QStringList texts;  // B's messages, oldest first
    int unread;
  };
  const Seeded seeded[] = {
      {kDirectConversation,
       "dm",
       "Bogdan Barbu",
       {QStringLiteral("Morning! Did the build pass?"), QStringLiteral("Ping me when it does.")},
       2},
      {kGroupConversation,
       "group",
       "Design review",
       {QStringLiteral("New mock-ups are in the folder."), QStringLiteral("Feedback by Friday?")},
       1},
      {kReadConversation, "group", "Launch plan", {QStringLiteral("Launch moved to Monday.")}, 0},
  };
  int minutesAgo = 90;
  for (const auto& s : seeded) {
    Json last;
    for (const auto& text : s.texts) {
      last = chat.addMessage(QLatin1String(s.id),
                             Json{{"sender", person(kMemberB)},
                                  {"kind", "text"},
                                  {"body", toStd(text)},
                                  {"created_at", toStd(isoUtc(now.addSecs(-60 * minutesAgo)))}});
      minutesAgo -= 7;
    }
    const qint64 lastSeq = last.value("seq", qint64(0));
    chat.conversations << Json{{"id", s.id},
                               {"kind", s.kind},
                               {"name", s.name},
                               {"member_count", 2},
                               {"last_seq", lastSeq},
                               {"last_message", last},
                               {"last_message_at", last["created_at"]},
                               {"unread_count", s.unread},
                               {"unread_mentions", 0},
                               {"my_last_read_seq", lastSeq - s.unread}};
    chat.members[QLatin1String(s.id)] = {Json{{"user", person(kMemberA)}, {"role", "member"}},
                                         Json{{"user", person(kMemberB)}, {"role", "member"}}};
  }
  recountUnread();
  chat.meetings << Json{
      {"id", "meeting-standup"}, {"code", "nwd-stnd-up"},
      {"title", "Weekly sync"},  {"starts_at", toStd(isoUtc(now.addSecs(25 * 60)))},
      {"duration_minutes", 30},  {"conversation_id", kGroupConversation},
      {"source", "chat"}};

  // Realtime: the token the chat service hands out connects as member A.
  realtime_->setConnectHandler([this](const QString& token) {
    CentrifugoTestServer::ConnectDecision decision;
    if (token != chat_->realtimeToken) {
      decision.accept = false;
      decision.errorCode = 101;
      decision.errorMessage = QStringLiteral("unauthorized");
      return decision;
    }
    decision.user = QLatin1String(kMemberA.ssoId);
    return decision;
  });

  // Agents: one, the workspace's default.
  const Json agent{{"id", "agent-scout"},
                   {"name", "Scout"},
                   {"description", "Answers questions about Northwind's work."},
                   {"kind", "workspace"},
                   {"skill_count", 3}};
  agents_->agents = Json::array({agent});
  agents_->defaultAgent =
      Json{{"agent", agent}, {"source", "workspace"}, {"workspace_agent_id", "agent-scout"}};

  // Notifications: the chat application's catalogue, two categories over two pages, nothing
  // switched off yet. The settings belong to A's chat application.
  auto& notifications = *notifications_;
  notifications.applicationToken =
      fromStd(application(1, "chat", "Chat")["token"].get<std::string>());
  const auto kind = [](qint64 id, const char* name, const char* description, const char* category) {
    return Json{{"id", id},
                {"name", name},
                {"description", description},
                {"category", category},
                {"enabled", true},
                {"channels_available", Json::array({"push", "email"})}};
  };
  notifications.templates = {
      kind(kNotificationMessages, "New messages", "A message in a conversation you are in",
           kNotificationCategoryMessages),
      kind(kNotificationMentions, "Mentions", "Someone mentions you",
           kNotificationCategoryMessages),
      kind(kNotificationMeetings, "Meeting invitations", "You are invited to a meeting",
           kNotificationCategoryMeetings)};
}

void Sandbox::recountUnread() {
  qint64 conversations = 0, total = 0;
  for (const auto& c : chat_->conversations) {
    const qint64 unread = c.value("unread_count", qint64(0));
    total += unread;
    conversations += unread > 0 ? 1 : 0;
  }
  chat_->unreadSummary = Json{{"unread_conversations", conversations},
                              {"total_unread", total},
                              {"total_unread_mentions", 0}};
}

void Sandbox::writeSettings(const QString& folder) {
  QDir dir(folder);
  if (!dir.mkpath(QStringLiteral(".")))
    throw std::runtime_error("sandbox: cannot make " + folder.toStdString());
  writeFile(dir.filePath(QStringLiteral("ca.pem")), TestCertificates::get().caCertificate.toPem());
  const QString core = core_->host();
  const Json hosts{
      {"coreApi", toStd(core)},
      {"relationshipApi", toStd(relationship_->host())},
      {"crmApi", toStd(core)},
      {"hrmApi", toStd(core)},
      {"tmsApi", toStd(core)},
      {"releaseFeedHost", toStd(core)},
      {"chatApi", toStd(chat_->host())},
      {"realtimeWebsocket", toStd(QStringLiteral("127.0.0.1:%1").arg(realtime_->port()))},
      {"squadApi", toStd(agents_->baseUrl().authority())},
      {"notificationApi", toStd(notifications_->host())}};
  // The voice agent answers typed turns in text, without speech.
  const Json settings{{"hosts", hosts},
                      {"caCertificateFile", "ca.pem"},
                      {"voiceAgentHost", toStd(voice_->host())},
                      {"voiceAgentId", "sandbox-voice-agent"},
                      {"voiceAgentSignature", "sandbox-signature"}};
  settingsPath_ = dir.absoluteFilePath(QStringLiteral("settings.json"));
  writeFile(settingsPath_, QByteArray::fromStdString(settings.dump(2)) + '\n');
}

std::expected<Json, QString> Sandbox::postAsB(const QString& conversationId, const QString& text) {
  Json* conversation = nullptr;
  for (auto& c : chat_->conversations)
    if (c.value("id", std::string()) == toStd(conversationId)) conversation = &c;
  if (!conversation) return std::unexpected(QStringLiteral("no conversation ") + conversationId);
  const Json message = chat_->addMessage(
      conversationId, Json{{"sender", person(kMemberB)},
                           {"kind", "text"},
                           {"body", toStd(text)},
                           {"created_at", toStd(isoUtc(QDateTime::currentDateTimeUtc()))}});
  const qint64 seq = message["seq"].get<qint64>();
  (*conversation)["last_seq"] = seq;
  (*conversation)["last_message"] = message;
  (*conversation)["last_message_at"] = message["created_at"];
  (*conversation)["unread_count"] = conversation->value("unread_count", qint64(0)) + 1;
  recountUnread();
  // As the service tells a member's devices: the message itself, then the unread change.
  const QString channel = personalChannelOfA();
  realtime_->publish(channel, Json{{"event", "message.new"}, {"data", message}});
  realtime_->publish(channel,
                     Json{{"event", "unread.changed"},
                          {"data", Json{{"conversation_id", toStd(conversationId)},
                                        {"message_seq", seq},
                                        {"unread_count", (*conversation)["unread_count"]}}}});
  return message;
}

std::expected<QString, QString> Sandbox::command(const QString& line) {
  const QString trimmed = line.trimmed();
  const QString verb = trimmed.section(QLatin1Char(' '), 0, 0);
  if (verb == QLatin1String("post")) {
    const QString conversation = trimmed.section(QLatin1Char(' '), 1, 1);
    const QString text = trimmed.section(QLatin1Char(' '), 2).trimmed();
    if (conversation.isEmpty() || text.isEmpty())
      return std::unexpected(QStringLiteral("usage: post <conversation> <text>"));
    auto posted = postAsB(conversation, text);
    if (!posted) return std::unexpected(posted.error());
    return QStringLiteral("posted seq %1 in %2")
        .arg((*posted)["seq"].get<qint64>())
        .arg(conversation);
  }
  if (verb == QLatin1String("notification-settings"))
    return QStringLiteral("disabled categories ") +
           fromStd(notifications_->disabledCategories().dump());
  return std::unexpected(
      QStringLiteral("unknown command: ") + verb +
      QStringLiteral(" (post <conversation> <text>, notification-settings, quit)"));
}
