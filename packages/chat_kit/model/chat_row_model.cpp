/*
 * Serves chat rows, held oldest first in `rows_`, to a view that may show them in either
 * direction. Edits tell the view what moved and, short of a full reset, refresh the neighbours
 * whose day label or joining may have changed. `data` computes what a delegate asks for on demand,
 * with the HTML kept in `htmlCache_` by row id. Code that changes a row or an input of its HTML
 * has to drop the cached entry, and code that moves rows has to keep `positions_` true or mark it
 * invalid.
 */
#include "chat_kit/model/chat_row_model.h"

#include "chat_kit/text/chat_format.h"
#include "chat_kit/text/message_markup.h"
#include "localization/translations.h"

ChatRowModel::ChatRowModel(QObject* parent) : QAbstractListModel(parent) {
  // Row data and the gadgets in its metadata cross into QML by value.
  qRegisterMetaType<ChatRow>();
  qRegisterMetaType<ReplyQuote>();
  qRegisterMetaType<ForwardedFrom>();
  qRegisterMetaType<MessageReaction>();
  qRegisterMetaType<PostReplyPreview>();
}

int ChatRowModel::rowCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : int(rows_.size());
}

// With 5 rows and the newest first, row 4 is shown at 0 and row 0 at 4. The result depends on the
// present row count, so one taken before an insertion or removal does not hold after it.
int ChatRowModel::viewIndex(int rowIndex) const {
  return newestFirst_ ? int(rows_.size()) - 1 - rowIndex : rowIndex;
}

const ChatRow* ChatRowModel::rowAtView(int view) const {
  if (view < 0 || view >= rows_.size()) return nullptr;
  return &rows_[viewIndex(view)];  // the mapping is its own inverse
}

const ChatRow* ChatRowModel::neighbour(int rowIndex, int step) const {
  const int i = rowIndex + step;
  if (i < 0 || i >= rows_.size()) return nullptr;
  return &rows_[i];
}

bool ChatRowModel::isAgentAuthor(const QString& authorId) {
  return authorId == QStringLiteral("thinking") || authorId == QStringLiteral("narration") ||
         authorId == QStringLiteral("options") || authorId == QStringLiteral("action_required");
}

QString ChatRowModel::htmlOf(const QString& text, const QVariantMap& mentions) const {
  MessageMarkup::HtmlStyle style;
  style.linkColor = linkColor_;
  style.mentionsTappable = mentionsTappable_;
  return MessageMarkup::toHtml(
      MessageMarkup::format(text, mentions, ::tr(QStringLiteral("all_key"))), style);
}

// The cache is keyed by id alone and knows nothing of text or style, so `update`, `insert` and
// `refreshAll` drop entries. It owns the string given to it and may discard it, hence the return
// of `out`. `rowIndex` is not checked and has to be an index into `rows_`, not a view position.
QString ChatRowModel::html(int rowIndex) const {
  const ChatRow& row = rows_[rowIndex];
  if (const QString* cached = htmlCache_.object(row.id)) return *cached;
  QString out = htmlOf(row.text, row.mentions());
  htmlCache_.insert(row.id, new QString(out));
  return out;
}

int ChatRowModel::jumboSize(const ChatRow& row) {
  if (row.kind != ChatRowKind::text || row.replyTo()) return 0;
  return ChatFormat::jumboEmojiSize(row.text).value_or(0);
}

