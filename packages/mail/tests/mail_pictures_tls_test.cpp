// A message's pictures from the web wait for the member, then are fetched under the process's TLS
// settings: a server the deployment's authority vouches for serves them; one signed by nobody is
// refused before any request.
#include "common/tls_defaults.h"
#include "mail/mail_rich_text.h"

#include <gtest/gtest.h>
#include <QBuffer>
#include <QImage>

#include "support/async.h"
#include "support/stub_http_server.h"
#include "support/test_certificates.h"

namespace {

QByteArray pngBytes() {
  QImage image(12, 8, QImage::Format_RGB32);
  image.fill(Qt::darkCyan);
  QByteArray out;
  QBuffer buffer(&out);
  buffer.open(QIODevice::WriteOnly);
  image.save(&buffer, "PNG");
  return out;
}

TEST(MailPictures, ComeOnlyFromServersTheProcessAuthoritiesVouchFor) {
  const TestCertificates& certs = TestCertificates::get();
  StubHttpServer trusted(certs.serverConfiguration());
  StubHttpServer stranger(certs.selfSignedServerConfiguration());
  trusted.on("GET", "/pic.png", StubResponse::bytes(pngBytes(), "image/png"));
  stranger.on("GET", "/pic.png", StubResponse::bytes(pngBytes(), "image/png"));
  installProcessTls({certs.caCertificate});

  MailRichText text;
  text.setHtml(QStringLiteral("<p><img src=\"%1\"><img src=\"%2\"></p>")
                   .arg(trusted.url("/pic.png").toString(), stranger.url("/pic.png").toString()));
  // Held: nothing is fetched until the member asks.
  EXPECT_EQ(text.held(), 2);
  EXPECT_EQ(text.pending(), 0);
  text.setRemoteShown(true);
  EXPECT_EQ(text.held(), 0);
  EXPECT_EQ(text.pending(), 2);
  ASSERT_TRUE(waitUntil([&] { return text.pending() == 0; }, 20000));
  EXPECT_EQ(trusted.requestCount(), 1);
  EXPECT_EQ(stranger.requestCount(), 0);
  installProcessTls({});
}

}  // namespace
