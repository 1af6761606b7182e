#pragma once
// The chat list's rows, oldest first, as the list model a `ChatWidget` draws. The owner replaces,
// inserts, updates and removes rows; everything a delegate shows (the day label above a row,
// whether it joins its neighbours, its formatted text, the size of an emoji-only text, the time,
// the file size) is worked out here, so delegates only lay out and bind.
//
// The view sees the rows newest first when `newestFirst` is set (a list drawn bottom to top, the
// messages page), else oldest first (the voice agent's transcript).
#include "chat_kit/rows/chat_row.h"

#include <QtQml/qqmlregistration.h>
#include <QAbstractListModel>
#include <QCache>
#include <QColor>
#include <QHash>

class ChatRowModel : public QAbstractListModel {
  Q_OBJECT
  QML_ELEMENT
  Q_PROPERTY(int count READ count NOTIFY countChanged)
  Q_PROPERTY(
      QString currentUserId READ currentUserId WRITE setCurrentUserId NOTIFY layoutInputsChanged)
  Q_PROPERTY(bool peopleChat READ peopleChat WRITE setPeopleChat NOTIFY layoutInputsChanged)
  Q_PROPERTY(bool newestFirst READ newestFirst WRITE setNewestFirst NOTIFY layoutInputsChanged)
  Q_PROPERTY(bool mentionsTappable READ mentionsTappable WRITE setMentionsTappable NOTIFY
                 layoutInputsChanged)
  Q_PROPERTY(QColor linkColor READ linkColor WRITE setLinkColor NOTIFY layoutInputsChanged)
  // The laid-out height of the composer docked under the list, published by the composer.
  Q_PROPERTY(
      qreal composerHeight READ composerHeight WRITE setComposerHeight NOTIFY composerHeightChanged)
  // Bumped by every change of what the member set in a row (below), for the drawings' bindings.
  Q_PROPERTY(int viewStateVersion READ viewStateVersion NOTIFY viewStateChanged)

public:
  enum Role {
    RowIdRole = Qt::UserRole + 1,
    KindRole,
    AuthorIdRole,
    CreatedAtRole,
    StatusRole,
    TextRole,
    SourceRole,
    NameRole,
    SizeRole,
    MimeTypeRole,
    MetadataRole,
    IsMineRole,
    DayLabelRole,
    JoinsPreviousRole,
    JoinsNextRole,
    TextJoinsPreviousRole,
    TextJoinsNextRole,
    HtmlRole,
    JumboSizeRole,
    TimeRole,
    FileSizeRole,
    ReactionsRole,
    ReplyToRole,
    ForwardedRole,
    ImageSourcesRole,
    IsAgentRowRole,
    RowIndexRole,
    // The pool a delegate comes from: the kind's name, or "jumbo" for a text of emoji alone,
    // so that a row scrolled in reuses a delegate already drawn the same way (an emoji laid out
    // again decodes its colour picture again).
    DrawingRole,
  };

  explicit ChatRowModel(QObject* parent = nullptr);

  int rowCount(const QModelIndex& parent = {}) const override;
  QVariant data(const QModelIndex& index, int role) const override;
  QHash<int, QByteArray> roleNames() const override;

  int count() const { return int(rows_.size()); }
  const QList<ChatRow>& rows() const { return rows_; }

  void replaceAll(QList<ChatRow> rows);
  // Inserts at an index of the oldest-first list (clamped); -1 appends.
  void insert(ChatRow row, int index = -1);
  void insert(const QList<ChatRow>& rows, int index);
  // Replaces the row with the same id; false when there is none.
  bool update(const ChatRow& row);
  bool remove(const QString& id);
  // Index of the row in the oldest-first list, -1 when absent.
  int indexOfId(const QString& id) const;
  // Asks the view to bring the row into sight over `durationMs` (0: jump), placed at
  // `alignment` (0 top .. 1 bottom of the view) and moved by `offset`.
  Q_INVOKABLE bool scrollToId(const QString& id, int durationMs = 0, qreal alignment = 0.5,
                              qreal offset = 0);
  // The view index of a row of the oldest-first list.
  int viewIndex(int rowIndex) const;
  // The row shown at a view index (null outside).
  const ChatRow* rowAtView(int viewIndex) const;
  // For delegates: the full row of a view index as a gadget-bearing variant.
  Q_INVOKABLE QVariant rowVariant(int viewIndex) const;
  // For QML: a row kept outside the list (a reply under a post) with the fields a row's drawing
  // reads from its delegate (its time, file size, status, whether it is the member's own, its
  // formatted caption and the addresses of its pictures).
  Q_INVOKABLE QVariantMap drawingOf(const QVariant& row) const;
  // For QML: the formatted text of an inline text (a caption of a reply item, a post body).
  Q_INVOKABLE QString htmlOf(const QString& text, const QVariantMap& mentions) const;
  // What the member set in a row's drawing (a fold opened, the choices picked on a card), kept
  // here by row id and key so that it outlives the delegate: a row scrolled away and back shows
  // it as the member left it. An unset key reads as an invalid value. Kept while the row is in
  // the list; a row removed, or left out when the rows are replaced, forgets it.
  Q_INVOKABLE QVariant viewState(const QString& rowId, const QString& key) const;
  Q_INVOKABLE void setViewState(const QString& rowId, const QString& key, const QVariant& value);
  int viewStateVersion() const { return viewStateVersion_; }

  QString currentUserId() const { return currentUserId_; }
  void setCurrentUserId(const QString& id);
  bool peopleChat() const { return peopleChat_; }
  void setPeopleChat(bool on);
  bool newestFirst() const { return newestFirst_; }
  void setNewestFirst(bool on);
  bool mentionsTappable() const { return mentionsTappable_; }
  void setMentionsTappable(bool on);
  QColor linkColor() const { return linkColor_; }
  void setLinkColor(const QColor& color);
  qreal composerHeight() const { return composerHeight_; }
  void setComposerHeight(qreal height);

  static bool isAgentAuthor(const QString& authorId);
  // The pixel size of a text of one to three emoji alone, else 0.
  static int jumboSize(const ChatRow& row);

signals:
  void countChanged();
  void layoutInputsChanged();
  void composerHeightChanged();
  void viewStateChanged();
  void scrollRequested(int viewIndex, int durationMs, qreal alignment, qreal offset);

private:
  const ChatRow* neighbour(int rowIndex, int step) const;
  QString html(int rowIndex) const;
  void refreshAll();
  // Keeps the positions by id up to date for rows added at `at` (before they are in `rows_`).
  void notePositions(const QList<ChatRow>& added, int at);
  // Rows whose neighbour changed (day label, grouping) are redrawn with it.
  void refreshAround(int rowIndex);

  QList<ChatRow> rows_;
  QHash<QString, QVariantMap> viewStates_;
  int viewStateVersion_ = 0;
  // The markup of the rows drawn lately, by row id: several screens' worth, so scrolling back
  // and forth reuses it, but not every row a long history has scrolled past.
  static constexpr qsizetype kHtmlCacheRows = 400;
  mutable QCache<QString, QString> htmlCache_{kHtmlCacheRows};
  // Row index by id, less `shift_` (rows put in front of the list move all others at once);
  // worked out again on the next look-up after any other change.
  mutable QHash<QString, qsizetype> positions_;
  mutable qsizetype shift_ = 0;
  mutable bool positionsValid_ = false;
  QString currentUserId_;
  bool peopleChat_ = true;
  bool newestFirst_ = true;
  bool mentionsTappable_ = false;
  QColor linkColor_ = QColor(0xFF0F766E);
  qreal composerHeight_ = 0;
};
