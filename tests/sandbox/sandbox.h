#pragma once
// A whole back end for the real program on 127.0.0.1, every service over TLS with a test CA: the
// core, chat, agents, CRM, tasks, hiring and notifications fakes, the voice agent's service and the
// Centrifugo test server, seeded with one organisation (and a second one of A's), two members (A
// signs in with e-mail and password; B posts, and signs in after A), conversations with messages A
// has not read, a meeting within the hour, a default agent and a CRM (a lead and a deal domain with
// their pipelines and stages, opportunities, tasks and the task board, inbox conversations,
// meetings, option lists and custom fields). It writes the program's deployment settings (every
// host pointing at these ports, the CA to trust) and records every request it serves, by service,
// method and path only: never a body, query or header.
//
// Runs on the calling thread's event loop. The program `tarvo-sandbox` serves one on its own;
// end-to-end tests hold one in their process and read its log directly.
#include <QObject>
#include <QString>
#include <QStringList>
#include <expected>
#include <memory>

#include "common/json.h"

class FlutterWebRTCPlugin;
class LiveKitTestServer;
class LiveKitTestMedia;

class CentrifugoTestServer;
class FakeAgentsService;
class FakeChatService;
class FakeCoreService;
class FakeCrmService;
class StubHttpServer;
class FakeNotificationsService;
class FakeRelationshipService;
class FakeTasksService;
class FakeHrmService;
class VoiceAgentServer;
struct RecordedRequest;

class Sandbox : public QObject {
  Q_OBJECT

public:
  // The seeded world, for tests and for a person trying the program.
  struct Member {
    qint64 id;
    const char* ssoId;
    const char* firstName;
    const char* lastName;
    const char* email;
  };
  static constexpr Member kMemberA{7, "sso-member-a", "Ana", "Avram", "ana@northwind.test"};
  static constexpr Member kMemberB{8, "sso-member-b", "Bogdan", "Barbu", "bogdan@northwind.test"};
  // A colleague in the directory only: in no conversation, never signing in.
  static constexpr Member kMemberC{9, "sso-member-c", "Carmen", "Cojocaru",
                                   "carmen@northwind.test"};
  static constexpr const char* kPasswordA = "Lantern-Orchid-42";
  // B signs in on the same computer after A signed out, into a workspace of B's own: mail only,
  // on B's own mailbox, under application tokens of B's own.
  static constexpr const char* kPasswordB = "Harbour-Quince-17";
  static constexpr const char* kOrganizationName = "Northwind";
  // The virtual office: the main office with two floors; A's own office and B's (B is in it) on
  // the default floor.
  static constexpr const char* kOffice = "office-hq";
  static constexpr const char* kOfficeRoomA = "room-office-a";
  static constexpr const char* kOfficeRoomB = "room-office-b";
  static constexpr const char* kDomain = "northwind";
  static constexpr qint64 kOrganizationId = 3;
  // A's second organisation, where A has the task tracker only, under tokens of its own.
  static constexpr const char* kSecondOrganizationName = "Fabrikam";
  static constexpr const char* kSecondDomain = "fabrikam";
  static constexpr qint64 kSecondOrganizationId = 4;
  // Conversations: two with messages A has not read, one group and one channel read to their end.
  static constexpr const char* kDirectConversation = "conv-direct-b";
  // B's voice message in the direct chat and its length.
  static constexpr const char* kVoiceMessageAttachment = "voice-b";
  static constexpr qint64 kVoiceMessageMs = 83000;
  static constexpr const char* kGroupConversation = "conv-design";
  static constexpr const char* kReadConversation = "conv-launch";
  // A channel A reads to its end, where posts carry a subject.
  static constexpr const char* kChannelConversation = "conv-news";
  // A's chat with the workspace's agent Scout (no messages yet).
  static constexpr const char* kAgentConversation = "conv-agent-scout";
  // A's chat with the voice agent Echo, whose call opens the voice room "voice-echo", where Echo
  // waits listening (its transcript streams go out on the room's data channels).
  static constexpr const char* kVoiceAgentConversation = "conv-agent-echo";
  static constexpr const char* kVoiceRoom = "voice-echo";
  static constexpr const char* kVoiceAgentIdentity = "agent-echo";
  // Notification templates of A's chat application: two in the first category, one in the second.
  static constexpr qint64 kNotificationMessages = 101;
  static constexpr qint64 kNotificationMentions = 102;
  static constexpr qint64 kNotificationMeetings = 103;
  static constexpr const char* kNotificationCategoryMessages = "messages";
  static constexpr const char* kNotificationCategoryMeetings = "meetings";
  // A's notification feed: two unread (the won deal first) and one read, over two pages.
  static constexpr const char* kFeedWonSubject = "Northwind renewal won";
  static constexpr const char* kFeedMentionSubject = "Bogdan mentioned you";
  static constexpr const char* kFeedTaskSubject = "Task finished";
  // The CRM: the deal domain's default pipeline, its stages in order, and the opportunities in it.
  static constexpr qint64 kCrmDealPipeline = 21;
  static constexpr qint64 kCrmStageNew = 211, kCrmStageProposal = 212, kCrmStageWon = 213,
                          kCrmStageLost = 214;
  static constexpr qint64 kCrmOpportunityAcme = 501, kCrmOpportunityGlobex = 502;
  // B's own deal and list, which A never sees (nor B A's).
  static constexpr qint64 kCrmOpportunityOfB = 801;
  static constexpr const char* kCrmOpportunityOfBName = "Barbu audit";
  static constexpr qint64 kTmsProjectOfB = 81;
  static constexpr const char* kTmsProjectOfBName = "Year-end books";
  // The one contact of B's own network.
  static constexpr const char* kRelationshipOfBName = "Dana Dinu";
  static constexpr int kCrmSeededOpportunities = 60;
  static constexpr qint64 kCrmTaskCall = 601;
  static constexpr qint64 kCrmTaskQuote = 611;
  static constexpr const char* kCrmConversation = "crm-conv-whatsapp-1";
  // The task service, behind A's "tms" application token: two lists (the first with two open
  // tasks and a done one), three statuses in workflow order, two users.
  static constexpr qint64 kTmsProjectWebsite = 71, kTmsProjectOffice = 72;
  static constexpr qint64 kTmsTaskLaunchPost = 7101, kTmsTaskPricing = 7102, kTmsTaskDone = 7103;
  static constexpr qint64 kTmsStatusToDo = 1, kTmsStatusInProgress = 2, kTmsStatusDone = 3;
  static constexpr const char* kTmsTaskLaunchPostTitle = "Write the launch post";
  // Hiring, behind A's "hrm" application token: one candidate at the first of three stages, two
  // tasks about her and one without a candidate.
  static constexpr qint64 kHrmCandidate = 204, kHrmApplication = 2040;

