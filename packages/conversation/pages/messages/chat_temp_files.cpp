/*
 * Brings files into the app's pending-files folder and recognises them there later. copyIn() and
 * copyDrops() put a numeric prefix before the file name and uploadNameOf() takes it off again, so
 * the prefix formats and the two patterns have to change together. moveIn() keeps the name as it
 * is, and isOpenable() accepts a local file only from inside that folder.
 */
#include "conversation/pages/messages/chat_temp_files.h"

#include "chat_kit/chat_kit.h"
#include "common/logger.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <algorithm>

namespace {

// Microseconds since the epoch, rising with every call: two drops in one millisecond get apart.
qint64 risingMicroseconds() {
  static qint64 last = 0;
  // At clock time 5 ms the first call gives 5000 and a second one in the same millisecond 5001. If
  // the clock is set back, counting goes on from the last value.
  last = std::max(QDateTime::currentMSecsSinceEpoch() * 1000, last + 1);
  return last;
}

}  // namespace

namespace ChatTempFiles {

QString folder() {
  QString path = ChatKit::pendingFilesFolder();
  // Done on every call, so a folder removed while the app runs is made again before the next file
  // goes in.
  QDir().mkpath(path);
  return path;
}

QString uploadNameOf(const QString& path) {
  const QFileInfo info(path);
  QString name = info.fileName();
  // Only the app's own copies carry a prefix of ours; a member's "2024_report.pdf" stays whole.
  const QString ours = QFileInfo(folder()).canonicalFilePath();
  // Both sides are canonical, so a symbolic link in either path does not hide that they are the
  // same folder.
  const QString parent = QFileInfo(info.absolutePath()).canonicalFilePath();
  if (ours.isEmpty() || parent != ours) return name;
  static const QRegularExpression dropped(QStringLiteral("^dropped_\\d+_\\d+_(.+)$"));
  // "1700000000000_a.pdf" gives "a.pdf", while a shorter number such as in "2024_report.pdf" does
  // not match even inside the folder. Just one prefix is removed.
  static const QRegularExpression picked(QStringLiteral("^\\d{13,}_(.+)$"));
  for (const auto* pattern : {&dropped, &picked}) {
    const auto match = pattern->match(name);
    if (match.hasMatch()) return match.captured(1);
  }
  return name;
}

std::optional<QString> copyIn(const QString& source) {
  const QString target =
      QDir(folder()).filePath(QStringLiteral("%1_%2")
                                  .arg(QDateTime::currentMSecsSinceEpoch())
                                  .arg(lastSegment(QFileInfo(source).fileName())));
  QFile in(source);
  QFile out(target);
  if (!in.open(QIODevice::ReadOnly)) {
    consoleLog(QStringLiteral("document copy failed: ") + in.errorString());
    return std::nullopt;
  }
  if (!out.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
    consoleLog(QStringLiteral("document copy failed: ") + out.errorString());
    return std::nullopt;
  }
  while (!in.atEnd()) {
    const QByteArray chunk = in.read(1 << 20);
    // An empty chunk before the end means the read failed. An empty source never enters the loop
    // and yields an empty copy.
    if (chunk.isEmpty() || out.write(chunk) != chunk.size()) {
      consoleLog(QStringLiteral("document copy failed: ") + out.errorString());
      // Removes the partial copy, so a failed attempt leaves no cut-off file under the target
      // name.
      out.remove();
      return std::nullopt;
    }
  }
  return target;
}

QStringList copyDrops(const QList<QUrl>& items) {
  const QDir into(folder());
  QStringList copies;
  for (int i = 0; i < items.size(); ++i) {
    const QString path = items[i].isLocalFile() ? items[i].toLocalFile() : items[i].toString();
    const QFileInfo info(path);
    // Folders are passed over silently and files that cannot be copied are logged and passed over,
    // so the result can be shorter than the input and its indexes need not match.
    if (info.isDir()) continue;
    const QString name = lastSegment(path);
    const QString target = into.filePath(
        QStringLiteral("dropped_%1_%2_%3").arg(risingMicroseconds()).arg(i).arg(name));
    // QFile::copy() does not overwrite, so a leftover under this name has to go first.
    QFile::remove(target);
    QFile source(path);
    if (!source.copy(target)) {
      consoleLog(
          QStringLiteral("could not read the dropped %1: %2").arg(path, source.errorString()));
      continue;
    }
    copies << target;
  }
  return copies;
}

// A compressed picture moves into the app's temporary folder, the one place local pictures are
// shown from; where it cannot move it stays (and shows as a placeholder).
QString moveIn(const QString& path) {
  QString target = QDir(folder()).filePath(QFileInfo(path).fileName());
  // An existing target is never replaced. This also covers a picture that is already in the
  // folder, where both paths name the same file.
  if (QFile::exists(target) || !QFile::rename(path, target)) return path;
  return target;
}

bool isOpenable(const QUrl& url) {
  if (!url.isValid()) return false;
  const QString scheme = url.scheme().toLower();
  if (scheme == QLatin1String("http") || scheme == QLatin1String("https"))
    return !url.host().isEmpty();
  if (!url.isLocalFile()) return false;
  // A local file only from the app's own temporary folder (pasted pictures, recordings).
  const QString canonical = QFileInfo(url.toLocalFile()).canonicalFilePath();
  // Canonical paths have ".." and symbolic links resolved, so a file is judged by where it really
  // lies; a missing file gives an empty path and is refused.
  const QString temp = QFileInfo(ChatKit::pendingFilesFolder()).canonicalFilePath();
  // The added slash keeps out neighbours: with the folder /tmp/app, the file /tmp/app2/x does not
  // pass.
  return !canonical.isEmpty() && !temp.isEmpty() && canonical.startsWith(temp + QLatin1Char('/'));
}

QString lastSegment(const QString& path) {
  // Empty parts are skipped, so "/a/b/" gives "b" and "/" gives the empty text.
  const QStringList parts = path.split(QLatin1Char('/'), Qt::SkipEmptyParts);
  return parts.isEmpty() ? QString() : parts.last();
}

}  // namespace ChatTempFiles
