// Pictures by address: cache keys, the disk cache, and the placeholder for every bad answer.
#include "kit_engine.h"
#include "ui_kit/widgets/custom_network_image.h"

#include <gtest/gtest.h>
#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QQmlEngine>
#include <QQuickItem>
#include <QTemporaryDir>

#include "common/tls_defaults.h"
#include "support/async.h"
#include "support/qml_view.h"
#include "support/stub_http_server.h"
#include "support/test_certificates.h"

namespace {

// Checks how a picture address is sorted and keyed, then drives the provider and the QML widget
// against a local HTTPS stub server. The fixture shortens the loader's waits, moves its disk cache
// to a temporary folder and installs the test authority; these settings are shared by the process,
// so TearDown puts them back. Widget tests call show() and then shows(), which waits for the
// picture or the placeholder. Provider tests call fetchPicture(), which returns an image or an
// error text without a QML scene.
TEST(ImageAddress, KindsAndCacheKeys) {
  EXPECT_TRUE(isAssetUrl("packages/ui_kit/res/assets/images/person.svg"));
  EXPECT_FALSE(isAssetUrl("/home/me/a.png"));
  EXPECT_TRUE(isLocalUrl("/home/me/a.png"));
  EXPECT_FALSE(isLocalUrl("https://x.example/a.png"));
  const auto a = imageCacheKey("https://s3.example/b/pic.jpg?X-Amz-Date=1&X-Amz-Signature=aaa");
  const auto b = imageCacheKey("https://s3.example/b/pic.jpg?X-Amz-Date=2&X-Amz-Signature=bbb");
  ASSERT_TRUE(a.has_value());
  EXPECT_EQ(a, b);
  EXPECT_EQ(
      *a, QString(QCryptographicHash::hash("https://s3.example/b/pic.jpg?", QCryptographicHash::Md5)
                      .toHex()));
  // A query parameter that is not part of the signature gives no key at all, and neither does an
  // address that cannot be parsed, so callers must handle an empty result.
  EXPECT_FALSE(imageCacheKey("https://x.example/pic.jpg?size=2").has_value());
  EXPECT_FALSE(imageCacheKey("http://[bad").has_value());
}

QByteArray png() {
  QImage image(8, 8, QImage::Format_RGB32);
  image.fill(Qt::red);
  QByteArray data;
  QBuffer buffer(&data);
  buffer.open(QIODevice::WriteOnly);
  image.save(&buffer, "PNG");
  return data;
}

class NetworkImageView : public ::testing::Test {
protected:
  void SetUp() override {
    // A copy, taken before the shared settings are changed through the reference below. TearDown
    // assigns it back, or the short limits would leak into later tests.
    saved_ = NetworkImageProvider::settings();
    auto& s = NetworkImageProvider::settings();
    // Two full attempts and the pause between them take 400 + 50 + 400 = 850 ms, so a stalled
    // answer reaches the placeholder well within the 3000 ms that shows() waits.
    s.timeLimit = std::chrono::milliseconds(400);
    s.retries = 1;
    s.retryDelay = std::chrono::milliseconds(50);
    // The fixture is built anew for each test, so each starts with an empty cache folder.
    s.cacheFolder = dir_.path();
    setUpKitEngine(engine_);
    // The loader fetches over https alone: the test server's authority is trusted as a
    // deployment's own would be.
    installProcessTls({TestCertificates::get().caCertificate});
  }
  void TearDown() override {
    installProcessTls({});
    NetworkImageProvider::settings() = saved_;
  }

  // The address is handed over as an initial property, so it needs no escaping inside the QML
  // text. The caller owns the view, which must go before engine_; a local in a test body does.
  std::unique_ptr<QmlView> show(const QString& url) {
    auto view = QmlView::fromText(
        "import QtQuick\nimport Tarvo.UiKit\nItem { width: 128; height: 128\n"
        " property alias url: img.imageUrl\n CustomNetworkImage { id: img; anchors.fill: parent } }",
        {{"url", url}}, &engine_);
    return view;
  }
  bool shows(QmlView& view, const char* name) {
    return waitUntil(
        [&] {
          // The item may not exist yet, hence the null check. For the placeholder, visibility
          // alone is not enough: it must also be active.
          return view.item(name) && view.item(name)->isVisible() &&
                 (QString(name) != "networkImagePlaceholder" ||
                  view.property(name, "active").toBool());
        },
        3000);
  }

