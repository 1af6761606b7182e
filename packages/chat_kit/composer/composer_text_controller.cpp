/*
 * Keeps a text field's document and caret in step with the link rules. Content changes and caret
 * moves are compared with the remembered `lastText_` and `lastCursor_` through the static
 * `keepLinksWhole`, which only computes; the handlers then write any correction back. `applying_`
 * mutes the handlers during such a correction, `reporting_` makes `setValue` wait, and
 * `changeCaret_` supplies the caret while listeners of `textChanged` run. Without a document, the
 * text and selection live in `detached_`.
 */
#include "chat_kit/composer/composer_text_controller.h"

#include "chat_kit/text/message_markup.h"

#include <QQuickItem>
#include <QQuickTextDocument>
#include <QSyntaxHighlighter>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextLayout>
#include <algorithm>

// Draws each labelled link of a line as its label in the link style, its "[" and "](address)"
// in a style that takes no visible room; leaves a line being composed by an input method alone.
class ComposerLinkHighlighter : public QSyntaxHighlighter {
public:
  explicit ComposerLinkHighlighter(QTextDocument* document) : QSyntaxHighlighter(document) {}
  QColor linkColor = QColor(0xFF0F766E);

protected:
  // Formats set here belong to the display of the block and never enter the document, so
  // `toPlainText` still returns the full markup.
  void highlightBlock(const QString& text) override {
    const QTextLayout* layout = currentBlock().layout();
    if (layout && !layout->preeditAreaText().isEmpty()) return;
    QTextCharFormat hidden;
    // Transparent ink alone would leave a gap as wide as the markup, so the font shrinks almost to
    // nothing too; its size has to stay above zero.
    hidden.setForeground(Qt::transparent);
    hidden.setFontPointSize(0.01);
    hidden.setFontLetterSpacingType(QFont::AbsoluteSpacing);
    hidden.setFontLetterSpacing(0);
    hidden.setFontUnderline(false);
    QTextCharFormat label;
    label.setForeground(linkColor);
    label.setFontUnderline(true);
    label.setUnderlineColor(linkColor);
    for (const LabelledLink& link : MessageMarkup::labelledLinks(text)) {
      setFormat(int(link.start), 1, hidden);
      setFormat(int(link.start) + 1, int(link.titleEnd - link.start - 1), label);
      setFormat(int(link.titleEnd), int(link.end - link.titleEnd), hidden);
    }
  }
};

ComposerTextController::ComposerTextController(QObject* parent) : QObject(parent) {}
ComposerTextController::~ComposerTextController() = default;

ComposerValue ComposerTextController::keepLinksWhole(const ComposerValue& current,
                                                     const ComposerValue& proposed) {
  const QString& o = current.text;
  const QString& n = proposed.text;
  if (n.size() < o.size()) {
    // The common start of both texts gives `i` and the length difference gives `d`, so the old
    // characters [i, d) are the ones removed. Comparing the remainders rejects edits that also put
    // in new text.
    qsizetype i = 0;
    while (i < n.size() && o[i] == n[i]) ++i;
    const qsizetype d = o.size() - n.size() + i;
    if (QStringView(n).mid(i) == QStringView(o).mid(d)) {
      for (const LabelledLink& link : MessageMarkup::labelledLinks(o)) {
        const qsizetype s = link.start, e = link.end, t = link.titleEnd;
        if (i <= s && e <= d) continue;
        const bool cut = (i <= s && s < d) || (i < e && d > t);
        if (!cut) continue;
        const qsizetype start = std::min(i, s);
        const qsizetype end = std::max(d, e);
        QString kept = o;
        kept.remove(start, end - start);
        return ComposerValue{kept, int(start), int(start)};
      }
    }
  }
  const int c = proposed.selectionExtent;
  // The limits below are strict, so the places a caret is moved to are accepted on a second pass.
  // With a label ending at 5 and a link ending at 19, a step right from 5 to 6 goes on to 19, and
  // a step left from 19 to 18 goes back to 5.
  if (proposed.selectionBase >= 0 && c >= 0 && proposed.selectionBase == c) {
    for (const LabelledLink& link : MessageMarkup::labelledLinks(n)) {
      if (!(link.titleEnd < c && c < link.end)) continue;
      const bool movedLeft = current.selectionBase >= 0 && c < current.selectionBase;
      const int to = int(movedLeft ? link.titleEnd : link.end);
      return ComposerValue{n, to, to};
    }
  }
  return proposed;
}

