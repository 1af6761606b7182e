#pragma once
// Copying media to the clipboard: a picture by its address (downloaded over the process's TLS
// configuration, or read from a local file), so it can be pasted into other applications.
#include <qcoro/qcorotask.h>
#include <QList>
#include <QString>
#include <QUrl>

struct CopiedMediaItem {
  QString source;  // an https/http address or a local path
  QString name;
  bool isImage = false;
};

class CopiedMedia {
public:
  // Puts the items on the clipboard (this desktop's clipboard holds one picture: the first image
  // item). True when it is there.
  static QCoro::Task<bool> copy(QList<CopiedMediaItem> items);
  static constexpr qint64 maxBytes = 32 * 1024 * 1024;
};