  // Starts every service and writes "settings.json" and "ca.pem" into `folder` (made if missing).
  // Throws std::runtime_error when a server cannot listen or the folder cannot be written.
  explicit Sandbox(const QString& folder);
  ~Sandbox() override;

  QString settingsPath() const;

  // Gives member A a mailbox: starts the real JMAP server (Cyrus, tests/support/jmap_server.h),
  // whose "alice@example.com" becomes A's own mailbox, has the core fake hand out its tokens and
  // session, and adds its certificate to the CA file. Empty on success, else why mail is off.
  QString startMail();
  static constexpr const char* kMailboxA = "alice@example.com";
  // B's own mailbox on the same server.
  static constexpr const char* kMailboxB = "bob@example.com";

  // Requests refused because they carried the token of a member who had signed out (every service
  // refuses those once the core service saw the sign-out), as "<service> <METHOD> <path>".
  QStringList staleRequests() const;
  // Requests that carried an application token of an organisation its member had left (the core
  // service answered another organisation's profile to the member since), as "<service> <METHOD>
  // <path>". The services still take those tokens, as the real ones do: an organisation's
  // application tokens stay good while the member works in another, and are good again when the
  // member comes back.
  QStringList requestsUnderALeftOrganisation() const { return underALeftOrganisation_; }

  // One control line: "post <conversation> <text>" makes B post `text` there (stored, so later
  // reads see it, and published to A's personal channel as the realtime events the program
  // decodes); "ring" makes B call A (`ringAFromB`); "notification-settings" answers the disabled
  // categories the notifications fake holds, as JSON. Answers what was done, or why nothing was.
  std::expected<QString, QString> command(const QString& line);
  // B calls A in their direct chat with video: the ringing call is stored (B joined, A rung) and
  // "call.ringing" goes to A's personal channel as the service sends it; returns the call's id.
  QString ringAFromB();
  // B declines (or ends) the call: it is stored as ended and "call.updated" goes to the personal
  // channels of its members, A's among them; false when no such call is stored.
  bool endCallAsB(const QString& callId);
  // B posts `text` in the conversation; returns the stored message.
  std::expected<Json, QString> postAsB(const QString& conversationId, const QString& text);
  // B replies in the thread of a channel post, as the service stores and announces it.
  Json replyAsB(const QString& conversationId, qint64 postSeq, const QString& text);
  // The seq of the seeded channel post that has a thread ("Quarterly review").
  qint64 threadPostSeq() const { return threadPostSeq_; }

