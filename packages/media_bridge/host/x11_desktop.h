#pragma once
// The screens and windows of an X11 desktop that can be shared: screens are the RandR monitors
// (the primary one's id is "main", the others' the decimal number of their first output), windows
// are the window manager's client list (_NET_CLIENT_LIST, named by _NET_WM_NAME) or, without a
// window manager, the root's mapped children that have a name. Pictures are read with GetImage.
#include <QByteArray>
#include <QImage>
#include <QList>
#include <QRect>
#include <QString>

struct xcb_connection_t;  // XCB's own name

struct DesktopSource {
  enum Type { Screen = 0, Window = 1 };
  QString id;
  QString name;
  Type type = Screen;
  QRect rect;            // on the root window
  quint32 window = 0;    // the window's id; 0 for screens
  QByteArray thumbnail;  // TIFF, empty when none could be read
};

// One connection to an X server; safe to use from one thread at a time.
class X11Desktop {
public:
  // `displayName` empty: $DISPLAY.
  explicit X11Desktop(const QByteArray& displayName = {});
  ~X11Desktop();
  X11Desktop(const X11Desktop&) = delete;
  X11Desktop& operator=(const X11Desktop&) = delete;

  // Connected, and the connection has not failed since.
  bool isOpen() const;
  const QByteArray& displayName() const { return displayName_; }
  QList<DesktopSource> windows() const;
  QList<DesktopSource> screens() const;
  // What the source shows now; a null image when it cannot be read.
  QImage picture(const DesktopSource& source) const;

private:
  QString windowName(quint32 window) const;
  QString atomName(quint32 atom) const;
  quint32 atom(const char* name) const;

  xcb_connection_t* connection_ = nullptr;
  quint32 root_ = 0;
  QByteArray displayName_;
};

// The picture scaled to fit whole inside 320 x 180, keeping its aspect ratio: nothing is cut off
// and no blank strip is added.
QImage desktopThumbnail(const QImage& picture);
QByteArray tiffBytes(const QImage& image);