QVariant ChatRowModel::data(const QModelIndex& index, int role) const {
  if (!index.isValid() || index.row() >= rows_.size()) return {};
  const int i = viewIndex(index.row());
  const ChatRow& row = rows_[i];
  // Previous and next go by order in `rows_`, not by place on screen, so the joining and day roles
  // come out the same in both view directions.
  const ChatRow* previous = neighbour(i, -1);
  const ChatRow* next = neighbour(i, 1);
  const bool newDay = !previous || !ChatFormat::isSameLocalDay(previous->createdAt, row.createdAt);
  const auto joinsPrevious = [&] {
    // A row that opens a new day carries a day label, so it is not joined to the row before it.
    // Being lambdas, the joining checks run only for the roles that need them.
    return peopleChat_ && !newDay && ChatFormat::joins(previous, &row);
  };
  const auto joinsNext = [&] { return peopleChat_ && ChatFormat::joins(&row, next); };
  const auto bothText = [&](const ChatRow* other) {
    return other && other->kind == ChatRowKind::text && row.kind == ChatRowKind::text;
  };
  switch (role) {
    case RowIdRole:
      return row.id;
    case KindRole:
      return chatRowKindName(row.kind);
    case AuthorIdRole:
      return row.authorId;
    case CreatedAtRole:
      return row.createdAt;
    case StatusRole:
      return chatRowStatusName(row.status);
    case TextRole:
    case Qt::DisplayRole:
      return row.text;
    case SourceRole:
      return row.source;
    case NameRole:
      return row.name;
    case SizeRole:
      return row.size ? QVariant(*row.size) : QVariant();
    case MimeTypeRole:
      return row.mimeType;
    case MetadataRole:
      return row.metadata;
    case IsMineRole:
      return row.authorId == currentUserId_;
    case DayLabelRole:
      return newDay ? ChatFormat::dayLabel(row.createdAt) : QString();
    case JoinsPreviousRole:
      return joinsPrevious();
    case JoinsNextRole:
      return joinsNext();
    case TextJoinsPreviousRole:
      return joinsPrevious() && bothText(previous);
    case TextJoinsNextRole:
      return joinsNext() && bothText(next);
    case HtmlRole:
      return row.text.isEmpty() ? QString() : html(i);
    case JumboSizeRole:
      return jumboSize(row);
    case DrawingRole:
      return row.kind == ChatRowKind::text && jumboSize(row) > 0 ? QStringLiteral("jumbo")
                                                                 : row.kindName();
    case TimeRole:
      return ChatFormat::timeOfDay(row.createdAt);
    case FileSizeRole:
      return ChatFormat::fileSize(row.size);
    case ReactionsRole:
      return reactionsValue(row.reactions());
    case ReplyToRole: {
      const auto quote = row.replyTo();
      // A null pointer value reaches QML as `null`; an invalid QVariant would arrive as
      // `undefined`.
      return quote ? QVariant::fromValue(*quote) : QVariant::fromValue(nullptr);
    }
    case ForwardedRole: {
      const auto forwarded = row.forwarded();
      return forwarded ? QVariant::fromValue(*forwarded) : QVariant::fromValue(nullptr);
    }
    case ImageSourcesRole:
      return row.imageSources();
    case IsAgentRowRole:
      return isAgentAuthor(row.authorId);
    case RowIndexRole:
      return i;
  }
  return {};
}

// Delegates find the fields by these names, and `drawingOf` spells many of them out again, so a
// renamed role has to change in both places.
QHash<int, QByteArray> ChatRowModel::roleNames() const {
  return {{RowIdRole, "rowId"},
          {KindRole, "kind"},
          {AuthorIdRole, "authorId"},
          {CreatedAtRole, "createdAt"},
          {StatusRole, "status"},
          {TextRole, "text"},
          {SourceRole, "source"},
          {NameRole, "fileName"},
          {SizeRole, "fileBytes"},
          {MimeTypeRole, "mimeType"},
          {MetadataRole, "metadata"},
          {IsMineRole, "isMine"},
          {DayLabelRole, "dayLabel"},
          {JoinsPreviousRole, "joinsPrevious"},
          {JoinsNextRole, "joinsNext"},
          {TextJoinsPreviousRole, "textJoinsPrevious"},
          {TextJoinsNextRole, "textJoinsNext"},
          {HtmlRole, "html"},
          {JumboSizeRole, "jumboSize"},
          {TimeRole, "timeText"},
          {FileSizeRole, "fileSizeText"},
          {ReactionsRole, "reactions"},
          {ReplyToRole, "replyTo"},
          {ForwardedRole, "forwarded"},
          {ImageSourcesRole, "imageSources"},
          {IsAgentRowRole, "isAgentRow"},
          {RowIndexRole, "rowIndex"},
          {DrawingRole, "drawing"}};
}

void ChatRowModel::replaceAll(QList<ChatRow> rows) {
  beginResetModel();
  rows_ = std::move(rows);
  // Views may read the new rows during `endResetModel`, so the positions and HTML of the old list
  // have to be gone before it.
  positionsValid_ = false;
  htmlCache_.clear();
  endResetModel();
  if (!viewStates_.isEmpty()) {
    // A reload keeps what was set in the rows it brings back.
    const qsizetype before = viewStates_.size();
    viewStates_.removeIf([this](const auto& entry) { return indexOfId(entry.key()) < 0; });
    if (viewStates_.size() != before) {
      ++viewStateVersion_;
      emit viewStateChanged();
    }
  }
  emit countChanged();
}

QVariant ChatRowModel::viewState(const QString& rowId, const QString& key) const {
  const auto it = viewStates_.constFind(rowId);
  return it == viewStates_.cend() ? QVariant() : it->value(key);
}

