/*
 * Lets the member pick a vCard file and reads contacts from it. requestAccess() obtains a path,
 * choose() reads and parses the file and stores the path only if that worked, and readAll() reads
 * the stored path afresh on each call. Reading and parsing run on a single background thread while
 * the calling coroutine waits. The path in QSettings is all that is remembered of the book;
 * contacts are not cached here. The file picker and the read observer are process-wide hooks that
 * can be replaced.
 */
#include "relationship/address_book.h"

#include "common/logger.h"
#include "desktop/app_router.h"
#include "desktop/desktop_windows.h"
#include "localization/translations.h"

#include <qcoro/qcorofuture.h>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QGuiApplication>
#include <QQuickWindow>
#include <QSettings>
#include <QThreadPool>
#include <QtConcurrent/QtConcurrentRun>

namespace networking {

namespace {
const QString kFileKey = QStringLiteral("networking/addressBookFile");

// Returned by reference so that setFilePicker() can assign to it. While it is empty, pickFile()
// shows the real dialog.
std::function<QString()>& filePicker() {
  static std::function<QString()> picker;
  return picker;
}

std::function<void()>& readObserver() {
  static std::function<void()> observer;
  return observer;
}

// One reading thread: reads run one after another, so the answers come in the order asked and a
// later sync never sees an older read land after its own.
QThreadPool& readingPool() {
  // Created on first use and owned by the application object, which deletes it. The first call
  // therefore has to come after the QCoreApplication exists.
  static QThreadPool* pool = [] {
    auto* made = new QThreadPool(QCoreApplication::instance());
    made->setMaxThreadCount(1);
    return made;
  }();
  return *pool;
}

// An escaped n or N becomes a line break and any other escaped character stands for itself, so
// "Lee\, Ann" gives "Lee, Ann". A lone backslash at the end of the text is kept.
QString unescape(const QString& value) {
  QString out;
  out.reserve(value.size());
  for (qsizetype i = 0; i < value.size(); ++i) {
    const QChar c = value.at(i);
    if (c == '\\' && i + 1 < value.size()) {
      const QChar next = value.at(++i);
      out += (next == 'n' || next == 'N') ? QChar('\n') : next;
    } else {
      out += c;
    }
  }
  return out;
}

// Splits at `separator` where it is not escaped.
QStringList splitUnescaped(const QString& value, QChar separator) {
  QStringList parts;
  QString current;
  for (qsizetype i = 0; i < value.size(); ++i) {
    const QChar c = value.at(i);
    if (c == '\\' && i + 1 < value.size()) {
      // The backslash is copied along with its character, because unescape() runs on the parts
      // afterwards. "Doe\;Roe;Ann" splits into "Doe\;Roe" and "Ann".
      current += c;
      current += value.at(++i);
    } else if (c == separator) {
      parts << current;
      current.clear();
    } else {
      current += c;
    }
  }
  parts << current;
  return parts;
}

// Folded lines (a line break followed by a blank or a tab) joined again.
QStringList unfoldedLines(const QString& text) {
  QStringList lines;
  for (QString line : text.split('\n')) {
    // Removed before joining, so files with CRLF endings leave no carriage return in the middle of
    // a joined value.
    if (line.endsWith('\r')) line.chop(1);
    // Only the one folding character is dropped: "TEL:+49" followed by " 123" becomes
    // "TEL:+49123". An indented first line has nothing to join and stays a line of its own.
    if ((line.startsWith(' ') || line.startsWith('\t')) && !lines.isEmpty())
      lines.last() += line.mid(1);
    else
      lines << line;
  }
  return lines;
}

// Gathers one card between BEGIN and END. The names are settled only in finish(), because N and FN
// may come in either order; first and last name are split from FN only when the card had no N
// line.
struct CardBuilder {
  AddressBookContact contact;
  std::optional<QString> formattedName;
  bool hasStructuredName = false;

