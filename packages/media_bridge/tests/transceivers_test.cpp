// Transceivers without a track: added by kind and direction, steered by their id, narrowed to
// preferred codecs; what they become shows in the connection's next offer.
#include <gtest/gtest.h>
#include <QRegularExpression>

#include "media_bridge/host/flutter_webrtc_plugin.h"
#include "support/async.h"

namespace {

// Sends method calls to a FlutterWebRTCPlugin over a HostMessenger, as the application's side
// would, and judges transceivers by the replies and by the SDP of the next offer. Each test gets
// its own plugin and one peer connection, whose id is added to the calls. The offers are created
// but not applied as a local description, so a transceiver added here goes on answering to the
// empty id throughout a test.
class Transceivers : public ::testing::Test {
protected:
  // The connection's id is filled in unless the caller names one, which lets a test aim at an
  // unknown connection. While pc_ is still empty nothing is added, so SetUp can create the
  // connection through this same method.
  HostReply call(const QString& method, QVariantMap arguments = {}) {
    if (!pc_.isEmpty() && !arguments.contains("peerConnectionId"))
      arguments.insert("peerConnectionId", pc_);
    return runTask(messenger_.call(HostMessenger::Side::Host,
                                   QStringLiteral("FlutterWebRTC.Method"), method, arguments));
  }
  void SetUp() override {
    // A failed reply passes through these conversions as an empty string, which the next line
    // catches before a test runs without a connection.
    pc_ = call("createPeerConnection").value.toMap().value("peerConnectionId").toString();
    ASSERT_FALSE(pc_.isEmpty());
  }
  QVariantMap add(const QString& mediaType, const QString& direction) {
    const HostReply reply = call(
        "addTransceiver",
        {{"mediaType", mediaType}, {"transceiverInit", QVariantMap{{"direction", direction}}}});
    EXPECT_TRUE(reply.isValue()) << reply.describe().toStdString();
    return reply.value.toMap();
  }
  // Each media section of the next offer: its kind, its payload types in order and its direction.
  QStringList offeredSections(const QVariantMap& constraints = {}) {
    // An offer reflects the transceivers as they are now, so each call here is a fresh look at the
    // connection's state.
    const HostReply offer = call("createOffer", {{"constraints", constraints}});
    EXPECT_TRUE(offer.isValue()) << offer.describe().toStdString();
    QStringList sections;
    static const QRegularExpression direction(
        QStringLiteral("^a=(sendrecv|sendonly|recvonly|inactive)$"));
    for (const QString& raw : offer.value.toMap().value("sdp").toString().split('\n')) {
      // SDP lines end in CR LF; splitting at the line feed leaves the CR behind, and the pattern's
      // end anchor would then not match.
      const QString line = raw.trimmed();
      if (line.startsWith("m=")) {
        // "m=audio 9 UDP/TLS/RTP/SAVPF 111 126" splits into kind, port, protocol and payload
        // types. Keeping the first and everything from the fourth on gives "audio 111 126", to
        // which the direction line adds " recvonly".
        const QStringList parts = line.mid(2).split(' ');
        sections.append(parts.value(0) + " " + parts.mid(3).join(' '));
      } else if (direction.match(line).hasMatch() && !sections.isEmpty()) {
        // Direction lines follow their media line, so they belong to the section added last; one
        // at session level, before any section, is passed over.
        sections.last() += " " + line.mid(2);
      }
    }
    return sections;
  }

