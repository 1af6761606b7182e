#pragma once
// The media end of `LiveKitTestServer` for rooms of real participants, as the service's selective
// forwarding unit is: each participant's publisher connection is answered by a webrtcbin of its
// own, and what arrives there goes on to everyone else in the room over their subscriber
// connections (offered by this end, renegotiated as tracks come), without being decoded: RTP
// payloads are forwarded as they came (sealed, in an encrypted room), under a stream named
// "<participant sid>|<track sid>" as the service names them. Data packets a participant sends on
// its "_reliable" or "_lossy" channel go on to the room's others (or only those the packet names)
// over the server's "_reliable" channel. The server's end is GStreamer's webrtcbin driven directly,
// not the media bridge the clients use: they share nothing but sockets.
#include "support/livekit_server.h"

#include <QHash>
#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>
#include <map>
#include <memory>

class LiveKitRelay : public QObject {
public:
  // ICE gathers on these addresses only (clients that offer no loopback candidates need another).
  explicit LiveKitRelay(LiveKitTestServer& server,
                        QStringList addresses = {QStringLiteral("127.0.0.1")},
                        QObject* parent = nullptr);
  ~LiveKitRelay() override;

  // The data packets that reached the server from a participant, in order, as they came.
  QList<livekit::DataPacket> dataFrom(const QString& identity) const;
  // RTP packets of a participant's published media of a kind ("audio", "video") that reached
  // the server, and the payload of the last one (as it came: the server opens nothing).
  qint64 packetsFrom(const QString& identity, const QString& kind) const;
  QByteArray lastPayloadFrom(const QString& identity, const QString& kind) const;
  // RTP packets forwarded to a participant so far.
  qint64 packetsTo(const QString& identity) const;

private:
  struct Endpoint;
  struct Forward;
  struct Peer;

  void onRequest(const QString& identity, const livekit::SignalRequest& request);
  void onJoined(const QString& identity);
  Peer& peer(const QString& identity);
  void startSubscriber(const QString& identity);
  void answerPublisher(const QString& identity, const QString& sdp);
  void onPublishedPad(const QString& identity, const std::shared_ptr<Forward>& forward);
  void attach(const QString& identity, const std::shared_ptr<Forward>& forward);
  void negotiateSubscriber(const QString& identity);
  void onSubscriberAnswer(const QString& identity, const QString& sdp);
  void onData(const QString& identity, const QByteArray& bytes);
  void watchCandidates(const QString& identity, bool publisher);
  void sendCandidate(const QString& identity, bool publisher, const void* endpoint, int line,
                     const QString& candidate);
  void flushData(const QString& identity);

  LiveKitTestServer& server_;
  QStringList addresses_;
  std::map<QString, std::unique_ptr<Peer>> peers_;
  QList<std::shared_ptr<Forward>> forwards_;
  QHash<QString, QList<livekit::DataPacket>> data_;
  std::shared_ptr<int> alive_ = std::make_shared<int>(0);
};