  NetworkImageSettings saved_;
  QTemporaryDir dir_;
  QQmlEngine engine_;
  // Members are destroyed in reverse order: the server stops first, then the engine goes, and the
  // cache folder is removed after both.
  StubHttpServer server_{TestCertificates::get().serverConfiguration()};
};

TEST_F(NetworkImageView, APictureLoadsAndIsServedFromTheCacheAfterwards) {
  server_.on("GET", "/pic.png", StubResponse::bytes(png(), "image/png"));
  auto view = show(server_.url("/pic.png").toString());
  // Fatal, because the rest of the test relies on the disk copy this first load leaves behind.
  ASSERT_TRUE(shows(*view, "networkImagePicture"));
  EXPECT_FALSE(view->property("networkImagePlaceholder", "active").toBool());
  view->snapshot("network_image_loaded");
  // A second picture of another size cannot come from the view's memory, and the server no
  // longer has it: it comes from the disk.
  server_.on("GET", "/pic.png", StubResponse::text("gone", 404));
  auto again = QmlView::fromText(
      "import QtQuick\nimport Tarvo.UiKit\nCustomNetworkImage { width: 64; height: 64; imageUrl: \"" +
          server_.url("/pic.png").toString().toUtf8() + "\" }",
      {}, &engine_);
  EXPECT_TRUE(waitUntil([&] { return again->item("networkImagePicture")->isVisible(); }, 3000));
}

// Covers a body that is no image, an error status, an answer that never comes, a dropped
// connection and, last, an empty address.
TEST_F(NetworkImageView, EveryBadAnswerEndsInThePlaceholder) {
  server_.on("GET", "/text", StubResponse::text("not a picture"));
  server_.on("GET", "/missing", StubResponse::text("nope", 404));
  server_.on("GET", "/slow", StubResponse::stall());
  server_.on("GET", "/closed", StubResponse::closeConnection());
  for (const char* path : {"/text", "/missing", "/slow", "/closed"}) {
    auto view = show(server_.url(path).toString());
    ASSERT_TRUE(shows(*view, "networkImagePlaceholder")) << path;
    EXPECT_FALSE(view->item("networkImagePicture")->isVisible()) << path;
  }
  auto empty = show("");
  ASSERT_TRUE(shows(*empty, "networkImagePlaceholder"));
  empty->snapshot("network_image_placeholder");
}

// What the provider makes of an address at a size: the picture, or the error.
std::pair<QImage, QString> fetchPicture(const QString& address, QSize size) {
  NetworkImageProvider provider;
  // The address is percent-encoded because the provider expects an encoded id and decodes it
  // itself. The caller owns the response, which is declared after the provider and so destroyed
  // before it.
  std::unique_ptr<QQuickImageResponse> response(
      provider.requestImageResponse(QString::fromUtf8(QUrl::toPercentEncoding(address)), size));
  bool done = false;
  // The provider must finish after this connection is made, even when it refuses an address at
  // once. A signal sent during the request would be lost and the wait would time out.
  QObject::connect(response.get(), &QQuickImageResponse::finished, [&] { done = true; });
  EXPECT_TRUE(waitUntil([&] { return done; }, 3000)) << address.toStdString();
  // The factory belongs to the caller too. It may be null after a failure, which becomes a null
  // image.
  std::unique_ptr<QQuickTextureFactory> texture(response->textureFactory());
  return {texture ? texture->image() : QImage(), response->errorString()};
}

TEST_F(NetworkImageView, OnlyWebAddressesAndSvgDrawnAtTheSizeShown) {
  server_.on("GET", "/logo.svg",
             StubResponse::bytes("<svg xmlns='http://www.w3.org/2000/svg' width='10' height='5'>"
                                 "<rect width='10' height='5' fill='#0f7b5f'/></svg>",
                                 "image/svg+xml"));
  const auto [logo, logoError] = fetchPicture(server_.url("/logo.svg").toString(), {80, 40});
  EXPECT_TRUE(logoError.isEmpty()) << logoError.toStdString();
  EXPECT_EQ(logo.size(), QSize(80, 40)) << "drawn at the size shown, not scaled up from 10 x 5";
  // Fatal, since last() needs a non-empty list.
  ASSERT_FALSE(server_.requests().isEmpty());
  EXPECT_TRUE(server_.requests().last().header("Authorization").isEmpty());

  const int served = server_.requestCount();
  for (const char* address :
       {"file:///etc/hostname", "data:image/png;base64,AAAA", "ftp://x.example/a.png",
        "http://x.example/a.png", "http://127.0.0.1:1/a.png", "http://localhost:1/a.png"}) {
    const auto [image, error] = fetchPicture(address, {16, 16});
    EXPECT_TRUE(image.isNull()) << address;
    // The exact text matters: a failed connection to port 1 would also give a null image, but only
    // this error shows that the address was refused for its kind. Plain http is refused even for
    // the local machine.
    EXPECT_EQ(error, "not a web address") << address;
  }
  EXPECT_EQ(server_.requestCount(), served);
}

TEST_F(NetworkImageView, FilesLoadOnlyFromTheProgramsOwnTemporaryFolders) {
  // Both folders lie side by side in the system's temporary folder, so only the name prefix tells
  // them apart.
  QTemporaryDir own(QDir::tempPath() + QStringLiteral("/tarvo-test-XXXXXX"));
  // The system's temporary folder, but not a folder of ours.
  QTemporaryDir other(QDir::tempPath() + QStringLiteral("/elsewhere-XXXXXX"));
  ASSERT_TRUE(own.isValid() && other.isValid());
  const auto write = [](const QString& path) {
    QFile f(path);
    return f.open(QIODevice::WriteOnly) && f.write(png()) > 0;
  };
  ASSERT_TRUE(write(own.filePath("photo.png")));
  ASSERT_TRUE(write(other.filePath("photo.png")));
  // The link's own path lies in our folder while its target does not, so the check has to follow
  // links before it compares folders. The next line does the same with a whole directory.
  ASSERT_TRUE(QFile::link(other.filePath("photo.png"), own.filePath("link.png")));
  ASSERT_TRUE(QFile::link("/etc", own.filePath("etc")));
  const struct {
    QString path;
    bool loads;
  } table[] = {
      {own.filePath("photo.png"), true},
      {other.filePath("photo.png"), false},  // not a folder of ours
      {own.filePath("link.png"), false},     // a link out of ours
      {own.filePath("../") + QFileInfo(other.path()).fileName() + "/photo.png", false},
      {own.filePath("etc/hostname"), false},  // through a linked folder
      {QStringLiteral("/etc/hostname"), false},
      {own.filePath("missing.png"), false},
      {QDir::tempPath() + QStringLiteral("/tarvo"), false},  // a name, not a file in our folder
  };
  for (const auto& row : table) {
    // The predicate and the provider are checked on the same row, so a provider that skipped the
    // predicate would fail here.
    EXPECT_EQ(isOwnTemporaryFile(row.path), row.loads) << row.path.toStdString();
    const auto [image, error] = fetchPicture(row.path, {8, 8});
    EXPECT_EQ(!image.isNull(), row.loads) << row.path.toStdString() << error.toStdString();
  }
  auto view = show(own.filePath("photo.png"));
  EXPECT_TRUE(shows(*view, "networkImagePicture"));
  auto refused = show(other.filePath("photo.png"));
  EXPECT_TRUE(shows(*refused, "networkImagePlaceholder"));
}

}  // namespace

