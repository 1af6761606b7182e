#pragma once
// The app's temporary folder for the composer's files: copies of picked and dropped files,
// compressed pictures and pasted ones are written there, and it is the one local place a chat
// shows or opens files from. Our own copies carry a prefix that uploads leave out again.
#include <QList>
#include <QString>
#include <QStringList>
#include <QUrl>
#include <optional>

namespace ChatTempFiles {

// The folder, made when missing.
QString folder();
// The name an upload announces: the original file's, without the prefix the app gave its own
// copy ("dropped_<µs>_<i>_", "<ms>_").
QString uploadNameOf(const QString& path);
// A copy of a file in the folder ("<ms>_<name>"); none when it fails.
std::optional<QString> copyIn(const QString& source);
// Items dropped on the main window copied to "dropped_<µs>_<i>_<name>" (folders skipped).
QStringList copyDrops(const QList<QUrl>& items);
// A compressed picture moved into the folder; where it cannot move it stays where it is.
QString moveIn(const QString& path);
// Only http(s) addresses with a host, or files inside the folder.
bool isOpenable(const QUrl& url);
// The last segment of a path or address (a file's name as the composer shows it).
QString lastSegment(const QString& path);

}  // namespace ChatTempFiles
