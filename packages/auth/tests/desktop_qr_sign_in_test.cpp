// The desktop QR pane: its poll loop on a clock that moves on by itself, and the code it draws.
#include "auth/desktop_qr_sign_in.h"
#include "auth/qr_code_image.h"
#include "auth_page_fixture.h"

#include <QQuickImageProvider>
#include <QQuickWindow>
#ifndef ZX_USE_UTF8
#define ZX_USE_UTF8
#endif
#include <ZXing/ReadBarcode.h>

namespace {

// Time moves only when the pane pauses; every pause is recorded.
class FakeClock : public QrClock {
public:
  // Both the code's expiry and the pauses between polls are measured on this one value, so a test
  // controls them completely.
  std::chrono::milliseconds now() override { return current; }
  // Adds the pause to the time and finishes without suspending, so two minutes of polling cost no
  // real waiting. The loop gives way to other events only where it awaits something else, such as
  // a request.
  QCoro::Task<void> sleep(std::chrono::milliseconds d) override {
    sleeps << d;
    current += d;
    co_return;
  }
  // Never set back, so a second session or pane on the same clock starts at the time the first one
  // reached.
  std::chrono::milliseconds current{0};
  QList<std::chrono::milliseconds> sleeps;
};

// Reads the pixels back with an independent reader. An unreadable picture gives "<nothing>", which
// makes a failed comparison easy to understand.
std::string decode(const QImage& picture) {
  // One byte per pixel from here on, which is why the copy below can use the width as a byte
  // count.
  const QImage gray = picture.convertToFormat(QImage::Format_Grayscale8);
  // The pane's box gives the quiet zone; here a white border does.
  QImage framed(gray.width() + 40, gray.height() + 40, QImage::Format_Grayscale8);
  framed.fill(255);
  // Copied row by row because QImage pads each line to a multiple of four bytes: a picture 21
  // pixels wide has lines of 24 bytes, and its frame of 61 has lines of 64. The offset of 20 in
  // both directions leaves an equal border on all sides.
  for (int y = 0; y < gray.height(); ++y)
    memcpy(framed.scanLine(y + 20) + 20, gray.constScanLine(y), size_t(gray.width()));
  // The view only points at the pixels of `framed`, which therefore has to outlive the read. The
  // line length is passed because of the padding.
  ZXing::ImageView view(framed.constBits(), framed.width(), framed.height(),
                        ZXing::ImageFormat::Lum, int(framed.bytesPerLine()));
  ZXing::DecodeHints hints;
  hints.setFormats(ZXing::BarcodeFormat::QRCode);
  const auto result = ZXing::ReadBarcode(view, hints);
  return result.isValid() ? result.text() : std::string("<nothing>");
}

// Runs a controller without its QML against the stub server. The handlers number the sessions and
// count the polls, and the tests wait on those counters or on the stage instead of on real time.
class QrPaneTest : public AuthPageFixture {
protected:
  void SetUp() override {
    AuthPageFixture::SetUp();
    clock = std::make_shared<FakeClock>();
    pane = std::make_unique<DesktopQrSignInController>();
    // Set before any start, since the loop takes both its time and its pauses from this clock.
    pane->setClock(clock);
    pane->onApproved = [this](const QrLoginResultEntity& r) { approvals << r; };
    // Answered for every test, so that a cancel is a normal request that can be counted, including
    // where none is expected.
    server->on("POST", "/authorization/qr/cancel/", StubResponse::json(Json::object()));
  }
  void TearDown() override {
    // The pane goes first, while the server and the other things it works with still belong to a
    // live fixture.
    pane.reset();
    AuthPageFixture::TearDown();
  }
  // Each start gets its own session: the second answer holds "s2", "w2" and "tarvo-qr:s2", which
  // lets a test tell a renewed code from the old one.
  void serveStart(const Json& extra = Json::object()) {
    server->on("POST", "/authorization/qr/start/", [this, extra](const RecordedRequest&) {
      ++starts;
      Json answer{{"session_id", "s" + std::to_string(starts)},
                  {"web_token", "w" + std::to_string(starts)},
                  {"qr_payload", "tarvo-qr:s" + std::to_string(starts)}};
      // Written last, so an extra field is added or replaces a default one. Without extras the
      // answer has no expiry and no interval, and the pane uses its own.
      for (auto it = extra.begin(); it != extra.end(); ++it) answer[it.key()] = it.value();
      return StubResponse::json(answer);
    });
  }
  // Answers polls from a script; after it, "pending".
  void serveWaits(const QList<StubResponse>& script) {
    server->on("POST", "/authorization/qr/wait/", [this, script](const RecordedRequest&) {
      // Takes the count before raising it: with a script of three, the fourth poll has index 3 and
      // gets "pending". The count runs on across sessions, so a second session does not replay the
      // script.
      const int i = polls++;
      return i < script.size() ? script[i] : StubResponse::json(Json{{"status", "pending"}});
    });
  }
  static StubResponse status(const char* s) { return StubResponse::json(Json{{"status", s}}); }
  // An error status with a readable body; the pane counts it as a failed poll.
  static StubResponse failure() { return StubResponse::json(Json{{"detail", "busy"}}, 503); }

