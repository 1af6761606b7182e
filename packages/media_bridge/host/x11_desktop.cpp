/*
 * Lists the monitors and windows of an X11 display and copies their pixels into images over a
 * single XCB connection. The constructor either stores both the connection and the root window or
 * leaves the connection null, in which case the public queries return empty results. windows() and
 * screens() build DesktopSource values, and picture() later reads the area stored in such a value,
 * so it works from the geometry at listing time. Each query waits for its reply, and a failed
 * request shows up as a null reply. The free functions at the end turn a picture into a thumbnail
 * and into TIFF bytes.
 */
#include "media_bridge/host/x11_desktop.h"

#include <xcb/randr.h>
#include <xcb/xcb.h>

#include <QBuffer>
#include <cstdlib>
#include <memory>

namespace {

template <class T>
struct FreeReply {
  // XCB allocates replies with malloc, so they need free and not delete.
  void operator()(T* p) const { free(p); }  // NOLINT(cppcoreguidelines-no-malloc): XCB's replies
};
template <class T>
using XcbReply = std::unique_ptr<T, FreeReply<T>>;

constexpr int kThumbnailWidth = 320;
constexpr int kThumbnailHeight = 180;

}  // namespace

// With neither an argument nor $DISPLAY, null is passed on and XCB picks its default. On failure
// connection_ stays null, which isOpen() reports.
X11Desktop::X11Desktop(const QByteArray& displayName)
    : displayName_(displayName.isEmpty() ? qgetenv("DISPLAY") : displayName) {
  int screen = 0;
  xcb_connection_t* c =
      xcb_connect(displayName_.isEmpty() ? nullptr : displayName_.constData(), &screen);
  // xcb_connect returns a connection object even when it could not connect; the error has to be
  // asked for, and the failed object still needs a disconnect.
  if (!c || xcb_connection_has_error(c)) {
    if (c) xcb_disconnect(c);
    return;
  }
  xcb_screen_iterator_t it = xcb_setup_roots_iterator(xcb_get_setup(c));
  // `screen` is the number from the display name: ":0.1" gives 1, so one root is skipped. If the
  // server has fewer screens, the iterator runs out and the connection is given up.
  for (int i = 0; i < screen && it.rem; ++i) xcb_screen_next(&it);
  if (!it.rem) {
    xcb_disconnect(c);
    return;
  }
  connection_ = c;
  root_ = it.data->root;
}

bool X11Desktop::isOpen() const {
  return connection_ != nullptr && xcb_connection_has_error(connection_) == 0;
}

X11Desktop::~X11Desktop() {
  if (connection_) xcb_disconnect(connection_);
}

// The 1 asks for existing atoms only: a name no client has used yet gives 0 and is not created on
// the server. Callers take 0 as "the property cannot be there".
quint32 X11Desktop::atom(const char* name) const {
  XcbReply<xcb_intern_atom_reply_t> reply(xcb_intern_atom_reply(
      connection_, xcb_intern_atom(connection_, 1, uint16_t(strlen(name)), name), nullptr));
  return reply ? reply->atom : 0;
}

QString X11Desktop::atomName(quint32 a) const {
  XcbReply<xcb_get_atom_name_reply_t> reply(
      xcb_get_atom_name_reply(connection_, xcb_get_atom_name(connection_, a), nullptr));
  if (!reply) return {};
  // The name in the reply has no terminating zero, so its length must be passed along.
  return QString::fromLatin1(xcb_get_atom_name_name(reply.get()),
                             xcb_get_atom_name_name_length(reply.get()));
}

