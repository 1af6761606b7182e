#pragma once
// The media end of `LiveKitTestServer`: one webrtcbin pair per participant through the media
// bridge of this process (the test makes the bridge's host end), as the service's transports are.
// It answers each participant's publisher offers (and keeps what arrives), and offers each
// participant a subscriber connection carrying the room's scripted media: a scripted participant
// with fake camera and microphone (the bridge's test sources) whose tracks are named
// "<participant sid>|<track sid>" as the service names them. Media of real participants is not
// forwarded to one another. Only test programs that link the media bridge may use it.
#include "live_kit/e2ee_manager.h"
#include "media_bridge/webrtc_native.h"
#include "support/livekit_server.h"

#include <QColor>
#include <QMutex>
#include <QPointer>
#include <QSet>
#include <QSize>
#include <map>
#include <memory>

class LiveKitTestMedia : public QObject {
public:
  explicit LiveKitTestMedia(LiveKitTestServer& server, QObject* parent = nullptr);
  ~LiveKitTestMedia() override;

  // A scripted participant in `room` sending the fake camera (when `video`) and microphone;
  // false when the bridge could not capture them.
  QCoro::Task<bool> addScriptedMedia(
      QString room, QString identity, QString name, bool video,
      livekit::ParticipantInfo::Kind kind = livekit::ParticipantInfo::STANDARD,
      QMap<QString, QString> attributes = {});

  // Data: when set before participants join (for every room, or for the rooms named), each
  // subscriber connection carries the server's "_reliable" channel, and packets participants send
  // on theirs are kept.
  bool dataChannels = false;
  QSet<QString> dataRooms;
  // The packets a participant sent, in order.
  QList<livekit::DataPacket> dataFrom(const QString& identity) const;
  // A packet to a participant on its subscriber connection (waits for the channel to open).
  QCoro::Task<bool> sendData(QString identity, livekit::DataPacket packet);
  // A text stream (header, one chunk, trailer) on `topic` from `sender` to `identity`.
  QCoro::Task<bool> sendTextStream(QString identity, QString sender, QString topic, QString text,
                                   QMap<QString, QString> attributes = {});

  // False: publishers' layers are not taken (as by a media end that cannot choose among them), and
  // each video comes as one stream.
  bool takeLayers = true;
  // The kinds ("audio", "video") of tracks that reached the server from a participant.
  QStringList received(const QString& identity) const;
  // The video packets that reached the server from a participant, counted by the rid each
  // carried in its header extension ("" for packets without one).
  QMap<QString, int> receivedLayers(const QString& identity) const;
  // The call's shared key: when set before participants publish, what they send is read as the
  // room's other members read it, each received track opened by a frame cryptor with the key.
  QByteArray roomKey;
  // The pictures decoded of a participant's video track (named by the id its publisher gave it):
  // how many, and the last one's size and mean colour.
  struct ReceivedVideo {
    int frames = 0;
    QSize size;
    QColor colour;
  };
  ReceivedVideo receivedVideo(const QString& identity, const QString& trackId) const;
  // The connection states of a participant's transports at the server ("" when none).
  QString publisherState(const QString& identity) const;
  QString subscriberState(const QString& identity) const;

private:
  struct VideoWatch;
  struct LayerCount;
  struct Peer {
    std::unique_ptr<RTCPeerConnectionNative> publisher;
    std::unique_ptr<RTCPeerConnectionNative> subscriber;
    QList<RTCIceCandidate> publisherCandidates;
    QList<RTCIceCandidate> subscriberCandidates;
    bool publisherRemote = false;
    bool subscriberRemote = false;
    QStringList received;
    QSet<QString> offered;  // track sids already on the subscriber connection
    QPointer<RTCDataChannelNative> toParticipant;             // the server's "_reliable"
    QList<livekit::DataPacket> data;                          // what the participant sent
    std::vector<std::unique_ptr<FrameCryptorImpl>> cryptors;  // opening what it sends
    std::map<QString, std::shared_ptr<VideoWatch>> videos;    // by track id
    std::shared_ptr<LayerCount> layers;  // counted once the publisher's media can arrive
  };
  struct Scripted {
    QString room;
    QString identity;
    MediaStreamNative stream;
    QList<std::pair<MediaStreamTrackNative, QString>> tracks;  // with the track sid
  };

  void onRequest(const QString& identity, const livekit::SignalRequest& request);
  QCoro::Task<void> answerPublisher(QString identity, RTCSessionDescription offer);
  QCoro::Task<void> offerSubscriber(QString identity);
  QCoro::Task<void> applySubscriberAnswer(QString identity, RTCSessionDescription answer);
  QCoro::Task<RTCPeerConnectionNative*> connection(QString identity, bool publisher);
  void watchVideo(const QString& identity, const QString& trackId);
  void countLayers(const QString& identity, const QString& offer);
  QCoro::Task<void> openTrack(QString identity, QString receiverId);

  LiveKitTestServer& server_;
  std::map<QString, Peer> peers_;
  QList<Scripted> scripted_;
  std::shared_ptr<live_kit::E2eeManager> e2ee_;  // made with `roomKey` at the first track
  QByteArray e2eeKey_;                           // the key it holds
};
