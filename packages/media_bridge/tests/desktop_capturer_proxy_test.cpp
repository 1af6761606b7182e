// The application's list of shareable sources and its display capture against a scripted host.
#include <gtest/gtest.h>

#include "media_bridge/desktop_capturer_native.h"
#include "support/async.h"
#include "support/fake_media_bridge.h"

namespace {

// A source in the shape the host uses for both the reply's list and the events; with() adds the
// "event" key that turns it into an event. The thumbnail size stays zero because no expectation
// here reads it.
QVariantMap sourceMap(const QString& id, const QString& name, const QString& type) {
  return {{"id", id},
          {"name", name},
          {"type", type},
          {"thumbnailSize", QVariantMap{{"width", 0}, {"height", 0}}}};
}

// Records what the application-wide capturer announces while a test scripts the host's side. Each
// signal becomes one line in told_, so a single list comparison checks which signals came, in
// which order, and that no others did.
class DesktopCapturerProxy : public ::testing::Test {
protected:
  void SetUp() override {
    WebRTC::reset();
    DesktopCapturerNative& capturer = DesktopCapturerNative::instance();
    // The capturer is a singleton that outlives the fixture, and the lambdas hold this without a
    // context object. The connections are therefore kept for TearDown to cut; otherwise a later
    // signal would call into a destroyed fixture.
    connections_ = {
        QObject::connect(
            &capturer, &DesktopCapturerNative::addedSources,
            [this](DesktopCapturerSourceNative* s) { told_.append("added " + s->id()); }),
        QObject::connect(
            &capturer, &DesktopCapturerNative::removedSources,
            [this](DesktopCapturerSourceNative* s) { told_.append("removed " + s->id()); }),
        QObject::connect(
            &capturer, &DesktopCapturerNative::nameChangedSources,
            [this](DesktopCapturerSourceNative* s) { told_.append("name " + s->name()); }),
        QObject::connect(&capturer, &DesktopCapturerNative::thumbnailChangedSources,
                         [this](DesktopCapturerSourceNative* s) {
                           // A missing thumbnail is written as "none", which keeps a signal about
                           // a cleared picture apart from no signal at all.
                           told_.append("thumbnail " +
                                        QString::fromLatin1(s->thumbnail().value_or("none")));
                         })};
  }
  void TearDown() override {
    for (const auto& c : connections_) QObject::disconnect(c);
  }
  // The condition never holds, so the wait can end only at its limit. That leaves time for the
  // event to arrive before the next one is posted, and for an unwanted signal to show itself.
  void tell(const QVariantMap& event) {
    host_.postEvent(QStringLiteral("FlutterWebRTC.Event"), event);
    waitUntil([] { return false; }, 20);
  }
  // The map is taken by value, so the caller's own map keeps its contents.
  QVariantMap with(QVariantMap map, const QString& event) {
    map.insert("event", event);
    return map;
  }
  FakeMediaBridge host_;
  QStringList told_;
  QList<QMetaObject::Connection> connections_;
};

TEST_F(DesktopCapturerProxy, TheListFollowsTheEvents) {
  host_.reply("getDesktopSources",
              HostReply::success(
                  QVariantMap{{"sources", QVariantList{sourceMap("7", "Editor", "window"),
                                                       sourceMap("main", "LEFT", "screen")}}}));
  // Screens are asked for before windows, yet the list below has the window first: it keeps the
  // order of the host's reply, not that of the request.
  auto listed = runTask(DesktopCapturerNative::instance().getSources(
      {SourceType::Screen, SourceType::Window}, {320, 180}));
  ASSERT_TRUE(listed) << listed.error().toStdString();
  ASSERT_EQ(listed->sources.size(), 2);
  EXPECT_EQ(listed->sources[0]->type(), SourceType::Window);
  EXPECT_EQ(listed->sources[1]->type(), SourceType::Screen);
  EXPECT_EQ(host_.calls().last().second,
            (QVariantMap{{"types", QVariantList{"screen", "window"}},
                         {"thumbnailSize", QVariantMap{{"width", 320}, {"height", 180}}}}));

  QStringList ownNames;
  // A source has a signal of its own beside the capturer's, and the one rename below must reach
  // both.
  QObject::connect(listed->sources[0], &DesktopCapturerSourceNative::nameChanges,
                   [&](const QString& n) { ownNames.append(n); });
  tell(with(sourceMap("7", "Editor", "window"), "desktopSourceAdded"));  // held already
  tell(with(sourceMap("9", "Chat", "window"), "desktopSourceAdded"));
  // An id that is not in the list must pass without a signal.
  tell({{"event", "desktopSourceRemoved"}, {"id", "nobody"}});
  tell({{"event", "desktopSourceNameChanged"}, {"id", "7"}, {"name", "Editor 2"}});
  tell({{"event", "desktopSourceThumbnailChanged"}, {"id", "9"}, {"thumbnail", QByteArray("T")}});
  tell({{"event", "desktopSourceThumbnailChanged"}, {"id", "9"}, {"thumbnail", "not bytes"}});
  tell({{"event", "desktopSourceThumbnailChanged"}, {"id", "9"}});
  tell({{"event", "desktopSourceRemoved"}, {"id", "9"}});
  tell({{"event", "somethingElse"}, {"id", "7"}});
  // Nine events give five signals. The repeated source 7, the unknown id and the unknown event are
  // silent, and the three thumbnail events give only two lines: the bytes T, then a single "none".
  EXPECT_EQ(told_, (QStringList{"added 9", "name Editor 2", "thumbnail T", "thumbnail none",
                                "removed 9"}));
  EXPECT_EQ(ownNames, QStringList{"Editor 2"});
  // Two were listed, 9 came and went, and the second announcement of 7 made no duplicate.
  EXPECT_EQ(DesktopCapturerNative::instance().sources().size(), 2);

  // A reply that succeeds without a value counts as an error, and the earlier list is not kept as
  // a fallback.
  host_.reply("getDesktopSources", HostReply::success());
  auto null = runTask(DesktopCapturerNative::instance().getSources({SourceType::Screen}, {}));
  ASSERT_FALSE(null);
  EXPECT_EQ(null.error(), "getDesktopSources return null, something wrong");
  EXPECT_TRUE(DesktopCapturerNative::instance().sources().isEmpty()) << "forgotten before the call";
}

TEST_F(DesktopCapturerProxy, TheCursorRuleAndTheDisplayStream) {
  struct Case {
    QVariantMap given;
    QVariantMap sent;
  };
  // The cursor is filled in only where video is wanted and names none: true grows into a map, a
  // map keeps its other entries, a cursor already chosen stays, and video set to false is left as
  // it is.
  const QList<Case> cases{
      {{{"video", true}}, {{"video", QVariantMap{{"cursor", "always"}}}}},
      {{{"video", QVariantMap{{"deviceId", "x"}}}},
       {{"video", QVariantMap{{"deviceId", "x"}, {"cursor", "always"}}}}},
      {{{"video", QVariantMap{{"cursor", "never"}}}},
       {{"video", QVariantMap{{"cursor", "never"}}}}},
      {{{"video", false}, {"audio", true}}, {{"video", false}, {"audio", true}}},
  };
  for (const Case& c : cases) EXPECT_EQ(displayConstraintsWithCursor(c.given), c.sent);

  host_.reply("getDisplayMedia",
              HostReply::success(QVariantMap{
                  {"streamId", "S"},
                  {"audioTracks", QVariantList{}},
                  {"videoTracks", QVariantList{QVariantMap{{"id", "T"}, {"kind", "video"}}}}}));
  auto stream = runTask(getDisplayMedia({{"video", true}}));
  ASSERT_TRUE(stream);
  EXPECT_EQ(stream->streamId, "S");
  // The reply holds no owner, so this tag is set on the application's side.
  EXPECT_EQ(stream->ownerTag, "local");
  ASSERT_EQ(stream->videoTracks.size(), 1);
  // The caller passed plain true, so getDisplayMedia applies the cursor rule itself before it
  // wraps the constraints for the host.
  EXPECT_EQ(
      host_.calls().last().second,
      (QVariantMap{{"constraints", QVariantMap{{"video", QVariantMap{{"cursor", "always"}}}}}}));

  // The host can refuse in two ways. An "error" entry inside a successful reply is handed on word
  // for word, while a failed call gets a prefix and its code "x" is left out.
  host_.reply("getDisplayMedia",
              HostReply::success(QVariantMap{{"error", "No source found for id: (null)"}}));
  EXPECT_EQ(runTask(getDisplayMedia({})).error(), "No source found for id: (null)");
  host_.reply("getDisplayMedia", HostReply::failure("x", "broken"));
  EXPECT_EQ(runTask(getDisplayMedia({})).error(), "Unable to getDisplayMedia: broken");
}

}  // namespace
