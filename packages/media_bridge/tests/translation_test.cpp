// The pure translations of the bridge: configuration, constraints, RTP parameters, codecs and
// capture targets, telephone events.
#include <gtest/gtest.h>

#include "media_bridge/host/codec_parameters.h"
#include "media_bridge/host/dtmf.h"
#include "media_bridge/host/media_capture.h"
#include "media_bridge/host/rtc_configuration.h"
#include "media_bridge/host/rtp_parameters.h"

namespace {

TEST(RtcConfigurationMap, KeysApplyOnlyWithTheirKindAndListedTexts) {
  const RtcConfiguration defaults = rtcConfigurationFromMap({}, false);
  EXPECT_EQ(defaults.bundlePolicy, "max-bundle") << "none kills the data channel";
  EXPECT_FALSE(defaults.enableSctpSnap);
  EXPECT_TRUE(rtcConfigurationFromMap({}, true).enableSctpSnap);

  QStringList logs;
  const RtcConfiguration notAMap = rtcConfigurationFromMap(QVariant(5), true, &logs);
  EXPECT_EQ(logs, QStringList{"must be an object"});
  EXPECT_TRUE(notAMap.enableSctpSnap);

  const RtcConfiguration odd =
      rtcConfigurationFromMap(QVariantMap{{"bundlePolicy", "unknown"},
                                          {"sdpSemantics", 1},
                                          {"enableSctpSnap", false},
                                          {"iceTransportPolicy", "relay"},
                                          {"audioJitterBufferMaxPackets", 50},
                                          {"keyType", "RSA"},
                                          {"pruneTurnPorts", "yes"}},
                              true);
  EXPECT_EQ(odd.bundlePolicy, "max-bundle");
  EXPECT_EQ(odd.sdpSemantics, "unified-plan");
  EXPECT_FALSE(odd.enableSctpSnap) << "the key overrides WARP";
  EXPECT_EQ(odd.iceTransportPolicy, "relay");
  EXPECT_EQ(odd.audioJitterBufferMaxPackets, 50);
  EXPECT_EQ(odd.keyType, "RSA");
  EXPECT_FALSE(odd.pruneTurnPorts.has_value()) << "a text is not a number";
}

TEST(RtcConfigurationMap, CryptoOptionsStartFromTheirDefaults) {
  const auto empty = rtcConfigurationFromMap(QVariantMap{{"cryptoOptions", QVariantMap{}}}, false);
  ASSERT_TRUE(empty.cryptoOptions.has_value());
  EXPECT_EQ(*empty.cryptoOptions, RtcCryptoOptions{});
  EXPECT_TRUE(empty.cryptoOptions->enableAes128Sha1_80CryptoCipher);
  const auto gcm = rtcConfigurationFromMap(
      QVariantMap{{"cryptoOptions", QVariantMap{{"enableGcmCryptoSuites", "yes"},
                                                {"requireFrameEncryption", true}}}},
      false);
  EXPECT_FALSE(gcm.cryptoOptions->enableGcmCryptoSuites);
  EXPECT_TRUE(gcm.cryptoOptions->requireFrameEncryption);
}

TEST(RtcConfigurationMap, IceServersAndTheirWebrtcbinForm) {
  QStringList logs;
  const auto config = rtcConfigurationFromMap(
      QVariantMap{
          {"iceServers",
           QVariantList{QVariantMap{{"urls", "stun:stun.example.org:3478"}}, 5,
                        QVariantMap{{"urls", QVariantList{"turn:t.example.org:3478?transport=udp",
                                                          "turns:t.example.org:5349"}},
                                    {"username", "me@corp"}},
                        QVariantMap{{"url", QVariant("turn:x.example.org")},
                                    {"urls", QVariant("ignored")},
                                    {"username", QVariant("u")},
                                    {"credential", QVariant("p:w/@")}}}}},
      false, &logs);
  EXPECT_EQ(logs, QStringList{"must be an object"});
  ASSERT_EQ(config.iceServers.size(), 3);
  EXPECT_EQ(config.iceServers[0], (RtcIceServer{{"stun:stun.example.org:3478"}, {}, {}}));
  EXPECT_EQ(config.iceServers[1].urls.size(), 2);
  EXPECT_EQ(config.iceServers[1].username, "me@corp");
  EXPECT_FALSE(config.iceServers[1].credential.has_value());
  EXPECT_EQ(config.iceServers[2].urls, QStringList{"turn:x.example.org"});

  const GstIceServers gst = gstIceServers(config.iceServers);
  EXPECT_EQ(gst.stunServer, "stun://stun.example.org:3478");
  EXPECT_EQ(gst.turnServers, (QStringList{"turn://me%40corp:@t.example.org:3478?transport=udp",
                                          "turns://me%40corp:@t.example.org:5349",
                                          "turn://u:p%3Aw%2F%40@x.example.org"}));
}

TEST(MediaConstraintsMap, NumbersBecomeTrueOrFalseAndLaterOptionalsWin) {
  const MediaConstraints c = parseMediaConstraints(QVariantMap{
      {"mandatory", QVariantMap{{"OfferToReceiveVideo", 1}, {"minWidth", 0}, {"name", "x"}}},
      {"optional",
       QVariantList{QVariantMap{{"a", QVariant("1")}}, 7,
                    QVariantMap{{"a", QVariant("2")}, {"DtlsSrtpKeyAgreement", true}}}}});
  EXPECT_EQ(c.mandatory.value("OfferToReceiveVideo"), "true");
  EXPECT_EQ(c.mandatory.value("minWidth"), "false");
  EXPECT_EQ(c.mandatory.value("name"), "x");
  EXPECT_EQ(c.optional.value("a"), "2");
  EXPECT_EQ(c.optional.value("DtlsSrtpKeyAgreement"), "true");
}

RtpParameters twoEncodings() {
  RtpParameters p;
  p.encodings = {RtpEncoding{}, RtpEncoding{}};
  p.encodings[0].rid = QStringLiteral("q");
  p.encodings[1].rid = QStringLiteral("h");
  return p;
}

TEST(RtpParametersMerge, AddressesByRidThenByPositionAndKeepsTheRest) {
  struct Case {
    const char* name;
    QVariantList encodings;
    std::optional<qint64> firstMax;
    std::optional<qint64> secondMax;
  };
  const QList<Case> cases{
      {"rid h", {QVariantMap{{"rid", "h"}, {"maxBitrate", 900000}}}, std::nullopt, 900000},
      {"unmatched rid: position", {QVariantMap{{"rid", "zz"}, {"maxBitrate", 1}}}, 1, std::nullopt},
      {"a third item is ignored",
       {QVariantMap{{"maxBitrate", 1}}, QVariantMap{{"maxBitrate", 2}},
        QVariantMap{{"maxBitrate", 3}}},
       1,
       2},
  };
  for (const Case& c : cases) {
    RtpParameters p = twoEncodings();
    updateRtpParameters(p, {{"encodings", c.encodings}});
    EXPECT_EQ(p.encodings[0].maxBitrate, c.firstMax) << c.name;
    EXPECT_EQ(p.encodings[1].maxBitrate, c.secondMax) << c.name;
    EXPECT_EQ(p.encodings[0].rid, "q") << c.name;
  }
  RtpParameters p = twoEncodings();
  p.degradationPreference = 2;
  updateRtpParameters(p, {{"degradationPreference", "fast"}});
  EXPECT_EQ(p.degradationPreference, 2) << "an unknown text changes nothing";
  updateRtpParameters(
      p, {{"degradationPreference", "maintain-framerate"},
          {"encodings", QVariantList{QVariantMap{{"active", false}, {"priority", "high"}}}}});
  EXPECT_EQ(p.degradationPreference, 1);
  EXPECT_FALSE(p.encodings[0].active);
  EXPECT_EQ(p.encodings[0].bitratePriority, 4.0);
}

TEST(RtpParametersMerge, PrioritiesReadAndWriteAsTheirTexts) {
  EXPECT_EQ(stringToBitratePriority("urgent"), 1.0);
  EXPECT_EQ(bitratePriorityToString(3.0), "high");
  EXPECT_EQ(bitratePriorityToString(0.5), "very-low");
  EXPECT_EQ(stringToRTCPriority("urgent"), 1);
  EXPECT_EQ(rtcPriorityToString(9), "low");
  EXPECT_EQ(normalizedDirection("sideways"), "inactive");
  const RtpEncoding e = mapToEncoding({{"rid", "f"}, {"networkPriority", "high"}});
  EXPECT_EQ(e.scaleResolutionDownBy, 1.0);
  EXPECT_EQ(e.numTemporalLayers, 1);
  EXPECT_EQ(e.networkPriority, 3);
  const QVariantMap map = rtpEncodingToMap(e);
  EXPECT_EQ(map.value("rid"), "f");
  EXPECT_FALSE(map.contains("maxBitrate"));
  EXPECT_EQ(map.value("networkPriority"), "high");
  EXPECT_EQ(rtpParametersToMap(RtpParameters{}).value("degradationPreference"), "balanced");
}

TEST(CodecParameters, FmtpTextBothWays) {
  EXPECT_EQ(stringToParameters("a=1;b=2"), (CodecParameters{{"a", "1"}, {"b", "2"}}));
  EXPECT_EQ(stringToParameters("x"), (CodecParameters{{"", "x"}}));
  EXPECT_TRUE(stringToParameters("a=1=2").isEmpty());
  EXPECT_EQ(parametersToString({{"", "x"}}), "x");
  EXPECT_EQ(stringToParameters(parametersToString({{"minptime", "10"}, {"useinbandfec", "1"}})),
            (CodecParameters{{"minptime", "10"}, {"useinbandfec", "1"}}));
}

TEST(CodecParameters, H264IsShownAtLevelFiveOneAtLeast) {
  EXPECT_EQ(raiseH264ProfileLevelId("42e01f"), "42e033") << "3.1 shown as 5.1";
  EXPECT_EQ(raiseH264ProfileLevelId("640c34"), "640c34") << "5.2 unchanged";
  EXPECT_EQ(raiseH264ProfileLevelId("4d0032"), "4d0033") << "5 raised";
  EXPECT_EQ(raiseH264ProfileLevelId("64001"), "64001") << "not a profile-level-id";
  EXPECT_EQ(raiseH264ProfileLevelId("4d001e"), "4d0033");
  const auto codecs =
      motifyH264ProfileLevelId({{"video", "VP8", 90000, {}, {}},
                                {"video",
                                 "H264",
                                 90000,
                                 {},
                                 {{"profile-level-id", "42e01f"}, {"packetization-mode", "1"}}}});
  EXPECT_EQ(codecs[0].name, "VP8");
  EXPECT_EQ(codecs[1].parameters.value("profile-level-id"), "42e033");
  EXPECT_EQ(codecs[1].parameters.value("packetization-mode"), "1");
}

TEST(CodecParameters, CapabilitiesAndTheMatchRule) {
  const QList<CodecCapability> caps{
      {"audio", "opus", 48000, 2, {{"minptime", "10"}}},
      {"video", "VP8", 90000, {}, {}},
      {"video", "H264", 90000, {}, {{"packetization-mode", "1"}, {"profile-level-id", "42e033"}}}};
  EXPECT_EQ(capabilitiesReply("data", caps), (QVariantMap{{"codecs", QVariantList{}},
                                                          {"headerExtensions", QVariantList{}},
                                                          {"fecMechanisms", QVariantList{}}}));
  const QVariantList audio = capabilitiesReply("audio", caps).value("codecs").toList();
  ASSERT_EQ(audio.size(), 1);
  EXPECT_EQ(audio[0].toMap().value("channels"), 2);
  EXPECT_EQ(audio[0].toMap().value("mimeType"), "audio/opus");
  EXPECT_FALSE(
      capabilitiesReply("video", caps).value("codecs").toList()[0].toMap().contains("channels"));

  EXPECT_TRUE(findCodecCapability(caps, "video", "VP8", std::nullopt));
  EXPECT_FALSE(findCodecCapability(caps, "video", "vp8", std::nullopt)) << "names keep their case";
  EXPECT_FALSE(
      findCodecCapability(caps, "video", "H264", CodecParameters{{"packetization-mode", "1"}}));
  EXPECT_TRUE(findCodecCapability(
      caps, "video", "H264",
      CodecParameters{
          {"packetization-mode", "1"}, {"profile-level-id", "42e033"}, {"extra", "1"}}));
  EXPECT_FALSE(findCodecCapability(caps, "audio", "opus", std::nullopt));
}

TEST(CodecParameters, ASectionsCodecsInItsOrderAndInItsOwnPayloadTypes) {
  // A browser's offer: its own payload numbers, a retransmission type, two sections.
  const QString offer = QStringLiteral(
      "v=0\r\no=- 1 2 IN IP4 127.0.0.1\r\ns=-\r\nt=0 0\r\n"
      "m=audio 9 UDP/TLS/RTP/SAVPF 111\r\na=mid:0\r\na=rtpmap:111 opus/48000/2\r\n"
      "m=video 9 UDP/TLS/RTP/SAVPF 127 121 45 120\r\na=mid:1\r\n"
      "a=rtpmap:120 VP8/90000\r\na=rtpmap:121 rtx/90000\r\na=fmtp:121 apt=127\r\n"
      "a=rtpmap:127 H264/90000\r\na=fmtp:127 packetization-mode=1\r\n");
  const QList<SectionCodec> video = sectionCodecs(offer, "1");
  EXPECT_EQ(video,
            (QList<SectionCodec>{{"H264", 127, 90000}, {"rtx", 121, 90000}, {"VP8", 120, 90000}}))
      << "in the m= line's order; 45 has no rtpmap";
  EXPECT_EQ(sectionCodecs(offer, "0"), (QList<SectionCodec>{{"opus", 111, 48000}}));
  EXPECT_TRUE(sectionCodecs(offer, "2").isEmpty());
  EXPECT_TRUE(sectionCodecs(offer, "").isEmpty());
  EXPECT_EQ(rtpCapsText("video", {video[0], video[2]}),
            "application/x-rtp,media=video,encoding-name=H264,payload=127,clock-rate=90000;"
            "application/x-rtp,media=video,encoding-name=VP8,payload=120,clock-rate=90000");
}

TEST(CodecParameters, OpusDtxIsAskedForByTheSectionsOwnOpusParameters) {
  const QString head = QStringLiteral("v=0\r\no=- 1 2 IN IP4 127.0.0.1\r\ns=-\r\nt=0 0\r\n");
  const QString audio = QStringLiteral(
      "m=audio 9 UDP/TLS/RTP/SAVPF 109 0\r\na=mid:a\r\na=rtpmap:109 OPUS/48000/2\r\n"
      "a=rtpmap:0 PCMU/8000\r\n");
  const QString video = QStringLiteral(
      "m=video 9 UDP/TLS/RTP/SAVPF 96\r\na=mid:v\r\na=rtpmap:96 VP8/90000\r\n"
      "a=fmtp:96 usedtx=1\r\n");
  struct Case {
    const char* what;
    QString sdp;
    QString mid;
    bool dtx;
  };
  const QList<Case> cases{
      {"usedtx=1 among other parameters", head + audio + "a=fmtp:109 minptime=10;usedtx=1\r\n", "a",
       true},
      {"written with spaces", head + audio + "a=fmtp:109 minptime=10; usedtx=1\r\n", "a", true},
      {"usedtx=0", head + audio + "a=fmtp:109 usedtx=0;useinbandfec=1\r\n", "a", false},
      {"no fmtp", head + audio, "a", false},
      {"another payload type's fmtp", head + audio + "a=fmtp:0 usedtx=1\r\n", "a", false},
      {"another section's fmtp", head + audio + video, "a", false},
      {"a section without Opus", head + audio + video, "v", false},
      {"no such section", head + audio + "a=fmtp:109 usedtx=1\r\n", "x", false},
  };
  for (const Case& c : cases) EXPECT_EQ(sectionAsksForOpusDtx(c.sdp, c.mid), c.dtx) << c.what;
  EXPECT_EQ(sectionCodecParameters(head + audio + "a=fmtp:109 minptime=10; usedtx=1\r\n", "a", 109),
            (CodecParameters{{"minptime", "10"}, {"usedtx", "1"}}));
}

TEST(CaptureTargets, ConstraintIntegersAndTheChosenFormat) {
  EXPECT_EQ(getConstrainInt(QVariantMap{{"width", QVariantMap{{"ideal", 640}}}}, "width"), 0);
  EXPECT_EQ(getConstrainInt(QVariantMap{{"width", QVariantMap{{"ideal", "640"}}}}, "width"), 640);
  EXPECT_EQ(getConstrainInt(QVariantMap{{"width", "abc"}}, "width"), 0);
  EXPECT_EQ(getConstrainInt(QVariantMap{{"width", 720.9}}, "width"), 720);
  EXPECT_EQ(getConstrainInt(QVariant(3), "width"), 0);

  const VideoTargets t =
      videoTargets(QVariantMap{{"width", 640},
                               {"height", 480},
                               {"mandatory", QVariantMap{{"minWidth", "1920"}, {"minHeight", 0}}}});
  EXPECT_EQ(t.width, 1920);
  EXPECT_EQ(t.height, 480);
  EXPECT_EQ(t.frameRate, 0);

  const QList<CaptureFormat> formats{{640, 480, 30}, {1280, 720, 60}, {640, 480, 15}};
  EXPECT_EQ(selectFormat(formats, 1280, 720), (CaptureFormat{1280, 720, 60}));
  EXPECT_EQ(selectFormat(formats, 0, 0), (CaptureFormat{640, 480, 30}))
      << "the first of the nearest";
  EXPECT_FALSE(selectFormat({}, 640, 480));
  EXPECT_EQ(selectFps({1280, 720, 60}, 15), 15);
  EXPECT_EQ(selectFps({1280, 720, 60}, 0), 60) << "no target: the device's rate, never 0";
}

}  // namespace

