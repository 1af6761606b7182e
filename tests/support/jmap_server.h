#pragma once
// The real JMAP peer of the mail tests: Cyrus IMAP with JMAP (shared/tools/jmap-server in a folder
// above the test program, or the script TARVO_JMAP_SERVER names), started once per test program on
// first use in a temporary folder and stopped when the tests end, or by a watchdog when the
// program dies before (a crash, a signal, a kill). Accounts alice@ and
// bob@example.com; alice's Inbox holds three seed messages (two of them one conversation); an SMTP
// sink records what is submitted (X-RcptTo) and delivers local recipients.
#include <QMap>
#include <QSslCertificate>
#include <QString>
#include <QStringList>
#include <optional>

class JmapServer {
public:
  // The running server, started on first use; none (with `startError` saying why) when it could
  // not be started.
  static JmapServer* get();
  static QString startError();
  // Stops a server this program started (the test programs do it when their tests end).
  static void stopNow();

  // A KEY=VALUE line the server printed (JMAP_SESSION_URL_HTTPS, JMAP_CA_CERT, ...).
  QString value(const QString& key) const { return env_.value(key); }
  QString sessionUrlHttps() const { return value(QStringLiteral("JMAP_SESSION_URL_HTTPS")); }
  // The server's own certificate, to trust beside the test CA.
  QSslCertificate certificate() const;
  // A fresh bearer token for "alice" or "bob".
  QString token(const QString& user) const;
  // The raw messages the SMTP sink recorded, oldest first.
  QStringList sunkMessages() const;
  // Puts `count` read messages into the user's Inbox through the server's own JMAP ("Email/set"),
  // received an hour apart in January 2024, so older than the seed mail: "Older message 1" from
  // "Sender 1" is the newest. Gives what went wrong, empty when they are in.
  QString addOldMessages(const QString& user, int count) const;

private:
  QString dir_;
  QString script_;
  QMap<QString, QString> env_;
};