namespace {

// The loader's pictures come over the process's one TLS configuration: a server no trusted
// authority vouches for is refused until the deployment's authority is installed.
TEST_F(NetworkImageView, HttpsPicturesTrustOnlyTheProcessAuthorities) {
  const auto& certs = TestCertificates::get();
  StubHttpServer tls(certs.serverConfiguration());
  tls.on("GET", "/pic.png", StubResponse::bytes(png(), "image/png"));
  // SetUp has already installed the authority, so it is taken away first.
  installProcessTls({});
  const auto refused = fetchPicture(tls.url("/pic.png").toString(), QSize(8, 8));
  EXPECT_TRUE(refused.first.isNull());
  EXPECT_FALSE(refused.second.isEmpty());
  // The handshake fails before any HTTP request is sent, so the stub counts none.
  EXPECT_EQ(tls.requestCount(), 0);

  // A server not met before: a connection already made keeps the configuration it was made with.
  StubHttpServer trusted(certs.serverConfiguration());
  trusted.on("GET", "/pic.png", StubResponse::bytes(png(), "image/png"));
  installProcessTls({certs.caCertificate});
  const auto accepted = fetchPicture(trusted.url("/pic.png").toString(), QSize(8, 8));
  installProcessTls({});
  EXPECT_FALSE(accepted.first.isNull()) << accepted.second.toStdString();
  EXPECT_EQ(trusted.requestCount(), 1);

  // The authority is installed this time, but it did not issue this certificate, so having some
  // authority in place is not enough.
  StubHttpServer selfSigned(certs.selfSignedServerConfiguration());
  selfSigned.on("GET", "/pic.png", StubResponse::bytes(png(), "image/png"));
  installProcessTls({certs.caCertificate});
  const auto stranger = fetchPicture(selfSigned.url("/pic.png").toString(), QSize(8, 8));
  installProcessTls({});
  EXPECT_TRUE(stranger.first.isNull());
  EXPECT_EQ(selfSigned.requestCount(), 0);
}

}  // namespace