namespace {

QString sdpOf(const QStringList& lines) { return lines.join(QStringLiteral("\r\n")) + "\r\n"; }

}  // namespace

TEST(TelephoneEvents, OffersAddThemAndAnswersKeepOnlyWhatWasOffered) {
  const QString offer =
      sdpOf({"v=0", "m=audio 9 UDP/TLS/RTP/SAVPF 111 126", "a=mid:0", "a=rtpmap:111 OPUS/48000/2",
             "a=rtpmap:126 telephone-event/8000", "m=video 9 UDP/TLS/RTP/SAVPF 96", "a=mid:1",
             "a=rtpmap:96 VP8/90000", "m=audio 0 UDP/TLS/RTP/SAVPF 111", "a=mid:2"});
  // 126 is taken at another clock: the next free type; video and rejected sections untouched.
  const QString offered = dtmf::withTelephoneEvents(offer, {});
  EXPECT_TRUE(offered.contains("m=audio 9 UDP/TLS/RTP/SAVPF 111 126 96\r\n"))
      << offered.toStdString();
  EXPECT_TRUE(offered.contains("a=rtpmap:96 telephone-event/48000\r\na=fmtp:96 0-15\r\n"));
  EXPECT_TRUE(offered.contains("m=video 9 UDP/TLS/RTP/SAVPF 96\r\na=mid:1\r\na=rtpmap:96 VP8"));
  EXPECT_TRUE(offered.endsWith("m=audio 0 UDP/TLS/RTP/SAVPF 111\r\na=mid:2\r\n"));
  EXPECT_EQ(dtmf::telephoneEventPayload(offered, "0"), 96);
  EXPECT_EQ(dtmf::telephoneEventPayload(offered, "1"), std::nullopt);
  EXPECT_EQ(dtmf::telephoneEventPayload(offered, "9"), std::nullopt);
  EXPECT_EQ(dtmf::withTelephoneEvents(offered, {}), offered) << "offered once";

  const QString answer =
      sdpOf({"v=0", "m=audio 9 UDP/TLS/RTP/SAVPF 111", "a=mid:0", "a=rtpmap:111 OPUS/48000/2"});
  const QString answered = dtmf::withTelephoneEvents(answer, offered);
  EXPECT_TRUE(answered.contains("m=audio 9 UDP/TLS/RTP/SAVPF 111 96\r\n"))
      << answered.toStdString();
  EXPECT_EQ(dtmf::telephoneEventPayload(answered, "0"), 96);
  EXPECT_EQ(dtmf::withTelephoneEvents(answer, offer), answer)
      << "an offer without them at 48 kHz gets none back";
}