// Tries the UTF-8 name first, then the older WM_NAME, which is Latin-1. A property of another type
// than the one asked for comes back without a value, so it falls through like a missing one.
QString X11Desktop::windowName(quint32 window) const {
  const quint32 netName = atom("_NET_WM_NAME");
  const quint32 utf8 = atom("UTF8_STRING");
  if (netName && utf8) {
    // The length limit counts 32-bit units: 1024 of them allow a name of up to 4096 bytes.
    XcbReply<xcb_get_property_reply_t> reply(xcb_get_property_reply(
        connection_, xcb_get_property(connection_, 0, window, netName, utf8, 0, 1024), nullptr));
    if (reply && xcb_get_property_value_length(reply.get()) > 0)
      return QString::fromUtf8(static_cast<const char*>(xcb_get_property_value(reply.get())),
                               xcb_get_property_value_length(reply.get()));
  }
  XcbReply<xcb_get_property_reply_t> reply(xcb_get_property_reply(
      connection_,
      xcb_get_property(connection_, 0, window, XCB_ATOM_WM_NAME, XCB_ATOM_STRING, 0, 1024),
      nullptr));
  if (reply && xcb_get_property_value_length(reply.get()) > 0)
    return QString::fromLatin1(static_cast<const char*>(xcb_get_property_value(reply.get())),
                               xcb_get_property_value_length(reply.get()));
  return {};
}

QList<DesktopSource> X11Desktop::windows() const {
  QList<DesktopSource> out;
  if (!connection_) return out;
  QList<quint32> candidates;
  bool managed = false;
  if (const quint32 clientList = atom("_NET_CLIENT_LIST")) {
    XcbReply<xcb_get_property_reply_t> reply(xcb_get_property_reply(
        connection_, xcb_get_property(connection_, 0, root_, clientList, XCB_ATOM_WINDOW, 0, 4096),
        nullptr));
    if (reply && reply->type == XCB_ATOM_WINDOW) {
      // Set even if the list is empty: a window manager without windows gives an empty result, not
      // the root's children.
      managed = true;
      const auto* ids = static_cast<const xcb_window_t*>(xcb_get_property_value(reply.get()));
      // The length is in bytes and an id takes four, so 12 bytes are three windows.
      for (int i = 0; i < xcb_get_property_value_length(reply.get()) / 4; ++i)
        candidates.append(ids[i]);
    }
  }
  if (!managed) {
    // No window manager: the root's children, top-most last as the server keeps them.
    XcbReply<xcb_query_tree_reply_t> tree(
        xcb_query_tree_reply(connection_, xcb_query_tree(connection_, root_), nullptr));
    if (tree) {
      const xcb_window_t* children = xcb_query_tree_children(tree.get());
      for (int i = 0; i < xcb_query_tree_children_length(tree.get()); ++i)
        candidates.append(children[i]);
    }
  }
  for (quint32 window : std::as_const(candidates)) {
    XcbReply<xcb_get_window_attributes_reply_t> attributes(xcb_get_window_attributes_reply(
        connection_, xcb_get_window_attributes(connection_, window), nullptr));
    // A window can vanish between the listing and this query, which gives a null reply. The map
    // state counts only without a window manager, since a managed window may be unmapped while
    // minimized and still belong to the list.
    if (!attributes || (!managed && attributes->map_state != XCB_MAP_STATE_VIEWABLE)) continue;
    const QString name = windowName(window);
    if (name.isEmpty()) continue;
    XcbReply<xcb_get_geometry_reply_t> geometry(
        xcb_get_geometry_reply(connection_, xcb_get_geometry(connection_, window), nullptr));
    if (!geometry) continue;
    // The geometry's position is relative to the parent, which is often the window manager's
    // frame. Translating the window's own origin gives its place on the root; the geometry's
    // position is the fallback.
    XcbReply<xcb_translate_coordinates_reply_t> at(xcb_translate_coordinates_reply(
        connection_, xcb_translate_coordinates(connection_, window, root_, 0, 0), nullptr));
    DesktopSource source;
    source.id = QString::number(window);
    source.name = name;
    source.type = DesktopSource::Window;
    source.window = window;
    source.rect = QRect(at ? at->dst_x : geometry->x, at ? at->dst_y : geometry->y, geometry->width,
                        geometry->height);
    out.append(source);
  }
  return out;
}