  // Declared before plugin_, which is constructed from it. Members are destroyed in reverse, so
  // the messenger is still there while the plugin goes.
  HostMessenger messenger_;
  FlutterWebRTCPlugin plugin_{messenger_, MediaBridgeSettings{true, {QStringLiteral("127.0.0.1")}}};
  QString pc_;
};

// What the offer's constraints ask to receive gets a receive-only section of its own, once: a
// second offer, or a kind something already carries, adds none.
TEST_F(Transceivers, AnOfferReceivesWhatItsConstraintsAskForOnce) {
  // The two wishes differ in place and in type: a bool under "mandatory", the text "true" under
  // "optional". Both have to count.
  const QVariantMap both{{"mandatory", QVariantMap{{"OfferToReceiveAudio", true}}},
                         {"optional", QVariantList{QVariantMap{{"OfferToReceiveVideo", "true"}}}}};
  QStringList sections = offeredSections(both);
  ASSERT_EQ(sections.size(), 2) << sections.join(" | ").toStdString();
  EXPECT_EQ(sections[0], "audio 111 126 recvonly") << "Opus and telephone events are received";
  EXPECT_TRUE(sections[1].startsWith("video ")) << sections[1].toStdString();
  EXPECT_TRUE(sections[1].contains(" 96")) << "VP8 is received: " << sections[1].toStdString();
  EXPECT_TRUE(sections[1].endsWith(" recvonly")) << sections[1].toStdString();
  sections = offeredSections(both);
  EXPECT_EQ(sections.size(), 2) << sections.join(" | ").toStdString();
}

TEST_F(Transceivers, AnOfferWhoseConstraintsAskNothingAddsNoSection) {
  add("video", "recvonly");
  // Audio is refused outright, and the wish for video is already met by the transceiver just
  // added, so its section stays the only one.
  const QVariantMap none{{"mandatory", QVariantMap{{"OfferToReceiveAudio", false}}},
                         {"optional", QVariantList{QVariantMap{{"OfferToReceiveVideo", "true"}}}}};
  const QStringList sections = offeredSections(none);
  ASSERT_EQ(sections.size(), 1) << sections.join(" | ").toStdString();
  EXPECT_TRUE(sections[0].startsWith("video ")) << sections[0].toStdString();
}

TEST_F(Transceivers, AddedByKindAndDirectionTheyAreOfferedSo) {
  const QVariantMap video = add("video", "recvonly");
  // No mid before the first offer: the id is the empty text.
  EXPECT_EQ(video.value("transceiverId"), "");
  EXPECT_EQ(video.value("mid"), "");
  EXPECT_EQ(video.value("direction"), "recvonly");
  // A kind outside the table is audio; a direction outside it is inactive.
  EXPECT_EQ(add("screen", "sideways").value("direction"), "inactive");
  const QStringList sections = offeredSections();
  ASSERT_EQ(sections.size(), 2) << sections.join(" | ").toStdString();
  EXPECT_TRUE(sections[0].startsWith("video ")) << sections[0].toStdString();
  EXPECT_TRUE(sections[0].endsWith(" recvonly")) << sections[0].toStdString();
  EXPECT_TRUE(sections[0].contains(" 96")) << "VP8 is received: " << sections[0].toStdString();
  EXPECT_EQ(sections[1], "audio 111 63 inactive") << "Opus, and redundant Opus after it";

  // Unlike the unknown kind "screen", which falls back to audio, "data" is refused.
  const HostReply data = call("addTransceiver", {{"mediaType", "data"}});
  EXPECT_EQ(data.error.code, "addTransceiverFailed");
  EXPECT_EQ(data.error.message, "Error: can't addTransceiver!");
}

TEST_F(Transceivers, TheFirstWithoutAMidAnswersToTheEmptyIdUntilStopped) {
  // Neither has a mid yet, so both carry the empty id; a lookup takes the first match, the audio
  // one.
  add("audio", "sendrecv");
  add("video", "sendrecv");
  auto direction = [&](const char* method) {
    const HostReply reply = call(method, {{"transceiverId", ""}});
    EXPECT_TRUE(reply.isValue()) << method;
    return reply.value.toMap().value("result");
  };
  ASSERT_TRUE(call("rtpTransceiverSetDirection", {{"transceiverId", ""}, {"direction", "sendonly"}})
                  .isValue());
  EXPECT_EQ(direction("rtpTransceiverGetDirection"), "sendonly");
  // The current direction is the negotiated one. No answer has been exchanged, so the reply
  // succeeds with a null result.
  EXPECT_EQ(direction("rtpTransceiverGetCurrentDirection"), QVariant()) << "nothing negotiated";
  const QVariantList all = call("getTransceivers").value.toMap().value("transceivers").toList();
  ASSERT_EQ(all.size(), 2);
  EXPECT_EQ(all[0].toMap().value("direction"), "sendonly");
  EXPECT_EQ(all[1].toMap().value("direction"), "sendrecv") << "only the first one changed";

  ASSERT_TRUE(call("rtpTransceiverStop", {{"transceiverId", ""}}).isValue());
  EXPECT_EQ(direction("rtpTransceiverGetDirection"), "stopped");
  EXPECT_EQ(direction("rtpTransceiverGetCurrentDirection"), "stopped");
  // A stopped transceiver stays stopped.
  call("rtpTransceiverSetDirection", {{"transceiverId", ""}, {"direction", "sendrecv"}});
  EXPECT_EQ(direction("rtpTransceiverGetDirection"), "stopped");
  // The stopped transceiver still has its section in the offer, now inactive. value(0) gives an
  // empty string if there is no section, so the check fails instead of reading past the end.
  EXPECT_TRUE(offeredSections().value(0).endsWith(" inactive"));
}

TEST_F(Transceivers, CodecPreferencesNarrowAndOrderWhatIsOffered) {
  const QVariantList video =
      call("getRtpSenderCapabilities", {{"kind", "video"}}).value.toMap().value("codecs").toList();
  QStringList names;
  for (const QVariant& codec : video) names.append(codec.toMap().value("mimeType").toString());
  // The codecs on offer depend on the machine's encoders, and the first case needs VP9 to show an
  // order.
  if (!names.contains("video/VP9")) GTEST_SKIP() << "this machine has no VP9 encoder";
  add("video", "recvonly");
  struct Case {
    const char* what;
    QVariantList codecs;
    QString offered;  // the video section's payload types
  };
  const QList<Case> cases{
      {"VP9 before VP8",
       {QVariantMap{{"mimeType", "video/VP9"}, {"sdpFmtpLine", "profile-id=0"}},
        QVariantMap{{"mimeType", "video/VP8"}}},
       "video 98 96 recvonly"},
      // The kind is read without case, the codec name with it.
      {"only VP8, in capitals", {QVariantMap{{"mimeType", "VIDEO/VP8"}}}, "video 96 recvonly"},
      {"a misspelt name is skipped",
       {QVariantMap{{"mimeType", "video/vp9"}}, QVariantMap{{"mimeType", "video/VP8"}}},
       "video 96 recvonly"},
      // VP9's capability has a parameter the item does not give.
      {"VP9 without its parameters is skipped",
       {QVariantMap{{"mimeType", "video/VP9"}}, QVariantMap{{"mimeType", "video/VP8"}}},
       "video 96 recvonly"},
  };
  // One transceiver serves all cases, so each call must replace the earlier preferences. In the
  // first case the VP9 item matches on name and parameters and gives 98, then VP8 gives 96; in the
  // others the list comes down to 96 alone.
  for (const Case& c : cases) {
    const HostReply reply =
        call("setCodecPreferences", {{"transceiverId", ""}, {"codecs", c.codecs}});
    ASSERT_TRUE(reply.isValue()) << c.what;
    EXPECT_EQ(offeredSections().value(0), c.offered) << c.what;
  }

  // No transceiver has the id "7", and an empty codec list does not hide that.
  const HostReply unknown =
      call("setCodecPreferences", {{"transceiverId", "7"}, {"codecs", QVariantList{}}});
  EXPECT_EQ(unknown.error.code, "transceiverSetCodecPreferencesFailed");
  EXPECT_EQ(unknown.error.message, "Error: transcevier not found!");
  // The id given here is kept by call(), so the lookup of the connection fails and is what the
  // error reports, under the same code as an unknown transceiver.
  const HostReply noConnection =
      call("setCodecPreferences", {{"peerConnectionId", "nope"}, {"transceiverId", ""}});
  EXPECT_EQ(noConnection.error.code, "transceiverSetCodecPreferencesFailed");
  EXPECT_EQ(noConnection.error.message, "Error: peerConnection not found!");
}

}  // namespace