TEST(TelephoneEvents, TonesAndTheirEvents) {
  EXPECT_EQ(dtmf::eventCode(QLatin1Char('0')), 0);
  EXPECT_EQ(dtmf::eventCode(QLatin1Char('*')), 10);
  EXPECT_EQ(dtmf::eventCode(QLatin1Char('#')), 11);
  EXPECT_EQ(dtmf::eventCode(QLatin1Char('b')), 13);
  EXPECT_EQ(dtmf::eventCode(QLatin1Char('E')), std::nullopt);
  EXPECT_EQ(dtmf::toneOfEvent(15), QLatin1Char('D'));
  EXPECT_TRUE(dtmf::toneOfEvent(16).isNull());
  EXPECT_TRUE(dtmf::playable("12,#"));
  EXPECT_FALSE(dtmf::playable("1 2"));
  // A tone counts once, at its first end packet, however often the end is repeated.
  ReceivedTones tones;
  const unsigned char going[] = {5, 10, 0, 160};
  const unsigned char ended[] = {5, 0x80 | 10, 1, 0};
  const unsigned char next[] = {11, 0x80 | 10, 1, 0};
  tones.packet(going, 4, 1000);
  tones.packet(ended, 4, 1000);
  tones.packet(ended, 4, 1000);
  tones.packet(next, 4, 9000);
  EXPECT_EQ(tones.text(), "5#");
}