void ChatRowModel::setViewState(const QString& rowId, const QString& key, const QVariant& value) {
  if (rowId.isEmpty() || indexOfId(rowId) < 0) return;
  QVariantMap& state = viewStates_[rowId];
  // An unset key also reads as an invalid QVariant, so `contains` tells the first storing of such
  // a value from a repeat.
  if (state.value(key) == value && state.contains(key)) return;
  state.insert(key, value);
  ++viewStateVersion_;
  emit viewStateChanged();
}

void ChatRowModel::insert(ChatRow row, int index) { insert(QList<ChatRow>{std::move(row)}, index); }

void ChatRowModel::insert(const QList<ChatRow>& rows, int index) {
  if (rows.isEmpty()) return;
  // A negative index, or one past the end, appends.
  const int at = index < 0 ? int(rows_.size()) : std::min(index, int(rows_.size()));
  const int n = int(rows.size());
  // In the newest-first view the new rows land before the rows that were above them.
  const int first = newestFirst_ ? int(rows_.size()) - at : at;
  // With 5 rows and the newest first, 2 rows appended at 5 are announced as view rows 0 to 1; the
  // same 2 put in at 0 become 5 to 6.
  beginInsertRows({}, first, first + n - 1);
  for (const ChatRow& row : rows) htmlCache_.remove(row.id);
  // Has to run while `rows_` still has its old size, which tells an append from an insertion in
  // between.
  notePositions(rows, at);
  if (at == rows_.size() || n == 1) {
    for (int k = 0; k < n; ++k) rows_.insert(at + k, rows[k]);
  } else {
    // A page of older rows: one block of the exact size, the rows moved into it, rather than a
    // list grown at its front that keeps as much room again as it holds.
    QList<ChatRow> joined;
    joined.reserve(rows_.size() + n);
    for (int k = 0; k < at; ++k) joined.append(std::move(rows_[k]));
    joined.append(rows);
    for (qsizetype k = at; k < rows_.size(); ++k) joined.append(std::move(rows_[k]));
    rows_ = std::move(joined);
  }
  endInsertRows();
  // Two rows put in at 3 leave rows 2 and 5 with new neighbours; `refreshAround` ignores an index
  // past either end.
  refreshAround(at - 1);
  refreshAround(at + n);
  emit countChanged();
}

bool ChatRowModel::update(const ChatRow& row) {
  const int i = indexOfId(row.id);
  if (i < 0) return false;
  // The row is found by its own id, which therefore stays the same and leaves `positions_` valid.
  // The HTML made from the old text has to go before `dataChanged` makes the view read again.
  rows_[i] = row;
  htmlCache_.remove(row.id);
  const QModelIndex changed = index(viewIndex(i));
  emit dataChanged(changed, changed);
  refreshAround(i - 1);
  refreshAround(i + 1);
  return true;
}

bool ChatRowModel::remove(const QString& id) {
  const int i = indexOfId(id);
  if (i < 0) return false;
  // Taken before the removal, as the view position depends on the count: of 5 rows, newest first,
  // row 1 is at 3.
  const int view = viewIndex(i);
  beginRemoveRows({}, view, view);
  rows_.removeAt(i);
  positionsValid_ = false;
  htmlCache_.remove(id);
  viewStates_.remove(id);
  endRemoveRows();
  // Once the row is gone, the one after it has moved to `i`.
  refreshAround(i - 1);
  refreshAround(i);
  emit countChanged();
  return true;
}

// `positions_` holds a row's index less `shift_`, so a page put at the front costs only its own
// rows. Take three rows stored as 0, 1 and 2, with 2 put before them: `shift_` becomes 2, the old
// rows read 2, 3 and 4, and the new ones are stored as -2 and -1, which read 0 and 1.
void ChatRowModel::notePositions(const QList<ChatRow>& added, int at) {
  if (!positionsValid_) return;
  const qsizetype n = added.size();
  if (at == 0) {
    // An older page: every row already known moves down by the page, which the shift says
    // without touching them. A row the list already holds under the same id stays the newer one.
    shift_ += n;
    for (qsizetype k = 0; k < n; ++k)
      if (!positions_.contains(added[k].id)) positions_.insert(added[k].id, k - shift_);
  } else if (at == rows_.size()) {
    for (qsizetype k = 0; k < n; ++k) positions_.insert(added[k].id, at + k - shift_);
  } else {
    positionsValid_ = false;  // rows in between: found again on the next look-up
  }
}

