#pragma once
// Copying a message's media to the clipboard, so it can be pasted into other applications: one
// picture as picture data, anything else as files written to a fresh "copied_<µs>" folder in the
// app's temporary folder and put on the clipboard as a list of file addresses.
//
// Message media is only ever read over https (with the process's TLS configuration): an item
// naming a local file or another scheme fails the copy, so a crafted message cannot make the app
// copy the member's own files.
#include <qcoro/qcorotask.h>
#include <QByteArray>
#include <QList>
#include <QSet>
#include <QString>
#include <optional>

struct CopiedMediaItem {
  QString source;  // an https address
  QString name;    // the file name to write
  bool isImage = false;
};

class CopiedMedia {
public:
  // True when the clipboard now holds the items; false when there was nothing to copy or
  // something failed (one log line; files already written stay).
  static QCoro::Task<bool> copy(QList<CopiedMediaItem> items);
  // The file name of item `index`: path and reserved characters made "_", trimmed; a name that
  // is empty or only dots becomes "file_<index>", and leading dots are dropped so no hidden or
  // relative name is written.
  static QString fileNameFor(const QString& name, int index);
  // The folder the last copy of several items wrote into (empty before one).
  static QString lastFolder();
  // `name`, or, when an earlier item of the copy took it, "<index>_<name>" with the first index
  // from `index` on that gives a name no item took.
  static QString uniqueFileName(const QString& name, int index, const QSet<QString>& taken);
  // A "copied_<µs>" folder made now in `parent` that did not exist before; empty when none can
  // be made.
  static QString freshFolder(const QString& parent);
  static constexpr qint64 maxBytes = 256LL * 1024 * 1024;
  // The bytes of an https source; none (after a log line) for any other source, a failed GET or
  // a body larger than `limit`, which is stopped as soon as its size shows.
  static QCoro::Task<std::optional<QByteArray>> bytes(QString source, qint64 limit = maxBytes);
};
