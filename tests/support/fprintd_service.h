#pragma once
// The real fingerprint daemon (fprintd, "net.reactivated.Fprint") on a private system bus of its
// own (a dbus-daemon with a system-like configuration), with polkit answered by a stand-in
// (python3-dbusmock's polkitd template) that allows exactly the two actions fprintd asks for,
// "net.reactivated.fprint.device.verify" and "net.reactivated.fprint.device.enroll". The reader
// is libfprint's virtual device: a socket that takes commands ("SCAN <print>" puts a finger with
// that print on the reader, "UNPLUG" takes the reader away). Prints are kept in a folder of the
// service's own. Without a reader the daemon runs with none, as on a computer without one.
// Every process ends with the service, or with this program however it ends; the folder with the
// sockets and prints goes with the service.
#include <QDBusConnection>
#include <QObject>
#include <QProcess>
#include <QString>
#include <QTemporaryDir>

// What the daemon last said of an enrolment on its device.
class FprintdEnrolStatus : public QObject {
  Q_OBJECT
public:
  QString last;
  bool done = false;
public slots:
  void onStatus(const QString& result, bool finished) {
    last = result;
    done = finished;
  }
};

class FprintdService {
public:
  explicit FprintdService(bool withReader = true);
  ~FprintdService();
  FprintdService(const FprintdService&) = delete;
  FprintdService& operator=(const FprintdService&) = delete;

  // Whether fprintd and the polkit stand-in are installed; `why` says what is missing.
  static bool installed(QString* why = nullptr);
  // Starts the bus, the polkit stand-in and the daemon; false (and `why`) when one did not come up.
  bool start(QString* why = nullptr);
  // The bus, as DBUS_SYSTEM_BUS_ADDRESS gives it to a program.
  const QString& busAddress() const { return busAddress_; }
  // A connection to the bus for code under test in this program.
  QDBusConnection client();

  // Enrols a finger whose every scan gives `print`, for the user who runs this program (the
  // member the daemon sees calling); false (and `why`) when the daemon did not complete it.
  // Afterwards the reader stays ready for scans.
  bool enrol(const QString& print, QString* why = nullptr);
  // The member lays a finger giving `print` on the reader. It counts while the reader is claimed
  // (a check waits for a finger, or is about to); on a reader nobody claimed it is dropped.
  bool scan(const QString& print);
  // The reader is taken away.
  bool unplug();

private:
  bool command(const QByteArray& text);
  bool waitForName(const QString& name, QString* why);

  bool withReader_;
  QTemporaryDir dir_;
  QString busAddress_;
  QString connectionName_;
  QProcess bus_;
  QProcess polkit_;
  QProcess daemon_;
};
