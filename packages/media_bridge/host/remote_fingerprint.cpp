/*
 * Checks that the certificate a DTLS peer presented hashes to the fingerprint stored from the
 * remote description. The stored text is shared state behind a mutex: matches() copies it, asks
 * bundledDtlsTransport for the live transport, reads the peer's PEM from it and recomputes the
 * digest with certificateFingerprint. Until both a fingerprint and a peer certificate are there
 * the answer is false, so set() has to come before a check can succeed.
 */
#include "media_bridge/host/remote_fingerprint.h"

#include <gst/webrtc/webrtc.h>
#include <QCryptographicHash>
#include <QMutexLocker>
#include <QSslCertificate>

namespace {

// The certificate's digest in the SDP's form ("AB:CD:..."), by the fingerprint's hash name.
QString certificateFingerprint(const QString& pem, const QString& hashName) {
  const QList<QSslCertificate> certificates = QSslCertificate::fromData(pem.toUtf8());
  if (certificates.isEmpty()) return {};
  QCryptographicHash::Algorithm algorithm = QCryptographicHash::Sha256;
  if (hashName == QLatin1String("sha-1"))
    algorithm = QCryptographicHash::Sha1;
  else if (hashName == QLatin1String("sha-384"))
    algorithm = QCryptographicHash::Sha384;
  else if (hashName == QLatin1String("sha-512"))
    algorithm = QCryptographicHash::Sha512;
  else if (hashName != QLatin1String("sha-256"))
    return {};
  // SHA-256 gives 32 bytes, so 64 hex digits and 32 colon-joined pairs; upper case agrees with the
  // form matches() compares against.
  const QByteArray digest = certificates.first().digest(algorithm).toHex().toUpper();
  QStringList pairs;
  for (int i = 0; i < digest.size(); i += 2) pairs.append(QString::fromLatin1(digest.mid(i, 2)));
  return pairs.join(QLatin1Char(':'));
}

}  // namespace

GObject* bundledDtlsTransport(GstElement* webrtc) {
  // Bundled: the data channel's transport, else the first transceiver's, is every stream's.
  GstWebRTCSCTPTransport* sctp = nullptr;
  GObject* dtls = nullptr;
  g_object_get(webrtc, "sctp-transport", &sctp, nullptr);
  if (sctp) {
    g_object_get(sctp, "transport", &dtls, nullptr);
    gst_object_unref(sctp);
  }
  // Still null when there is no SCTP transport, or when it has no DTLS transport yet; both cases
  // go on to the first transceiver.
  if (dtls) return dtls;
  GstWebRTCRTPTransceiver* t = nullptr;
  g_signal_emit_by_name(webrtc, "get-transceiver", 0, &t);
  if (!t) return nullptr;
  GstWebRTCRTPSender* sender = nullptr;
  g_object_get(t, "sender", &sender, nullptr);
  if (sender) {
    g_object_get(sender, "transport", &dtls, nullptr);
    gst_object_unref(sender);
  }
  gst_object_unref(t);
  return dtls;
}

void RemoteFingerprint::set(const QString& fingerprint) {
  QMutexLocker lock(&mutex_);
  fingerprint_ = fingerprint;
}

bool RemoteFingerprint::matches(GstElement* webrtc) const {
  QString fingerprint;
  {
    // Copied out so that the lock isn't held across the GStreamer property reads below.
    QMutexLocker lock(&mutex_);
    fingerprint = fingerprint_;
  }
  // A description without a fingerprint leaves nothing to check the peer against.
  if (fingerprint.isEmpty()) return false;
  GObject* dtls = bundledDtlsTransport(webrtc);
  if (!dtls) return false;
  gchar* pem = nullptr;
  g_object_get(dtls, "remote-certificate", &pem, nullptr);
  g_object_unref(dtls);
  if (!pem) return false;
  const QString certificate = QString::fromUtf8(pem);
  g_free(pem);
  // Splits "SHA-256 ab:cd" into "sha-256" and "AB:CD", so the description's letter case doesn't
  // matter.
  const int space = fingerprint.indexOf(QLatin1Char(' '));
  const QString hash = fingerprint.left(space).toLower();
  const QString expected = fingerprint.mid(space + 1).trimmed().toUpper();
  return certificateFingerprint(certificate, hash) == expected;
}