void ComposerTextController::setTextArea(QQuickItem* item) {
  if (item == textArea_) return;
  if (textArea_) disconnect(textArea_, nullptr, this, nullptr);
  if (document_) disconnect(document_, nullptr, this, nullptr);
  delete highlighter_;
  highlighter_ = nullptr;
  textArea_ = item;
  document_ = nullptr;
  if (item) {
    auto* quickDocument = item->property("textDocument").value<QQuickTextDocument*>();
    document_ = quickDocument ? quickDocument->textDocument() : nullptr;
  }
  if (document_) {
    highlighter_ = new ComposerLinkHighlighter(document_);
    // The remembered text and caret have to be in place before the signals are connected, since
    // the first change is judged against them.
    lastText_ = document_->toPlainText();
    lastCursor_ = cursorPosition();
    connect(document_, &QTextDocument::contentsChange, this,
            &ComposerTextController::onContentsChange);
    connect(item, SIGNAL(cursorPositionChanged()), this, SLOT(onCursorMovedSlot()));
  }
  emit textAreaChanged();
  emit textChanged();
}

QString ComposerTextController::text() const {
  return document_ ? document_->toPlainText() : detached_.text;
}

ComposerValue ComposerTextController::value() const {
  if (!document_ || !textArea_) return detached_;
  if (changeCaret_) return ComposerValue{text(), *changeCaret_, *changeCaret_};
  const int start = textArea_->property("selectionStart").toInt();
  const int end = textArea_->property("selectionEnd").toInt();
  const int caret = cursorPosition();
  if (start == end) return ComposerValue{text(), caret, caret};
  // The caret is the extent, so the base is the other end: a selection from 2 to 6 with the caret
  // at 2 gives base 6 and extent 2.
  return ComposerValue{text(), caret == start ? end : start, caret};
}

void ComposerTextController::setValue(const ComposerValue& value) {
  if (!document_) {
    const bool changed = value.text != detached_.text;
    detached_ = value;
    if (changed) emit textChanged();
    return;
  }
  // A listener of `textChanged` may call this while the document is still inside its change
  // signal, so a copy of the value then waits for the event loop.
  if (!reporting_) return applyValue(value);
  QMetaObject::invokeMethod(
      this, [this, value] { applyValue(value); }, Qt::QueuedConnection);
}

void ComposerTextController::applyValue(const ComposerValue& value) {
  if (!document_) return;
  const QString old = document_->toPlainText();
  if (old != value.text) {
    // One edit over the range where the two texts differ, so the change is reported once.
    qsizetype head = 0;
    while (head < old.size() && head < value.text.size() && old[head] == value.text[head]) ++head;
    // The tail may not overlap the head: from "aa" to "aaa" the head takes 2, the tail gets 0 and
    // one "a" is inserted at 2. Without the limit the inserted length would be negative.
    qsizetype tail = 0;
    while (tail < old.size() - head && tail < value.text.size() - head &&
           old[old.size() - 1 - tail] == value.text[value.text.size() - 1 - tail])
      ++tail;
    QTextCursor cursor(document_);
    cursor.beginEditBlock();
    cursor.setPosition(int(head));
    cursor.setPosition(int(old.size() - tail), QTextCursor::KeepAnchor);
    cursor.insertText(value.text.mid(head, value.text.size() - head - tail));
    cursor.endEditBlock();
  }
  if (!textArea_) return;
  const int base = std::clamp(value.selectionBase, 0, int(value.text.size()));
  const int extent = std::clamp(value.selectionExtent, 0, int(value.text.size()));
  if (base == extent) {
    setCursor(extent);
  } else {
    QMetaObject::invokeMethod(textArea_, "select", Q_ARG(int, base), Q_ARG(int, extent));
  }
  lastCursor_ = extent;
}

