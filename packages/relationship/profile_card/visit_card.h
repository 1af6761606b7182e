#pragma once
// The visit card sheet: the member's QR code (the image the relationship service renders for the
// member's link) shared as its link, or sent by e-mail with the code attached. The e-mail is
// handed to the desktop's mail program through `xdg-email`, started with an argument list (no
// shell) and one checked recipient. The attachment lies in a folder private to this process until
// the next send replaces it or the program ends: the mail program reads it after `xdg-email` has
// returned.
#include "ui_kit/controllers/base/base_getx_controller.h"

#include <QtQml/qqmlregistration.h>
#include <QByteArray>
#include <QString>
#include <QStringList>
#include <expected>
#include <functional>

namespace networking {

// Whether `text` is one plain e-mail address (no list, no name part, no blanks, not an option).
bool isSingleEmailAddress(const QString& text);
// The body, as plain text (the mail program takes no HTML through `xdg-email`): the greeting, the
// card's sentence and the link.
QString visitCardBody(const QString& link);
// `xdg-email`'s arguments: subject, body, attachment, then the recipient (none when empty).
QStringList visitCardMailArguments(const QString& attachment, const QString& link,
                                   const QString& recipient);
// Writes the code to "qr.png" in the process's private folder (mode 0700, removed at exit),
// replacing an earlier one; the file's path or the reason it could not be written.
std::expected<QString, QString> writeVisitCardImage(const QByteArray& image);

class QRCodeController : public BaseGetXController {
  Q_OBJECT
  QML_ELEMENT
  Q_PROPERTY(int mode READ mode NOTIFY modeChanged)
  Q_PROPERTY(QString qrImage READ qrImage NOTIFY modeChanged)
  Q_PROPERTY(QString rightTitleKey READ rightTitleKey NOTIFY modeChanged)
  Q_PROPERTY(QString email READ email WRITE setEmail NOTIFY emailChanged)
  Q_PROPERTY(QString emailError READ emailError NOTIFY emailChanged)
  Q_PROPERTY(QString notes READ notes WRITE setNotes NOTIFY notesChanged)
  Q_PROPERTY(QString name READ name WRITE setName)
public:
  explicit QRCodeController(QObject* parent = nullptr);

  int mode() const { return mode_; }
  // The code as an image address for the view; empty without a stored code.
  QString qrImage() const;
  QString rightTitleKey() const;
  QString email() const { return email_; }
  void setEmail(const QString& email);
  QString emailError() const { return emailError_; }
  QString notes() const { return notes_; }
  void setNotes(const QString& notes);
  QString name() const { return name_; }
  void setName(const QString& name) { name_ = name; }

  // 0: the QR code; 1: the e-mail form. Switching empties the form.
  Q_INVOKABLE void setMode(int mode);
  Q_INVOKABLE void initCodeItems();
  Q_INVOKABLE void initMessageItems();
  // The right button: shares the code's link (the sheet stays), or sends the e-mail and, once it
  // is handed over, says so and emits `sent` (the sheet closes).
  Q_INVOKABLE void onSave();

  // Reads the link from the stored code and hands the e-mail on; `done` runs once the mail
  // program has it. Nothing without a stored code or with a recipient that is not one address
  // (said under the field); a code that cannot be read goes with no link in the body.
  void sendEmail(std::function<void()> done);
  void sendEmailWithQR(const QByteArray& image, const QString& link, const QString& recipient,
                       std::function<void()> done);

signals:
  void modeChanged();
  void emailChanged();
  void notesChanged();
  void sent();

private:
  int mode_ = 0;
  QByteArray image_;
  QString email_;
  QString emailError_;
  QString notes_;
  QString name_;
};

}  // namespace networking
