#include "support/xvfb_server.h"

#include <xcb/xcb.h>
#include <QElapsedTimer>
#include <QRandomGenerator>
#include <cstdlib>
#include <cstring>

#include "support/program_end.h"

namespace {

// Starts one Xvfb on `display` and waits until it serves; false (and the process gone) when it
// failed, e.g. because another server holds that number.
bool startOne(int display, const QString& screen, std::unique_ptr<QProcess>& process) {
  process = std::make_unique<QProcess>();
  process->setProcessChannelMode(QProcess::SeparateChannels);
  process->setReadChannel(QProcess::StandardOutput);
  endWithThisProgram(*process);
  // A number drawn from a wide range rather than Xvfb's own "first free one": the first free one is
  // nearly always the number a test has just given up, and under load a new server there was now
  // and then unreachable while the old one was still going away. Xvfb's lock file settles two
  // servers drawing the same number: the second exits and we draw again. With "-displayfd 1" it
  // writes the number on standard output once it accepts connections. "-noreset": by default the
  // server starts over whenever its last client leaves, and refuses connections while it does;
  // on a loaded machine a program connecting just after another client hung up lost its display.
  // "-r": no key repeat. A test types with synthetic key presses; on a loaded machine a release
  // that came later than the repeat delay typed its letter twice ("Plan my weeek").
  process->start(
      QStringLiteral("Xvfb"),
      {QStringLiteral(":%1").arg(display), QStringLiteral("-displayfd"), QStringLiteral("1"),
       QStringLiteral("-screen"), QStringLiteral("0"), screen, QStringLiteral("-nolisten"),
       QStringLiteral("tcp"), QStringLiteral("-noreset"), QStringLiteral("-r")});
  if (process->waitForStarted(3000)) {
    QByteArray out;
    QElapsedTimer clock;
    clock.start();
    while (!out.contains('\n') && clock.elapsed() < 10000 &&
           process->state() == QProcess::Running) {
      process->waitForReadyRead(100);
      out += process->readAllStandardOutput();
    }
    bool ok = false;
    if (out.trimmed().toInt(&ok) == display && ok && process->state() == QProcess::Running)
      return true;
  }
  process->kill();
  process->waitForFinished(1000);
  process.reset();
  return false;
}

}  // namespace

XvfbServer::XvfbServer(const QString& screen) {
  for (int attempt = 0; attempt < 10; ++attempt) {
    std::unique_ptr<QProcess> process;
    const int display = QRandomGenerator::global()->bounded(100, 30000);
    if (!startOne(display, screen, process)) continue;
    display_ = display;
    process_ = std::move(process);
    return;
  }
}

XvfbServer::~XvfbServer() {
  if (!process_) return;
  process_->terminate();
  if (!process_->waitForFinished(3000)) {
    process_->kill();
    process_->waitForFinished(1000);
  }
}

bool askWindowToClose(const QString& display, quint32 window) {
  xcb_connection_t* connection = xcb_connect(display.toLatin1().constData(), nullptr);
  if (xcb_connection_has_error(connection)) {
    xcb_disconnect(connection);
    return false;
  }
  const auto atom = [connection](const char* name) {
    xcb_intern_atom_reply_t* reply = xcb_intern_atom_reply(
        connection, xcb_intern_atom(connection, 0, uint16_t(std::strlen(name)), name), nullptr);
    const xcb_atom_t value = reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
    std::free(reply);
    return value;
  };
  xcb_client_message_event_t event{};
  event.response_type = XCB_CLIENT_MESSAGE;
  event.format = 32;
  event.window = window;
  event.type = atom("WM_PROTOCOLS");
  event.data.data32[0] = atom("WM_DELETE_WINDOW");
  event.data.data32[1] = XCB_CURRENT_TIME;
  xcb_send_event(connection, 0, window, XCB_EVENT_MASK_NO_EVENT,
                 reinterpret_cast<const char*>(&event));
  // A round trip before hanging up: the server reads what a client sent before it saw the client
  // go, but on a busy machine it may see the hang-up first and drop the message unsent.
  free(xcb_get_input_focus_reply(connection, xcb_get_input_focus(connection), nullptr));
  xcb_disconnect(connection);
  return true;
}
