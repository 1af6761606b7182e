#pragma once
// A media-room signalling server of our own on 127.0.0.1 over wss (the test CA's certificate) for
// tests of room clients: "/rtc" with protocol buffers (and 404 on the newer "/rtc/v1"), HS256
// access tokens minted by `token` (the room, identity, name, kind and attributes come from the
// token, as on the real service), JoinResponse with the other participants, participant updates to
// everyone else on joins and departures, pongs, leaves, and the failures a client must survive: a
// second join of the same identity kicks the first (DUPLICATE_IDENTITY), a socket can be dropped,
// joins can go unanswered and pings can be ignored. Subscriptions, adaptive-stream track settings
// and, when asked for, dynacast. Scripted participants (without a socket) can be put into a room;
// speaker updates can be sent. Every request a participant sends is recorded. Runs on the calling
// thread's event loop.
#include "live_kit/protocol/livekit_rtc.pb.h"

#include <QHash>
#include <QList>
#include <QMap>
#include <QObject>
#include <QSet>
#include <QSslConfiguration>
#include <QString>
#include <QStringList>
#include <deque>
#include <functional>
#include <optional>

class QSslServer;
class QTcpSocket;
class QWebSocket;
class QWebSocketServer;

class LiveKitTestServer : public QObject {
public:
  explicit LiveKitTestServer(QObject* parent = nullptr);
  explicit LiveKitTestServer(const QSslConfiguration& tls, QObject* parent = nullptr);
  ~LiveKitTestServer() override;

  // "wss://127.0.0.1:<port>", the room address the chat service hands out.
  QString url() const;
  quint16 port() const;

  struct Grant {
    QString room;
    QString identity;
    QString name;
    QString kind;  // "standard", "agent"
    QMap<QString, QString> attributes;
    qint64 ttlSeconds = 3600;
  };
  // An access token for the room, signed with this server's secret.
  QString token(const Grant& grant) const;
  QString token(const QString& room, const QString& identity, const QString& name = {}) const;

  // Announced in each JoinResponse; 0 turns pings off.
  int pingIntervalSeconds = 1;
  int pingTimeoutSeconds = 2;
  bool answerJoins = true;  // false: joins are never answered
  // True: joins wait (the socket stays open, unanswered) until `releaseHeldJoins` answers them.
  bool holdJoins = false;
  // Joins held and still open (the client has not given up on them).
  int heldJoins() const;
  // Answers the held joins that are still open, late, and stops holding.
  void releaseHeldJoins();
  bool answerPings = true;      // false: pings get no pong
  bool answerAddTracks = true;  // false: tracks asked for are never published
  // Dynacast: each publisher of a video hears whether anyone in the room receives it (scripted
  // participants always do). Off, every video is wanted and nothing is said.
  bool dynacast = false;

  struct Participant {
    QString sid;
    QString room;
    QString identity;
    QString name;
    livekit::ParticipantInfo::Kind kind = livekit::ParticipantInfo::STANDARD;
    QMap<QString, QString> attributes;
    QWebSocket* socket = nullptr;  // none for a scripted participant
    bool connected = true;
    QList<livekit::SignalRequest> requests;  // every request it sent, in order
    QString requestPath;                     // the path it connected to
    QMap<QString, QString> query;            // its join parameters (decoded)
    livekit::DisconnectReason leftWith = livekit::UNKNOWN_REASON;
    QList<livekit::TrackInfo> tracks;  // published (AddTrack answered) or scripted
    QSet<QString> subscribed;          // tracks it asked for (UpdateSubscription)
    // Adaptive stream: its latest settings of each track it receives.
    QHash<QString, livekit::UpdateTrackSettings> trackSettings;
    // Dynacast: whether someone wants each of its videos, as last told to it.
    QHash<QString, bool> qualityTold;
    bool autoSubscribes() const;
    bool receives(const QString& trackSid) const;  // subscribed and not switched off
  };
  // Every participant that joined, in order (departed ones stay, `connected` false).
  const std::deque<Participant>& participants() const { return participants_; }
  // The latest participant of that identity, or null.
  const Participant* participant(const QString& identity) const;
  // How many leaves that identity sent, over all its joins.
  int leavesFrom(const QString& identity) const;
  // A publisher's answer to `offer` as the service sends it: its Opus asks for discontinuous
  // sound ("usedtx=1") unless the participant turned DTX off for its microphone, and redundant
  // audio offered first is taken unless the microphone disabled it (one microphone per
  // participant here), and a video offered in layers is taken in all of them (unless not
  // `takeLayers`: a media end that cannot choose among layers has them sent as one stream).
  QString publisherAnswer(const QString& identity, const QString& sdp, const QString& offer,
                          bool takeLayers = true) const;
  // Sockets that reached the server (handshakes), answered or not.
  int connectionsAccepted() const { return accepted_; }

  // Ends a participant's socket without a goodbye (a lost connection).
  void dropSocket(const QString& identity);
  // The server tells a participant to leave.
  void sendLeave(const QString& identity, livekit::DisconnectReason reason);
  // A participant without a socket, announced to the room's others.
  void addScriptedParticipant(const QString& room, const QString& identity, const QString& name,
                              livekit::ParticipantInfo::Kind kind,
                              QMap<QString, QString> attributes = {});
  void removeScriptedParticipant(const QString& identity);
  // New attributes of a scripted participant, announced to the room.
  void setScriptedAttributes(const QString& identity, QMap<QString, QString> attributes);
  // SpeakersChanged to everyone in the room: (identity, level) pairs.
  void sendSpeakers(const QString& room, const QList<std::pair<QString, float>>& speakers);
  // A track of a scripted participant, announced to the room; its sid.
  QString addScriptedTrack(const QString& identity, livekit::TrackType type,
                           livekit::TrackSource source,
                           livekit::Encryption::Type encryption = livekit::Encryption::NONE);

  // The media path (offers, answers and candidates) is handed to whoever serves media
  // (`LiveKitTestMedia`); without one those requests are only recorded.
  std::function<void(const QString& identity, const livekit::SignalRequest& request)>
      onMediaRequest;
  // Told after a participant's JoinResponse went out.
  std::function<void(const QString& identity)> onJoined;
  // Sends a message to a connected participant; false when it has no open socket.
  bool send(const QString& identity, const livekit::SignalResponse& response);

private:
  void listen(const QSslConfiguration& tls);
  void routeRequest(QTcpSocket* socket);
  void onConnection();
  void answerJoin(const Participant& joined);
  void onRequest(QWebSocket* socket, const QByteArray& frame);
  void onClosed(QWebSocket* socket);
  Participant* bySocket(QWebSocket* socket);
  Participant* byIdentity(const QString& identity);
  livekit::ParticipantInfo info(const Participant& p) const;
  void sendTo(const Participant& p, const livekit::SignalResponse& response);
  void announce(const Participant& changed);
  // Dynacast: tells each real publisher of a video in the room whether anyone receives it.
  void tellSubscribedQualities(const QString& room);
  std::optional<Grant> verify(const QString& token) const;

  QSslServer* listener_ = nullptr;
  QWebSocketServer* server_ = nullptr;
  std::deque<Participant> participants_;  // stable addresses
  int accepted_ = 0;
  QStringList held_;  // sids of the held joins
  int nextSid_ = 1;
  QByteArray secret_;
};
