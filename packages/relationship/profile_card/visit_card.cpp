#include "relationship/profile_card/visit_card.h"

#include "common/logger.h"
#include "desktop/app_router.h"
#include "desktop/share_utils.h"
#include "relationship/controllers/app_user_controller.h"
#include "relationship/controllers/controller_imports.h"
#include "relationship/routing/app_popup.h"

#include <QDir>
#include <QFile>
#include <QPointer>
#include <QProcess>
#include <QRegularExpression>
#include <QSaveFile>
#include <QTemporaryDir>

namespace networking {

namespace {
const QString kMailProgram = QStringLiteral("xdg-email");

QByteArray storedCode() {
  const auto& user = appUserController().appUser();
  return user && user->shareLink ? user->shareLink->bytes : QByteArray();
}
}  // namespace

bool isSingleEmailAddress(const QString& text) {
  // Letters, digits and ". _ + -" before the "@" (never first: a leading "-" would read as an
  // option), a dotted host name after it. Anything that could add a second address, a name or a
  // query to the mail program's "mailto:" address is refused.
  static const QRegularExpression rule(
      QStringLiteral("^[A-Za-z0-9_+][A-Za-z0-9._+-]*@[A-Za-z0-9](?:[A-Za-z0-9-]*[A-Za-z0-9])?"
                     "(?:\\.[A-Za-z0-9](?:[A-Za-z0-9-]*[A-Za-z0-9])?)*\\.[A-Za-z]{2,}$"));
  return text.size() <= 254 && rule.match(text).hasMatch();
}

QString visitCardBody(const QString& link) {
  // `xdg-email` hands its body to the mail program as the text of a "mailto:" address, which no
  // mail program reads as HTML: the card's paragraphs arrive as plain lines, the link on its own.
  return QStringLiteral(
             "Hi,\n\nThis is my visit card from Tarvo.\n"
             "You can scan the QR code attached, or tap the link below:\n\n") +
         link + QLatin1Char('\n');
}

QStringList visitCardMailArguments(const QString& attachment, const QString& link,
                                   const QString& recipient) {
  QStringList arguments{QStringLiteral("--utf8"),
                        QStringLiteral("--subject"),
                        QStringLiteral("Visit card"),
                        QStringLiteral("--body"),
                        visitCardBody(link),
                        QStringLiteral("--attach"),
                        attachment};
  if (!recipient.isEmpty()) arguments << recipient;
  return arguments;
}

std::expected<QString, QString> writeVisitCardImage(const QByteArray& image) {
  // One folder for the process, with a name nobody can guess and only this user may enter.
  static QTemporaryDir folder(QDir::tempPath() + QStringLiteral("/tarvo-visit-card-XXXXXX"));
  if (!folder.isValid()) return std::unexpected(folder.errorString());
  const QString path = folder.filePath(QStringLiteral("qr.png"));
  QSaveFile file(path);
  if (!file.open(QIODevice::WriteOnly) || file.write(image) != image.size() || !file.commit())
    return std::unexpected(file.errorString());
  return path;
}

QRCodeController::QRCodeController(QObject* parent) {
  setParent(parent);
  initCodeItems();
}

QString QRCodeController::qrImage() const {
  if (image_.isEmpty()) return {};
  return QStringLiteral("data:image/png;base64,") + QString::fromLatin1(image_.toBase64());
}

QString QRCodeController::rightTitleKey() const {
  return mode_ == 0 ? QStringLiteral("share_qr_code") : QStringLiteral("send");
}

void QRCodeController::setEmail(const QString& email) {
  if (email == email_ && emailError_.isEmpty()) return;
  email_ = email;
  emailError_.clear();
  emit emailChanged();
}

void QRCodeController::setNotes(const QString& notes) {
  if (notes == notes_) return;
  notes_ = notes;
  emit notesChanged();
}

void QRCodeController::setMode(int mode) {
  if (mode == 0)
    initCodeItems();
  else
    initMessageItems();
  mode_ = mode == 0 ? 0 : 1;
  emit modeChanged();
}

void QRCodeController::initCodeItems() {
  image_ = storedCode();
  emit modeChanged();
}

void QRCodeController::initMessageItems() {
  // The form starts empty each time the e-mail mode is shown.
  email_.clear();
  emailError_.clear();
  notes_.clear();
  emit emailChanged();
  emit notesChanged();
}

void QRCodeController::onSave() {
  if (mode_ != 0) {
    QPointer<QRCodeController> self(this);
    sendEmail([self] {
      AppRouter::showSnackBar(QStringLiteral("shared_visit_card"));
      if (self) emit self->sent();
    });
    return;
  }
  const QByteArray code = storedCode();
  if (!code.isEmpty()) ShareUtils::shareQrCode(code, name_, true);
}

void QRCodeController::sendEmail(std::function<void()> done) {
  const QByteArray code = storedCode();
  if (code.isEmpty()) return;
  const QString recipient = email_.trimmed();
  // An empty recipient is left for the member to fill in the mail program.
  if (!recipient.isEmpty() && !isSingleEmailAddress(recipient)) {
    emailError_ = QStringLiteral("invalid_email");
    emit emailChanged();
    return;
  }
  // A picture without a readable code still goes: the attached picture is the card, and the body
  // then carries no link.
  const auto link = ShareUtils::decodeQrCode(code);
  sendEmailWithQR(code, link.value_or(QString()), recipient, std::move(done));
}

void QRCodeController::sendEmailWithQR(const QByteArray& image, const QString& link,
                                       const QString& recipient, std::function<void()> done) {
  const auto path = writeVisitCardImage(image);
  if (!path) {
    consoleLog(QStringLiteral("error on  send email ") + path.error());
    return;
  }
  auto* process = new QProcess(this);
  process->setProgram(kMailProgram);
  process->setArguments(visitCardMailArguments(*path, link, recipient));
  process->setProcessChannelMode(QProcess::ForwardedChannels);
  connect(process, &QProcess::finished, this,
          [process, done = std::move(done)](int code, QProcess::ExitStatus status) {
            process->deleteLater();
            if (status != QProcess::NormalExit || code != 0) {
              consoleLog(QStringLiteral("error on  send email exit %1").arg(code));
              return;
            }
            consoleLog(QStringLiteral("get send email "));
            if (done) done();
          });
  connect(process, &QProcess::errorOccurred, this, [process](QProcess::ProcessError error) {
    if (error != QProcess::FailedToStart) return;
    consoleLog(QStringLiteral("error on  send email ") + process->errorString());
    process->deleteLater();
  });
  process->start();
}

}  // namespace networking

#include "moc_visit_card.cpp"  // NOLINT(bugprone-suspicious-include): moc output, compiled here
