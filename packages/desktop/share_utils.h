#pragma once
// Sharing through the system's share sheet, and the contact card read from a QR code picture.
#include <QByteArray>
#include <QString>
#include <memory>
#include <optional>

// What offers a text to other applications.
class ShareSheet {
public:
  virtual ~ShareSheet() = default;
  virtual void share(const QString& text, const QString& subject, const QString& title) = 0;
};

// This desktop's share sheet: the text goes to the clipboard, ready to paste anywhere.
class ClipboardShareSheet : public ShareSheet {
public:
  void share(const QString& text, const QString& subject, const QString& title) override;
};

class ShareUtils {
public:
  // Reads the QR code in the picture and offers its text, with the subject "<name>'s" contact card
  // and the title of a personal or a contact's card. A picture without a readable code shows the
  // error snack bar "error_qr_code" (nothing when no window can show it) and shares nothing.
  static void shareQrCode(const QByteArray& picture, const QString& name,
                          bool profileShare = false);

  // The text of the first QR code in the picture (any format QImage reads); none when there is
  // no readable code.
  static std::optional<QString> decodeQrCode(const QByteArray& picture);

  // The share sheet in use; null restores the clipboard one.
  static void setShareSheet(std::shared_ptr<ShareSheet> sheet);
  static ShareSheet& shareSheet();
};