  // Every request served so far, one line each: "<service> <METHOD> <path>".
  QStringList served() const { return served_; }
  bool hasServed(const QString& service, const QString& method, const QString& path) const;
  // How many times that request was served.
  int timesServed(const QString& service, const QString& method, const QString& path) const;
  // Spins the event loop until that request was served; false on time-out.
  bool waitForServed(const QString& service, const QString& method, const QString& path,
                     int timeoutMs = 30000) const;
  // What must never appear in the program's output: A's password and every token issued.
  QStringList secrets() const;

  FakeCoreService& core() { return *core_; }
  FakeChatService& chat() { return *chat_; }
  FakeAgentsService& agents() { return *agents_; }
  FakeNotificationsService& notifications() { return *notifications_; }
  FakeRelationshipService& relationship() { return *relationship_; }
  FakeCrmService& crm() { return *crm_; }
  FakeTasksService& tasks() { return *tasks_; }
  FakeHrmService& hrm() { return *hrm_; }
  CentrifugoTestServer& realtime() { return *realtime_; }
  VoiceAgentServer& voice() { return *voice_; }
  // The media rooms of calls: every call A starts or joins has member B in it with a camera.
  LiveKitTestServer& rooms() { return *rooms_; }
  LiveKitTestMedia& roomMedia() { return *roomMedia_; }
  static constexpr const char* kRoomIdentityOfA = "sso-member-a~desktop";
  static constexpr const char* kRoomIdentityOfB = "sso-member-b~phone";
  // The realtime channel the program subscribes for member A.
  static QString personalChannelOfA();

signals:
  void requestServed(const QString& line);
  // The program's realtime connection was subscribed to the channel.
  void realtimeSubscribed(const QString& channel);

private:
  // A picture's address in the storage.
  std::string pictureUrl(const char* name) const;
  void seed();
  void seedCrm(const QDateTime& now);
  void seedCrmPipeline(const QDateTime& now, const Json& ana, const Json& bogdan);
  void seedCrmRecords();
  void seedTasks(const QDateTime& now);
  // B's own CRM records and tasks.
  void seedMemberB(const QDateTime& now);
  // B's network on the relationship service, beside A's (seeded before it).
  void seedNetworkOfB();
  void seedHrm(const QDateTime& now);
  void seedOffice(const QDateTime& now);
  void record(const QString& service, const RecordedRequest& request);
  void writeSettings(const QString& folder);
  // The member signed out: from now on no service takes that member's tokens, and the member's
  // next sign-in gets application tokens of its own, as the real service issues them.
  void refuseTokensOf(const QString& email);
  // The member moved to another organisation: what carries the left one's application tokens is
  // noted from now on, and what carries those of the one moved to no longer is.
  void noteOrganisationLeft(const QString& email, const Json& leftProfile);
  void refuse(const QStringList& tokens);
  // The core service's profiles that answer for the member, one per organisation domain.
  QList<Json*> profilesOf(const QString& email);
  // Gives every application of the profile a token never issued before, and has the services that
  // check it expect the new one where they expected the old.
  void reissueApplicationTokens(Json& profile);
  void replaceApplicationToken(const QString& old, const QString& renewed);

  std::unique_ptr<FakeCoreService> core_;
  std::unique_ptr<FakeChatService> chat_;
  std::unique_ptr<FakeAgentsService> agents_;
  std::unique_ptr<FakeNotificationsService> notifications_;
  std::unique_ptr<FakeRelationshipService> relationship_;
  std::unique_ptr<FakeCrmService> crm_;
  std::unique_ptr<FakeTasksService> tasks_;
  std::unique_ptr<FakeHrmService> hrm_;
  // The storage the services' pictures are kept in (logos, photos, avatars, inbox pictures),
  // reached as the services hand them out: at addresses of its own host.
  std::unique_ptr<StubHttpServer> storage_;
  std::unique_ptr<CentrifugoTestServer> realtime_;
  std::unique_ptr<VoiceAgentServer> voice_;
  std::unique_ptr<FlutterWebRTCPlugin> mediaBridge_;  // the rooms' end of the calls' media
  std::unique_ptr<LiveKitTestServer> rooms_;
  std::unique_ptr<LiveKitTestMedia> roomMedia_;
  QString settingsPath_;
  qint64 threadPostSeq_ = 0;
  int applicationTokenIssues_ = 0;
  QString folder_;
  QStringList served_;
  QStringList leftApplicationTokens_;
  QStringList underALeftOrganisation_;
};
