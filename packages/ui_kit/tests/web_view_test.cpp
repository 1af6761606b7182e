// The in-app web page viewer: what it may load and where it may go, and a real page served from
// 127.0.0.1 shown by the browser offscreen.
#include "common/logger.h"
#include "desktop/url_launcher_utils.h"
#include "ui_kit/widgets/web_page_policy.h"

#include <gtest/gtest.h>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>

#include "support/async.h"
#include "support/qml_view.h"
#include "support/stub_http_server.h"

#include "kit_view_fixture.h"

namespace {

TEST(WebPagePolicy, OpensHttpsOnlyAndLoopbackHttpOnlyWhenAsked) {
  struct Case {
    const char* url;
    bool loopbackSwitch;
    bool allowed;
  };
  for (const Case& c :
       {Case{"https://tarvo.example/terms", false, true},
        Case{"HTTPS://tarvo.example", false, true},
        Case{"http://tarvo.example/terms", false, false},
        Case{"http://tarvo.example/terms", true, false},
        Case{"http://127.0.0.1:8080/", false, false}, Case{"http://127.0.0.1:8080/", true, true},
        Case{"http://[::1]:8080/", true, true}, Case{"http://localhost/", true, true},
        Case{"http://127.0.0.1.evil.example/", true, false},
        Case{"file:///etc/passwd", true, false}, Case{"javascript:alert(1)", true, false},
        Case{"data:text/html,hi", true, false}, Case{"", false, false},
        Case{"https://", false, false}}) {
    EXPECT_EQ(WebPagePolicy::canOpen(QUrl(c.url), c.loopbackSwitch), c.allowed)
        << c.url << " " << c.loopbackSwitch;
  }
}

TEST(WebPagePolicy, KeepsThePageOnItsOriginAndSendsClickedLinksElsewhereOutside) {
  const QUrl page("https://help.tarvo.example/guide");
  struct Case {
    const char* target;
    bool linkClicked;
    bool mainFrame;
    WebPagePolicy::Decision decision;
  };
  // An origin is scheme, host and port together. Port 443 is the https default, so naming it
  // changes nothing, while 8443 makes another origin. Leaving the origin gives OpenOutside only
  // for a clicked link in the main frame with a web address; a clicked javascript: or file: link
  // is still blocked.
  for (const Case& c : {
           Case{"https://help.tarvo.example/guide/2", false, true, WebPagePolicy::Allow},
           Case{"https://help.tarvo.example:443/faq", true, true, WebPagePolicy::Allow},
           Case{"https://HELP.tarvo.example/faq", false, true, WebPagePolicy::Allow},
           Case{"https://help.tarvo.example:8443/faq", false, true, WebPagePolicy::Block},
           Case{"https://other.example/", true, true, WebPagePolicy::OpenOutside},
           Case{"https://other.example/", false, true,
                WebPagePolicy::Block},  // a script or redirect
           Case{"https://other.example/", true, false, WebPagePolicy::Block},  // inside a frame
           Case{"http://help.tarvo.example/guide", false, true, WebPagePolicy::Block},
           Case{"http://other.example/", true, true, WebPagePolicy::OpenOutside},
           Case{"javascript:alert(1)", true, true, WebPagePolicy::Block},
           Case{"file:///etc/passwd", true, true, WebPagePolicy::Block},
       }) {
    EXPECT_EQ(WebPagePolicy::decide(page, QUrl(c.target), c.linkClicked, c.mainFrame), c.decision)
        << c.target;
  }
  // User name, password, query and fragment are all dropped, leaving scheme, host and path for the
  // log.
  EXPECT_EQ(WebPagePolicy::forLog(QUrl("https://u:p@tarvo.example/reset?token=abc#x")),
            "https://tarvo.example/reset");
}

// Takes the place of the system's browser: it reports success for any address and keeps the
// addresses in the order they came, so a test can see what would have opened.
class RecordingLauncher : public UrlLauncher {
public:
  bool canLaunch(const QUrl&) override { return true; }
  bool launch(const QUrl& url, LaunchMode) override {
    launched << url;
    return true;
  }
  QList<QUrl> launched;
};

// Runs the viewer against two local servers. They listen on different ports and so are different
// origins: server_ holds the page being viewed, and other_ is where navigation must not arrive.
// The app's log lines collect in log_, Qt's own messages in messages().
class WebViewer : public KitViewFixture {
protected:
  void SetUp() override {
    KitViewFixture::SetUp();
    // The sink captures this fixture, so TearDown has to clear it before log_ is destroyed.
    setConsoleLogSink([this](const QString& line) { log_ << line; });
    launcher_ = std::make_shared<RecordingLauncher>();
    UrlLauncherUtils::setLauncher(launcher_);
    // Installing a handler returns the one it replaces, which TearDown puts back.
    previous_ = qInstallMessageHandler(&WebViewer::capture);
    // The link is a block 300 pixels high under the heading, which gives the click test a large
    // target at a predictable place. Its %1 becomes the other server's address.
    const QByteArray page = QString(R"(<!doctype html><html><head><title>Terms</title></head>
<body style="margin:0;font-family:sans-serif">
<h1 style="margin:16px">Terms of use</h1>
<a id="outside" href="%1/elsewhere" style="display:block;height:300px;background:#e6f4f1">Read more elsewhere</a>
<script>console.log("page-console-text"); console.error("page-console-error")</script>
</body></html>)")
                                .arg(other_.baseUrl().toString())
                                .toUtf8();
    server_.on("GET", "/terms", StubResponse::bytes(page, "text/html; charset=utf-8"));
    server_.on("GET", "/second",
               StubResponse::bytes("<html><head><title>Second</title></head><body>2</body></html>",
                                   "text/html"));
    // Answers any path, so a navigation that did get out would succeed and show in requestCount().
    other_.on("GET", QRegularExpression(".*"),
              StubResponse::bytes("<html><body>other</body></html>", "text/html"));
  }
  void TearDown() override {
    KitViewFixture::TearDown();
    qInstallMessageHandler(previous_);
    setConsoleLogSink(nullptr);
    UrlLauncherUtils::setLauncher(nullptr);
  }
  // Qt takes a plain function pointer as its handler, so this is static and cannot reach the
  // fixture's members.
  static void capture(QtMsgType, const QMessageLogContext&, const QString& message) {
    messages() << message;
  }
  // One list for the whole process, not emptied between tests; a check over it also covers
  // messages from earlier tests.
  static QStringList& messages() {
    static QStringList list;
    return list;
  }
  // Shown, not settled: the tests look at it before the page has loaded.
  QmlView& open(const QUrl& url, bool loopbackSwitch) {
    const QString page =
        R"(WebViewPage { width: 800; height: 600; title: "close"; url: "%1"; allowLoopbackHttp: %2 })";
    // Both markers are filled by one arg() call. With two chained calls, a %2F inside the address
    // would be taken for the second marker.
    return show(kKitImports + page.arg(url.toString(), loopbackSwitch ? "true" : "false").toUtf8());
  }
  // Null when the page has made no browser, as with a refused address; tests that go on to use it
  // first assert it or wait for the load.
  QObject* web() { return view_->root()->property("webView").value<QObject*>(); }
  // The call returns before the script has taken effect, so callers wait for a result afterwards.
  void run(const QString& script) {
    QMetaObject::invokeMethod(web(), "runJavaScript", Q_ARG(QString, script));
  }