int ComposerTextController::cursorPosition() const {
  return textArea_ ? textArea_->property("cursorPosition").toInt() : 0;
}

void ComposerTextController::setCursor(int position) {
  if (textArea_) textArea_->setProperty("cursorPosition", position);
}

void ComposerTextController::onContentsChange(int position, int, int added) {
  if (applying_ || !document_) return;
  const QString proposedText = document_->toPlainText();
  if (proposedText == lastText_) return;
  const ComposerValue current{lastText_, lastCursor_, lastCursor_};
  const ComposerValue proposed{proposedText, -1, -1};
  const ComposerValue kept = keepLinksWhole(current, proposed);
  if (kept.text != proposedText) {
    // The document is still inside its change notification: the widening is applied right after.
    const int caret = kept.selectionBase;
    QMetaObject::invokeMethod(
        this,
        [this, expected = proposedText, kept, caret] {
          // Another edit may have come before this runs; the positions hold only for the text they
          // were computed from, so the removal is then dropped.
          if (!document_ || document_->toPlainText() != expected) return;
          // Both handlers stay mute during the removal, so the remembered text, the caret and
          // `textChanged` are handled by hand below.
          applying_ = true;
          // The two texts differ in one range: remove it from the document as one edit.
          qsizetype i = 0;
          while (i < kept.text.size() && kept.text[i] == expected[i]) ++i;
          const qsizetype extra = expected.size() - kept.text.size();
          QTextCursor cursor(document_);
          cursor.setPosition(int(i));
          cursor.setPosition(int(i + extra), QTextCursor::KeepAnchor);
          cursor.removeSelectedText();
          applying_ = false;
          lastText_ = document_->toPlainText();
          setCursor(caret);
          lastCursor_ = caret;
          emit textChanged();
        },
        Qt::QueuedConnection);
  }
  // Reached with a widening queued too: listeners first see the text as edited, then get a second
  // `textChanged` after the removal.
  lastText_ = proposedText;
  reporting_ = true;
  // Typing 2 characters at 4 gives 6. The value is dropped right after the signal, when `value`
  // goes back to asking the text area.
  changeCaret_ = position + added;
  emit textChanged();
  changeCaret_.reset();
  reporting_ = false;
}

void ComposerTextController::onCursorMoved() {
  if (applying_ || !textArea_) return;
  const int c = cursorPosition();
  const int selectionStart = textArea_->property("selectionStart").toInt();
  const int selectionEnd = textArea_->property("selectionEnd").toInt();
  if (selectionStart == selectionEnd) {
    const ComposerValue current{lastText_, lastCursor_, lastCursor_};
    const ComposerValue proposed{text(), c, c};
    const ComposerValue kept = keepLinksWhole(current, proposed);
    if (kept.selectionBase != c) {
      // Setting the caret brings this method back in with a position that needs no correction;
      // that inner call emits `selectionMoved`, so this one returns without doing so.
      lastCursor_ = kept.selectionBase;
      setCursor(kept.selectionBase);
      return;
    }
  }
  lastCursor_ = c;
  emit selectionMoved();
}

void ComposerTextController::clear() {
  if (!document_) return setValue({});
  QTextCursor cursor(document_);
  cursor.select(QTextCursor::Document);
  cursor.removeSelectedText();
}

void ComposerTextController::insertText(const QString& text) {
  if (!textArea_) return;
  QMetaObject::invokeMethod(textArea_, "remove",
                            Q_ARG(int, textArea_->property("selectionStart").toInt()),
                            Q_ARG(int, textArea_->property("selectionEnd").toInt()));
  // The caret is read again here because the removal may have moved it.
  QMetaObject::invokeMethod(textArea_, "insert", Q_ARG(int, cursorPosition()),
                            Q_ARG(QString, text));
}

#include "moc_composer_text_controller.cpp"  // NOLINT(bugprone-suspicious-include): moc output, compiled here