int ChatRowModel::indexOfId(const QString& id) const {
  // Delegates ask for their row by id as they are bound, so a look-up walking a long history
  // would cost every frame that scrolls; the positions are kept by id instead (the newest row
  // when ids repeat, as a search from the newest end finds).
  if (!positionsValid_) {
    positions_.clear();
    positions_.reserve(rows_.size());
    shift_ = 0;
    for (qsizetype i = 0; i < rows_.size(); ++i) positions_.insert(rows_[i].id, i);
    positionsValid_ = true;
  }
  const auto found = positions_.constFind(id);
  if (found == positions_.cend()) return -1;
  const qsizetype i = *found + shift_;
  // The row found is checked against the id, so a position that does not fit gives -1 rather than
  // a wrong row.
  return i >= 0 && i < rows_.size() && rows_[i].id == id ? int(i) : -1;
}

bool ChatRowModel::scrollToId(const QString& id, int durationMs, qreal alignment, qreal offset) {
  const int i = indexOfId(id);
  if (i < 0) return false;
  // The receiver gets a view position, already turned round when the newest row comes first.
  emit scrollRequested(viewIndex(i), durationMs, alignment, offset);
  return true;
}

QVariant ChatRowModel::rowVariant(int view) const {
  const ChatRow* row = rowAtView(view);
  return row ? QVariant::fromValue(*row) : QVariant();
}

// The given row need not be in the list, so its HTML is made anew and the cache is neither read
// nor filled. Fields that depend on neighbours, such as the day label, are left out. A value that
// cannot become a `ChatRow` gives an empty map.
QVariantMap ChatRowModel::drawingOf(const QVariant& value) const {
  if (!value.canConvert<ChatRow>()) return {};
  const auto row = value.value<ChatRow>();
  return {
      {QStringLiteral("rowId"), row.id},
      {QStringLiteral("kind"), chatRowKindName(row.kind)},
      {QStringLiteral("authorId"), row.authorId},
      {QStringLiteral("createdAt"), row.createdAt},
      {QStringLiteral("status"), chatRowStatusName(row.status)},
      {QStringLiteral("text"), row.text},
      {QStringLiteral("html"), row.text.isEmpty() ? QString() : htmlOf(row.text, row.mentions())},
      {QStringLiteral("source"), row.source},
      {QStringLiteral("imageSources"), row.imageSources()},
      {QStringLiteral("fileName"), row.name},
      {QStringLiteral("mimeType"), row.mimeType},
      {QStringLiteral("metadata"), row.metadata},
      {QStringLiteral("isMine"), row.authorId == currentUserId_},
      {QStringLiteral("timeText"), ChatFormat::timeOfDay(row.createdAt)},
      {QStringLiteral("fileSizeText"), ChatFormat::fileSize(row.size)}};
}

// Names only the roles that look at a neighbour, so the others need not be fetched again and the
// cached HTML stays.
void ChatRowModel::refreshAround(int rowIndex) {
  if (rowIndex < 0 || rowIndex >= rows_.size()) return;
  const QModelIndex changed = index(viewIndex(rowIndex));
  emit dataChanged(
      changed, changed,
      {DayLabelRole, JoinsPreviousRole, JoinsNextRole, TextJoinsPreviousRole, TextJoinsNextRole});
}

// The link colour and the tappable mentions go into the HTML, so the cache is emptied before the
// view reads again. `layoutInputsChanged` is emitted for an empty list too.
void ChatRowModel::refreshAll() {
  htmlCache_.clear();
  if (!rows_.isEmpty()) emit dataChanged(index(0), index(int(rows_.size()) - 1));
  emit layoutInputsChanged();
}

void ChatRowModel::setCurrentUserId(const QString& id) {
  if (id == currentUserId_) return;
  currentUserId_ = id;
  refreshAll();
}

void ChatRowModel::setPeopleChat(bool on) {
  if (on == peopleChat_) return;
  peopleChat_ = on;
  refreshAll();
}

void ChatRowModel::setNewestFirst(bool on) {
  if (on == newestFirst_) return;
  // The whole order turns round, hence a reset. `positions_` and the cached HTML do not depend on
  // the direction and stay valid.
  beginResetModel();
  newestFirst_ = on;
  endResetModel();
  emit layoutInputsChanged();
}

void ChatRowModel::setMentionsTappable(bool on) {
  if (on == mentionsTappable_) return;
  mentionsTappable_ = on;
  refreshAll();
}

void ChatRowModel::setLinkColor(const QColor& color) {
  if (color == linkColor_) return;
  linkColor_ = color;
  refreshAll();
}

void ChatRowModel::setComposerHeight(qreal height) {
  // `qFuzzyCompare` is relative and finds hardly anything equal to 0; adding 1 to both sides lets
  // a height of 0 match a tiny one.
  if (qFuzzyCompare(height + 1, composerHeight_ + 1)) return;
  composerHeight_ = height;
  emit composerHeightChanged();
}

#include "moc_chat_row_model.cpp"  // NOLINT(bugprone-suspicious-include): moc output, compiled here