  StubHttpServer server_;
  StubHttpServer other_;
  std::shared_ptr<RecordingLauncher> launcher_;
  QtMessageHandler previous_ = nullptr;
  QStringList log_;
};

TEST_F(WebViewer, ShowsAPageFromLoopbackWithTheSpinnerUntilItHasLoaded) {
  // The query is there to be searched for in the log later: the word "hidden" must not turn up.
  auto& v = open(server_.url("/terms?session=hidden"), true);
  EXPECT_TRUE(v.item("webViewSpinner")->isVisible());
  ASSERT_TRUE(web());
  ASSERT_TRUE(waitUntil([&] { return v.root()->property("isLoaded").toBool(); }, 20000));
  EXPECT_FALSE(v.item("webViewSpinner")->isVisible());
  EXPECT_EQ(web()->property("title").toString(), "Terms");
  EXPECT_EQ(server_.requests().first().path, "/terms");
  // Gives the browser time to paint, since a finished load does not mean the frame is on screen.
  QTest::qWait(300);
  v.snapshot("web_view_page");
  // The log names the address without its query; the page's console reaches no log at all.
  EXPECT_TRUE(log_.contains("get url " + server_.url("/terms").toString()))
      << log_.join("\n").toStdString();
  EXPECT_TRUE(log_.contains("onLoadStart " + server_.url("/terms").toString()));
  EXPECT_FALSE(log_.join("\n").contains("hidden"));
  for (const QString& line : log_ + messages())
    EXPECT_FALSE(line.contains("page-console")) << line.toStdString();
}

TEST_F(WebViewer, NavigationStaysOnThePagesOriginAndClickedLinksOpenOutside) {
  auto& v = open(server_.url("/terms"), true);
  ASSERT_TRUE(waitUntil([&] { return v.root()->property("isLoaded").toBool(); }, 20000));
  run(QString("location.href = '%1'").arg(other_.url("/script").toString()));
  // A refused navigation gives no event to wait for, so the test allows a fixed time and then
  // checks that nothing arrived.
  QTest::qWait(500);
  EXPECT_EQ(other_.requestCount(), 0);  // refused: a script leaving the origin
  EXPECT_EQ(web()->property("url").toUrl().path(), "/terms");
  run("location.href = '/second'");
  // The two pages have different titles, so the title tells when the new one is in place.
  ASSERT_TRUE(waitUntil([&] { return web()->property("title").toString() == "Second"; }, 10000));
  EXPECT_EQ(web()->property("url").toUrl().path(), "/second");
  EXPECT_FALSE(v.item("webViewSpinner")->isVisible());  // later loads bring no spinner back
  run("history.back()");
  ASSERT_TRUE(waitUntil([&] { return web()->property("title").toString() == "Terms"; }, 10000));
  QTest::qWait(200);
  // The member clicks the link to another origin: it goes to the system's browser instead.
  QQuickItem* item = qobject_cast<QQuickItem*>(web());
  // The point is in the web view's own coordinates and the click needs the window's. At 200 pixels
  // down it falls inside the tall link.
  const QPoint at = item->mapToScene(QPointF(100, 200)).toPoint();
  QTest::mouseClick(v.window(), Qt::LeftButton, {}, at);
  ASSERT_TRUE(waitUntil([&] { return !launcher_->launched.isEmpty(); }, 5000));
  EXPECT_EQ(launcher_->launched.first().toString(), other_.url("/elsewhere").toString());
  QTest::qWait(200);
  // Still zero: the address was handed to the launcher and not fetched by the viewer as well.
  EXPECT_EQ(other_.requestCount(), 0);
  EXPECT_EQ(web()->property("url").toUrl().path(), "/terms");
}

TEST_F(WebViewer, AnAddressThatFailsLeavesTheSpinnerAndLogsTheError) {
  server_.on("GET", "/gone", StubResponse::closeConnection());
  auto& v = open(server_.url("/gone"), true);
  ASSERT_TRUE(web());
  // The failure is awaited through the log, because isLoaded stays false and so cannot mark the
  // end of the attempt.
  ASSERT_TRUE(waitUntil(
      [&] {
        return std::any_of(log_.begin(), log_.end(),
                           [](const QString& l) { return l.startsWith("get error "); });
      },
      20000))
      << log_.join("\n").toStdString();
  EXPECT_FALSE(v.root()->property("isLoaded").toBool());
  EXPECT_TRUE(v.item("webViewSpinner")->isVisible());
}

TEST_F(WebViewer, PlainHttpIsRefusedWithoutTheLoopbackSwitch) {
  auto& v = open(server_.url("/terms"), false);
  // Lets queued calls run first, so that the missing browser and the zero requests are not merely
  // work still pending.
  settleQueuedCalls();
  EXPECT_EQ(web(), nullptr) << "no browser is made for it";
  EXPECT_TRUE(v.item("webViewSpinner")->isVisible());
  EXPECT_EQ(server_.requestCount(), 0);
  EXPECT_TRUE(std::any_of(log_.begin(), log_.end(),
                          [](const QString& l) { return l.startsWith("get error "); }));
}

}  // namespace