  std::shared_ptr<FakeClock> clock;
  std::unique_ptr<DesktopQrSignInController> pane;
  QList<QrLoginResultEntity> approvals;
  int starts = 0;
  int polls = 0;
};

TEST_F(QrPaneTest, WithoutExpiryOrIntervalTheCodeIsRenewedAfter120SecondsPolledEvery2) {
  serveStart();
  serveWaits({});
  pane->start(true);
  // Read before the event loop has run again, so no answer can have moved the stage on yet.
  EXPECT_EQ(pane->stageName(), "loading");
  // Sixty-one round trips over TLS: allow for a machine busy with other tests.
  ASSERT_TRUE(waitUntil([&] { return starts == 2; }, 30000));
  // Polls at 0, 2, ..., 120 s: 61 answers, the last one after the deadline renews.
  EXPECT_EQ(polls, 61);
  // At least 60, not exactly: the renewed session uses the same clock and may already have added
  // pauses of its own. The check also guards the indexing below.
  ASSERT_GE(clock->sleeps.size(), 60);
  for (int i = 0; i < 60; ++i) EXPECT_EQ(clock->sleeps[i], std::chrono::milliseconds(2000));
  EXPECT_EQ(requestsTo("/authorization/qr/cancel/"), 0);  // expiry sends no cancel
  auto start = lastRequestTo("/authorization/qr/start/");
  // This pane was given no organisation domain, so the field is left out altogether.
  EXPECT_FALSE(start->json().contains("domain_name"));
  // The script would answer "pending" for ever; this ends the loop of the renewed session.
  pane->dispose();
}

TEST_F(QrPaneTest, ThreeFailedPollsInARowFailThePaneButAnAnswerResetsTheCount) {
  // The expiry of 1000 seconds keeps a renewal out of the way: nine polls one second apart end
  // long before it.
  serveStart(Json{{"expires_in", 1000}, {"poll_interval", 1}});
  // The count of failures goes 1, 2, 0, 1, 2, 0, 1, 2, 3, so the pane fails on the ninth poll.
  // Without the reset it would already fail on the fourth, the third failure in total.
  serveWaits({failure(), failure(), status("pending"), failure(), failure(), status("pending"),
              failure(), failure(), failure()});
  pane->start(true);
  ASSERT_TRUE(waitUntil([&] { return pane->stageName() == "failed"; }));
  EXPECT_EQ(polls, 9);
  EXPECT_EQ(pane->note(), "qr_sign_in_error");
  // The interval is sent in seconds and slept in milliseconds. `value(0)` gives a default instead
  // of asserting if there was no pause.
  EXPECT_EQ(clock->sleeps.value(0), std::chrono::milliseconds(1000));
}

TEST_F(QrPaneTest, ScannedThenDeniedShowsTheDeniedNoteAndANewStartShowsAFreshCode) {
  serveStart();
  serveWaits({status("scanned"), status("scanned"), status("denied")});
  QStringList stages;
  // Connected before the start so that "showing" is not missed.
  QObject::connect(pane.get(), &DesktopQrSignInController::stageChanged,
                   [&] { stages << pane->stageName(); });
  pane->start(true);
  ASSERT_TRUE(waitUntil([&] { return pane->stageName() == "denied"; }));
  // Two "scanned" answers give one entry: the signal reports a change of stage, not every poll.
  EXPECT_EQ(stages, (QStringList{"showing", "scanned", "denied"}));
  EXPECT_EQ(pane->note(), "qr_sign_in_denied");
  // The denial has already ended the session, which is why the new start below sends no cancel.
  EXPECT_FALSE(pane->hasSession());
  pane->start(false);
  ASSERT_TRUE(waitUntil([&] { return pane->stageName() == "showing"; }));
  // The second start answer is in use. Its polls lie past the end of the script and stay
  // "pending", so the stage holds.
  EXPECT_EQ(pane->payload(), "tarvo-qr:s2");
  EXPECT_EQ(requestsTo("/authorization/qr/cancel/"), 0);
  pane->dispose();
}

TEST_F(QrPaneTest, ResetAfterAScanCancelsTheScannedSession) {
  serveStart();
  server->on("POST", "/authorization/qr/wait/", [this](const RecordedRequest&) {
    ++polls;
    // The first poll answers at once and brings the pane to "scanned"; later ones take 300 ms, so
    // the session is still being polled when the reset comes.
    return StubResponse::json(Json{{"status", "scanned"}})
        .withDelay(std::chrono::milliseconds(polls > 1 ? 300 : 0));
  });
  pane->start(true);
  ASSERT_TRUE(waitUntil([&] { return pane->stageName() == "scanned"; }));
  pane->start(false);  // the "qr_sign_in_reset" link
  ASSERT_TRUE(server->waitForRequests(1));
  ASSERT_TRUE(
      waitUntil([&] { return requestsTo("/authorization/qr/cancel/") == 1 && starts == 2; }));
  auto cancel = lastRequestTo("/authorization/qr/cancel/");
  // The cancel names the session that was scanned, not "s2", which replaces it.
  EXPECT_EQ(cancel->json(), (Json{{"session_id", "s1"}, {"web_token", "w1"}}));
  pane->dispose();
}

// The phone approves while the pane's poll is on its way back, but the pane was closed or started
// over meanwhile: the answer's tokens are never stored and nobody is signed in.
TEST_F(QrPaneTest, AnApprovalArrivingAfterThePaneClosedOrStartedOverStoresNoTokens) {
  serveStart();
  // A working organisation lookup, so an approval that was wrongly followed would run through to
  // the end and show up in the checks below.
  server->on("GET", "/customers/me/organizations/",
             StubResponse::json(Json::array({Json{{"id", 9}, {"domain_name", "acme"}}})));
  struct Case {
    const char* name;
    bool close;  // else started over ("qr_sign_in_reset")
  };
  for (const Case c : {Case{"closed", true}, Case{"started over", false}}) {
    SCOPED_TRACE(c.name);
    // Each case gets a new pane with its own count of ended loops, so it needs the clock and the
    // callback again.
    pane = std::make_unique<DesktopQrSignInController>();
    pane->setClock(clock);
    pane->onApproved = [this](const QrLoginResultEntity& r) { approvals << r; };
    storage->entries.clear();
    server->clearRequests();
    polls = 0;
    // The first poll's approval leaves the server only after the pane went away; later polls of
    // a new session stay pending.
    server->on("POST", "/authorization/qr/wait/", [this, c](const RecordedRequest&) {
      // The count is set back for each case, so index 0 is the first poll of this pane.
      if (polls++ > 0) return StubResponse::json(Json{{"status", "pending"}});
      // Done inside the handler, before the answer is returned: the pane is certain to have moved
      // on when the approval reaches it, whatever the timing.
      if (c.close)
        pane->dispose();
      else
        pane->start(false);
      return StubResponse::json(Json{{"status", "approved"}, {"access", "a"}, {"refresh", "r"}});
    });
    pane->start(true);
    // Once the old loop has ended, the approval has been dealt with, so the checks for things that
    // must not happen do not run too early.
    ASSERT_TRUE(waitUntil([&] { return pane->endedLoops() >= 1; }));
    // The session that went away is cancelled at the service.
    ASSERT_TRUE(waitUntil([&] { return requestsTo("/authorization/qr/cancel/") == 1; }));
    EXPECT_TRUE(approvals.isEmpty());
    EXPECT_FALSE(storage->entries.contains("access"));
    EXPECT_FALSE(storage->entries.contains("refresh"));
    EXPECT_EQ(requestsTo("/customers/me/organizations/"), 0);
    EXPECT_NE(pane->stageName(), "signingIn");
    pane->dispose();
  }
}

TEST_F(QrPaneTest, ApprovalCallsBackOnceAndKeepsTheProgressRing) {
  serveStart();
  server->on("GET", "/customers/me/organizations/",
             StubResponse::json(Json::array({Json{{"id", 9}, {"domain_name", "acme"}}})));
  serveWaits(
      {status("scanned"),
       StubResponse::json(Json{
           {"status", "approved"}, {"access", "a"}, {"refresh", "r"}, {"organization_id", 9}})});
  pane->start(true);
  ASSERT_TRUE(waitUntil([&] { return pane->stageName() == "signingIn"; }));
  // The tokens are stored and the organisation looked up before the sign-in page is called.
  ASSERT_TRUE(waitUntil([&] { return approvals.size() == 1; }));
  // Time for a second callback to arrive, if there were one; the wait above ends at the first.
  QTest::qWait(50);
  ASSERT_EQ(approvals.size(), 1);
  // The poll answer holds only the id 9; the domain comes from the entry with that id in the
  // organisation list.
  EXPECT_EQ(approvals[0].organizationDomain, std::optional<QString>("acme"));
  EXPECT_FALSE(approvals[0].grant.has_value());
  EXPECT_EQ(approvals[0].organizationId, std::optional<qint64>(9));
  EXPECT_EQ(storage->entries.value("access"), "a");
  // The approval ends the polling: one "scanned", one "approved" and no third request.
  EXPECT_EQ(polls, 2);
  EXPECT_EQ(requestsTo("/authorization/qr/cancel/"), 0);
}

TEST_F(QrPaneTest, TheDrawnCodeDecodesToTheExactPayload) {
  // A short code, an address with reserved characters, a long text that needs a much larger
  // symbol, and characters of several bytes each in UTF-8.
  const QList<QByteArray> payloads{"tarvo-qr:s1", "https://link.example/qr?session=abc&token=Z%2F9",
                                   QByteArray("x").repeated(300), "ünïcödé ✓"};
  for (const auto& payload : payloads) {
    const QImage picture = renderQrCode(payload, 4);
    ASSERT_FALSE(picture.isNull());
    EXPECT_EQ(decode(picture), payload.toStdString()) << payload.toStdString();
  }
  // The image provider QML uses: the same code from the percent-encoded address.
  QrCodeImageProvider provider;
  QSize size;
  // Encoded because the text becomes part of an image address, where "/", "?" and "#" would
  // otherwise split it.
  const QString id =
      QString::fromLatin1(QUrl::toPercentEncoding(QStringLiteral("tarvo-qr:s1 / ?&#")));
  const QImage fromProvider = provider.requestImage(id, &size, QSize(144, 144));
  EXPECT_EQ(decode(fromProvider), "tarvo-qr:s1 / ?&#");
  EXPECT_LE(size.width(), 144);
  // Level L and the smallest version: 11 bytes fit version 1 (21 modules).
  EXPECT_EQ(renderQrCode("tarvo-qr:s1", 1).width(), 21);
}

TEST_F(QrPaneTest, ThePaneShowsTheCodeTheScanAndTheNewCodeButton) {
  serveStart();
  server->on("POST", "/authorization/qr/wait/", [this](const RecordedRequest&) {
    ++polls;
    // The fake clock makes pauses free, so the delays give the stages their real length: the
    // second and third answers take 600 ms each, which keeps "showing" up for over a second while
    // the window is grabbed.
    return StubResponse::json(Json{{"status", polls >= 3 ? "denied" : "pending"}})
        .withDelay(std::chrono::milliseconds(polls >= 2 ? 600 : 0));
  });
  load("DesktopQrSignIn.qml", {}, {260, 300});
  // The QML pane brings its own controller; the fixture's `pane` is not started here.
  auto* controller = qobject_cast<DesktopQrSignInController*>(view->find("qrController"));
  ASSERT_NE(controller, nullptr);
  controller->setClock(clock);  // before the first answer starts the loop
  ASSERT_TRUE(waitUntil([&] { return controller->stageName() == "showing"; }));
  EXPECT_EQ(view->text("qrTitle"), "Sign in with your phone");
  EXPECT_EQ(view->text("qrNote"), "Scan the code with the app on a phone where you are signed in.");
  view->settle();
  const QImage shot = view->window()->grabWindow();
  auto* box = view->item("qrCodeBox");
  const QPointF origin = box->mapToScene(QPointF(0, 0));
  // Decoded from what the window really shows, so colours, scaling and the margin of the box are
  // tested along with the code.
  EXPECT_EQ(decode(shot.copy(QRect(origin.toPoint(), QSize(168, 168)))), "tarvo-qr:s1");
  snapshot("qr_pane_showing");
  ASSERT_TRUE(waitUntil([&] { return controller->stageName() == "denied"; }, 8000));
  view->settle();
  EXPECT_EQ(view->text("qrNote"), "The sign-in was refused on the phone.");
  EXPECT_TRUE(view->item("qrNewCode")->isVisible());
  snapshot("qr_pane_denied");
  ASSERT_TRUE(view->click("qrNewCodeButton"));
  // A second start request is the proof that the button asks for a new code.
  ASSERT_TRUE(waitUntil([&] { return starts == 2; }));
}

}  // namespace
