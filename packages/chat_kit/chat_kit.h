#pragma once
// What the chat components ask of C++, given to QML as the `ChatKit` singleton (import
// Tarvo.ChatKit): opening a tapped link, the voice agent's answers as safe rich text, the source
// a message picture may be loaded from, and copying a picture of the full-screen page through the
// chat's hook.
#include <QtQml/qqmlregistration.h>
#include <qcoro/qcorotask.h>
#include <QHash>
#include <QObject>
#include <QPointer>
#include <QRectF>
#include <QSize>
#include <QSizeF>
#include <QString>
#include <QUrl>
#include <functional>

class QJSEngine;
class QQmlEngine;
class QQuickItem;

class ChatKit : public QObject {
  Q_OBJECT
  QML_NAMED_ELEMENT(ChatKit)
  QML_SINGLETON
  Q_PROPERTY(bool canCopyImage READ canCopyImage NOTIFY canCopyImageChanged)
  // What a row drawing reads before its row is handed to it: every field of a row, empty.
  Q_PROPERTY(QVariantMap emptyRow READ emptyRow CONSTANT)

public:
  static ChatKit& instance();
  static ChatKit* create(QQmlEngine*, QJSEngine*);

  // Opens an address the member tapped: "www." gets "https://"; only http and https are opened.
  // False when nothing was opened.
  Q_INVOKABLE bool openLink(const QString& address) const;
  // An answer of the voice agent as rich text: HTML when it holds a tag, else Markdown; either
  // way reduced to a short list of tags, without pictures or anything loaded from elsewhere, and
  // with links kept only when they are http or https.
  Q_INVOKABLE QString agentHtml(const QString& text) const;
  // What an Image may load for a message picture: an address the picture loader takes
  // (isWebPictureAddress), and the member's own pending files in the application's temporary
  // folder; any other address or path gives the empty text (the grey fill).
  Q_INVOKABLE QString pictureSource(const QString& address) const;
  Q_INVOKABLE QString fileSize(double bytes) const;
  Q_INVOKABLE int jumboSize(const QString& text) const;
  // A text of emoji alone at a jumbo size, shown from one shared picture: the address of that
  // picture for an Image, the size the text takes (the Image's size) and the picture's size in
  // whole pixels (its source size).
  Q_INVOKABLE QString emojiPicture(const QString& text, int pixelSize) const;
  Q_INVOKABLE QSizeF emojiTextSize(const QString& text, int pixelSize) const;
  Q_INVOKABLE QSize emojiPictureSize(const QString& text, int pixelSize) const;
  QVariantMap emptyRow() const;

  // The hook that copies a picture by address to the clipboard (set by the chat module); none:
  // the full-screen page offers no copying.
  using CopyImage = std::function<QCoro::Task<bool>(QString url)>;
  static void setCopyImage(CopyImage hook);
  bool canCopyImage() const;
  // Runs the hook; `copyFinished(token, ok)` follows. False (and no signal) without a hook.
  Q_INVOKABLE bool copyImage(const QString& url, int token);

  // Where tapped links go; the desktop launcher when none is set.
  static void setLinkOpener(std::function<void(const QUrl&)> opener);

  // The folder whose files may be shown as the member's own pending pictures.
  static QString pendingFilesFolder();

  // The pictures that carry a hero tag ("hero_img_" and a row id), so that the full-screen page
  // flies its picture out of the one it was opened from and back into it. A picture names its
  // tag whenever it changes (the empty text: none); a picture that goes is forgotten, and of two
  // with one tag the one that named it last counts.
  Q_INVOKABLE void setHero(QQuickItem* picture, const QString& tag);
  // Where the picture of that tag lies in `into`'s coordinates: an empty rectangle when no shown
  // picture of the same window carries the tag.
  Q_INVOKABLE QRectF heroRect(const QString& tag, QQuickItem* into) const;

signals:
  void canCopyImageChanged();
  void copyFinished(int token, bool ok);

private:
  ChatKit() = default;

  QHash<QString, QPointer<QQuickItem>> heroes_;
  QHash<QQuickItem*, QString> heroTags_;
};

// Registers the chat pages with the router ("FullscreenChatImagePage").
void registerChatKitPages();
