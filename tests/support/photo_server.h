#pragma once
// Photos served over TLS on 127.0.0.1 as a picture service sends them, for the views that draw
// them: "/photo.png" red and wider than high, "/large.png" red at 800 × 600, "/held.png" red and
// held until `gate` opens, "/gone.png" missing. While it lives the kit's picture loader trusts the
// server, caches into a folder of its own and does not retry; all is put back when it ends.
// Header only: it is for test programs that link the kit.
#include "common/tls_defaults.h"
#include "ui_kit/widgets/custom_network_image.h"

#include <QTemporaryDir>
#include <memory>

#include "support/png_picture.h"
#include "support/stub_http_server.h"
#include "support/test_certificates.h"

class PhotoServer {
public:
  PhotoServer() : saved_(NetworkImageProvider::settings()) {
    NetworkImageProvider::settings().cacheFolder = cache_.path();
    NetworkImageProvider::settings().retries = 0;  // a missing picture fails at once
    installProcessTls({TestCertificates::get().caCertificate});
    server.on("GET", "/photo.png", StubResponse::bytes(solidPng({64, 48}, Qt::red), "image/png"));
    server.on("GET", "/large.png", StubResponse::bytes(solidPng({800, 600}, Qt::red), "image/png"));
    server.on("GET", "/held.png",
              StubResponse::bytes(solidPng({48, 48}, Qt::red), "image/png").heldBy(gate));
    server.on("GET", "/gone.png", StubResponse::text("gone", 404));
  }
  ~PhotoServer() {
    gate->open();
    installProcessTls({});
    NetworkImageProvider::settings() = saved_;
  }
  PhotoServer(const PhotoServer&) = delete;
  PhotoServer& operator=(const PhotoServer&) = delete;

  QString url(const char* path) const { return server.url(QLatin1String(path)).toString(); }

  std::shared_ptr<StubGate> gate = std::make_shared<StubGate>();
  StubHttpServer server{TestCertificates::get().serverConfiguration()};

private:
  NetworkImageSettings saved_;
  QTemporaryDir cache_;
};