  AddressBookContact finish() {
    contact.displayName = formattedName;
    if (!hasStructuredName) {
      const auto [first, last] = AddressBook::getName(formattedName);
      contact.firstName = first;
      contact.lastName = last;
    }
    return contact;
  }
};

// A TEL line's label from its TYPE parameters: work and home as named, anything else mobile.
QString phoneLabel(const QStringList& params) {
  for (const QString& param : params) {
    const QString upper = param.toUpper();
    const qsizetype equals = upper.indexOf('=');
    // A parameter without "=" is taken as a bare type, as in "TEL;WORK:". Named parameters other
    // than TYPE are skipped.
    const QString key = equals < 0 ? QString() : upper.left(equals);
    const QString types = equals < 0 ? upper : upper.mid(equals + 1);
    if (equals >= 0 && key != QLatin1String("TYPE")) continue;
    for (QString type : types.split(',')) {
      // A quoted list is split at its commas first, so TYPE="voice,work" leaves a quote mark on
      // the outer pieces, which has to go before comparing. The first work or home found wins.
      type.remove('"');
      if (type == QLatin1String("WORK")) return QStringLiteral("work");
      if (type == QLatin1String("HOME")) return QStringLiteral("home");
    }
  }
  return QStringLiteral("mobile");
}
}  // namespace

// Uses the first two pieces between blanks: "Ann Lee" gives Ann and Lee, while "Ann" leaves the
// last name empty, since value() returns an empty string past the end.
std::pair<QString, QString> AddressBook::getName(const std::optional<QString>& fullName) {
  if (!fullName) return {};
  const QStringList pieces = fullName->split(QLatin1Char(' '));
  return {pieces.value(0), pieces.value(1)};
}

AddressBook& AddressBook::instance() {
  static AddressBook book;
  return book;
}

QString AddressBook::file() const { return QSettings().value(kFileKey).toString(); }

void AddressBook::forget() { QSettings().remove(kFileKey); }

// Built from file metadata without reading the contents, in the form path|size|milliseconds, for
// example "/home/a/book.vcf|2048|5000". It is empty when no file is chosen, and a file that cannot
// be opened gets its own form.
QString AddressBook::signature() const {
  if (!isChosen()) return {};
  const QFileInfo info(file());
  if (!isGranted()) return info.absoluteFilePath() + QStringLiteral("|unreadable");
  return info.absoluteFilePath() + QLatin1Char('|') + QString::number(info.size()) +
         QLatin1Char('|') + QString::number(info.lastModified().toMSecsSinceEpoch());
}

bool AddressBook::isChosen() const { return !file().isEmpty(); }

// Tries to open the file instead of asking for permissions, so a deleted file counts as not
// granted too. The contents are not checked.
bool AddressBook::isGranted() const {
  const QString path = file();
  return !path.isEmpty() && QFile(path).open(QIODevice::ReadOnly);
}

QCoro::Task<std::expected<void, QString>> AddressBook::choose(QString path) {
  // Read before it is stored, so a file that fails to parse leaves the earlier choice in place.
  auto read = co_await readFile(path);
  if (!read) co_return std::unexpected(read.error());
  QSettings().setValue(kFileKey, path);
  co_return std::expected<void, QString>();
}

QCoro::Task<std::expected<QList<AddressBookContact>, QString>> AddressBook::readFile(QString path) {
  // Copied on the calling thread, so the reading thread never touches the shared hook while
  // setReadObserver() may be replacing it.
  const auto observer = readObserver();
  // Held in a local while awaited: QCoro's awaiter of a temporary future outlives the future.
  QFuture<std::expected<QList<AddressBookContact>, QString>> reading = QtConcurrent::run(
      &readingPool(), [observer, path]() -> std::expected<QList<AddressBookContact>, QString> {
        if (observer) observer();
        QFile in(path);
        if (!in.open(QIODevice::ReadOnly))
          return std::unexpected(QStringLiteral("the file cannot be read"));
        // Parsing happens on the reading thread as well, so parse() must not touch anything bound
        // to the main thread.
        return parse(in.readAll());
      });
  co_return co_await reading;
}

QCoro::Task<std::expected<QList<AddressBookContact>, QString>> AddressBook::readAll() const {
  const QString path = file();
  // No chosen file is an empty result, not an error.
  if (path.isEmpty()) co_return QList<AddressBookContact>{};
  co_return co_await readFile(path);
}

void AddressBook::setReadObserver(std::function<void()> observer) {
  readObserver() = std::move(observer);
}

std::expected<QList<AddressBookContact>, QString> AddressBook::parse(const QByteArray& text) {
  QList<AddressBookContact> contacts;
  // Holds a value only between BEGIN and END. One error discards the whole file; contacts already
  // read are not returned.
  std::optional<CardBuilder> card;
  int lineNumber = 0;
  for (const QString& line : unfoldedLines(QString::fromUtf8(text))) {
    // Counts lines after unfolding, so the numbers in the error messages refer to joined lines.
    ++lineNumber;
    if (line.trimmed().isEmpty()) continue;
    const qsizetype colon = line.indexOf(':');
    if (colon < 0) {
      // Inside a card a line without a colon is an error; outside a card it is skipped.
      if (card) return std::unexpected(QStringLiteral("line %1 has no value").arg(lineNumber));
      continue;
    }
    QStringList params = line.left(colon).split(';');
    QString name = params.takeFirst().toUpper();
    // Drops a group prefix: "item1.TEL;TYPE=work:123" gives the name TEL, with TYPE=work left in
    // params.
    if (const qsizetype dot = name.lastIndexOf('.'); dot >= 0) name = name.mid(dot + 1);
    const QString value = line.mid(colon + 1);
    if (name == QLatin1String("BEGIN") &&
        value.trimmed().compare("VCARD", Qt::CaseInsensitive) == 0) {
      if (card)
        return std::unexpected(
            QStringLiteral("a card opens inside another at line %1").arg(lineNumber));
      card.emplace();
      continue;
    }
    if (!card) continue;
    if (name == QLatin1String("END")) {
      contacts.append(card->finish());
      card.reset();
    } else if (name == QLatin1String("N")) {
      // Split first and unescape afterwards, or an escaped semicolon would count as a separator.
      // The family name comes first: "Doe;Ann;;;" gives last name Doe and first name Ann.
      const QStringList parts = splitUnescaped(value, ';');
      card->contact.lastName = unescape(parts.value(0)).trimmed();
      card->contact.firstName = unescape(parts.value(1)).trimmed();
      card->hasStructuredName = true;
    } else if (name == QLatin1String("FN")) {
      const QString formatted = unescape(value).trimmed();
      if (!formatted.isEmpty()) card->formattedName = formatted;
    } else if (name == QLatin1String("TEL")) {
      QString number = unescape(value).trimmed();
      if (number.startsWith(QLatin1String("tel:"), Qt::CaseInsensitive)) number = number.mid(4);
      if (!number.isEmpty()) {
        // phones and phoneLabels are matched by index, so both are appended together and an empty
        // number adds to neither.
        card->contact.phones << number;
        card->contact.phoneLabels << phoneLabel(params);
      }
    }
  }
  if (card) return std::unexpected(QStringLiteral("the last card is not closed"));
  // A successful parse therefore holds at least one contact.
  if (contacts.isEmpty()) return std::unexpected(QStringLiteral("no contact card in the file"));
  return contacts;
}

void AddressBook::setFilePicker(std::function<QString()> picker) {
  filePicker() = std::move(picker);
}

namespace {
// The file dialog's answer (or the test hook's); empty when the member cancels.
QString pickFile() {
  if (filePicker()) return filePicker()();
  // It opens where the last chosen book was, or in the member's home.
  const QString chosen = AddressBook::instance().file();
  QFileDialog dialog(nullptr, Translations::instance().translate(QStringLiteral("allow_access")),
                     chosen.isEmpty() ? QDir::homePath() : QFileInfo(chosen).absolutePath(),
                     QStringLiteral("vCard (*.vcf *.vcard)"));
  dialog.setFileMode(QFileDialog::ExistingFile);
  // Over the window the member asked from, and modal to it, rather than somewhere on the screen
  // behind it.
  QWindow* over = QGuiApplication::focusWindow();
  if (!over) over = DesktopWindows::instance().mainWindow();
  // Forces the native window into existence. Without it windowHandle() may still be null, and the
  // dialog would open without a parent window.
  dialog.winId();
  if (over && dialog.windowHandle()) dialog.windowHandle()->setTransientParent(over);
  if (dialog.exec() != QDialog::Accepted) return {};
  return dialog.selectedFiles().value(0);
}
}  // namespace

QCoro::Task<bool> AddressBook::requestAccess() {
  const QString path = pickFile();
  // After a cancel the answer still reflects the stored file, so a member with a readable earlier
  // choice gets true. The same holds after a refused file below.
  if (path.isEmpty()) co_return isGranted();
  // The parser's reason goes to the log; the member reads the one message for a bad file, in
  // their language.
  if (const auto chosen = co_await choose(path); !chosen) {
    consoleLog(QStringLiteral("address book refused: ") + chosen.error());
    AppRouter::showSnackBar(QStringLiteral("address_book_unreadable"), true);
  }
  co_return isGranted();
}

}  // namespace networking
