#pragma once
// The device address book on a desktop: vCard files (3.0 and 4.0) the member picks. Access is
// "granted" once a readable file has been chosen (remembered in the settings); asking for access
// is choosing a file. There is no partial access and no call log. A file is read and parsed on a
// reading thread of its own, one file at a time in the order asked, so a large book never holds
// up the window; the answers come back on the caller's thread.
#include "relationship_domain/repositories/repositories.h"

#include <qcoro/qcorotask.h>
#include <QString>
#include <expected>
#include <functional>
#include <utility>

namespace networking {

struct VCardReadResult {
  QList<AddressBookContact> contacts;
};

class AddressBook {
public:
  static AddressBook& instance();

  // The chosen file, empty when none was chosen.
  QString file() const;
  // Remembers `path` when it holds a readable address book; the reason otherwise.
  QCoro::Task<std::expected<void, QString>> choose(QString path);
  void forget();
  // Whether a file that reads is chosen: a chosen file that has gone or no longer opens is no
  // access.
  bool isGranted() const;
  // Whether the member has chosen a file at all, readable or not: its people may be stored, so
  // it can be withdrawn.
  bool isChosen() const;
  // Asking for access: the member chooses a vCard file (a refused file says
  // "address_book_unreadable" in a snack bar). Whether access is granted afterwards.
  QCoro::Task<bool> requestAccess();
  // Test hook: asking gives this path instead of opening the file dialog.
  static void setFilePicker(std::function<QString()> picker);
  // What identifies the address book's present content: the chosen file with its size and time
  // of change; empty when no file is chosen. A different signature means the book was chosen,
  // replaced, changed or withdrawn. A chosen file that has gone has a signature of its own, so
  // withdrawing it is a change too.
  QString signature() const;
  // Every contact of the chosen file, none when no file is chosen; why not, when the chosen file
  // cannot be read (gone, unreadable) or parsed.
  QCoro::Task<std::expected<QList<AddressBookContact>, QString>> readAll() const;
  // The contacts of the file at `path`, read and parsed on the reading thread.
  static QCoro::Task<std::expected<QList<AddressBookContact>, QString>> readFile(QString path);
  // Test hook: runs on the thread that reads and parses a file, before it does.
  static void setReadObserver(std::function<void()> observer);

  // Reads vCard text: folded lines, escaped values, several TEL each with their TYPE, UTF-8.
  // A text without a complete card, or with a card left open, is an error and gives nothing.
  static std::expected<QList<AddressBookContact>, QString> parse(const QByteArray& text);
  // A card with only a full name is named from it: split at each blank, the first piece is the
  // first name, the second the last name, and further pieces are dropped.
  static std::pair<QString, QString> getName(const std::optional<QString>& fullName);
};

}  // namespace networking