QList<DesktopSource> X11Desktop::screens() const {
  QList<DesktopSource> out;
  if (!connection_) return out;
  // The 1 restricts the answer to active monitors.
  XcbReply<xcb_randr_get_monitors_reply_t> monitors(xcb_randr_get_monitors_reply(
      connection_, xcb_randr_get_monitors(connection_, root_, 1), nullptr));
  if (monitors) {
    for (auto it = xcb_randr_get_monitors_monitors_iterator(monitors.get()); it.rem;
         xcb_randr_monitor_info_next(&it)) {
      const xcb_randr_monitor_info_t* m = it.data;
      DesktopSource source;
      const xcb_randr_output_t* outputs = xcb_randr_monitor_info_outputs(m);
      // A monitor without outputs is numbered by its name's atom instead.
      const quint32 number = xcb_randr_monitor_info_outputs_length(m) > 0 ? outputs[0] : m->name;
      source.id = m->primary ? QStringLiteral("main") : QString::number(number);
      source.name = atomName(m->name);
      source.type = DesktopSource::Screen;
      source.rect = QRect(m->x, m->y, m->width, m->height);
      out.append(source);
    }
  }
  if (out.isEmpty()) {
    // No RandR monitors: the root window is the one screen.
    XcbReply<xcb_get_geometry_reply_t> geometry(
        xcb_get_geometry_reply(connection_, xcb_get_geometry(connection_, root_), nullptr));
    if (geometry)
      out.append({QStringLiteral("main"),
                  QStringLiteral("Screen"),
                  DesktopSource::Screen,
                  QRect(0, 0, geometry->width, geometry->height),
                  0,
                  {}});
  }
  // The first screen stands for the main one when no monitor is marked primary.
  bool hasMain = false;
  for (const DesktopSource& s : std::as_const(out))
    hasMain = hasMain || s.id == QLatin1String("main");
  // Overwrites the number the first screen had, so a non-empty list always has an entry with the
  // id "main".
  if (!hasMain && !out.isEmpty()) out.first().id = QStringLiteral("main");
  return out;
}

QImage X11Desktop::picture(const DesktopSource& source) const {
  if (!connection_ || source.rect.isEmpty()) return {};
  const bool window = source.type == DesktopSource::Window;
  const xcb_drawable_t drawable = window ? source.window : root_;
  // A window is read from its own origin, a screen from its place on the root. A monitor to the
  // right of a 1920-wide one is read from x = 1920, a window from (0, 0) wherever it stands.
  const QRect area = window ? QRect(QPoint(0, 0), source.rect.size()) : source.rect;
  XcbReply<xcb_get_image_reply_t> image(xcb_get_image_reply(
      connection_,
      xcb_get_image(connection_, XCB_IMAGE_FORMAT_Z_PIXMAP, drawable, int16_t(area.x()),
                    int16_t(area.y()), uint16_t(area.width()), uint16_t(area.height()), ~0u),
      nullptr));
  // 24 and 32 bit visuals come as 32-bit pixels, blue first.
  if (!image || (image->depth != 24 && image->depth != 32)) return {};
  const int length = xcb_get_image_data_length(image.get());
  // Guards the view below, which trusts the size: 1920 x 1080 needs 8294400 bytes.
  if (length < area.width() * area.height() * 4) return {};
  const QImage view(xcb_get_image_data(image.get()), area.width(), area.height(), area.width() * 4,
                    QImage::Format_RGB32);
  // `view` only borrows the reply's memory, which is freed on return, so the pixels must be copied
  // out.
  return view.copy();
}

QImage desktopThumbnail(const QImage& picture) {
  if (picture.isNull()) return {};
  // 1920 x 1200 becomes 288 x 180; a smaller picture is enlarged, 100 x 100 to 180 x 180.
  return picture.scaled(kThumbnailWidth, kThumbnailHeight, Qt::KeepAspectRatio,
                        Qt::SmoothTransformation);
}

QByteArray tiffBytes(const QImage& image) {
  if (image.isNull()) return {};
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  // If Qt has no TIFF writer, nothing is written and the result stays empty.
  image.save(&buffer, "TIFF");
  return bytes;
}
