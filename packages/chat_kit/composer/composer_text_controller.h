#pragma once
// The composer's text handling for a TextArea: labelled links "[label](address)" show as their
// label alone, in the link style, and behave as one piece. A deletion that breaks a link's syntax
// removes the whole link; the caret never stops in a link's hidden part; the stored text keeps the
// full markup, so what is sent is the markup itself. While an input method composes, the text is
// shown plainly.
//
//   TextArea { id: field }
//   ComposerTextController { id: composer; textArea: field }
#include <QtQml/qqmlregistration.h>
#include <QObject>
#include <QPointer>
#include <QQuickItem>
#include <QString>

class QTextDocument;
class ComposerLinkHighlighter;

// An editing value: the text and the selection (base and extent; -1 for none).
struct ComposerValue {
  QString text;
  int selectionBase = -1;
  int selectionExtent = -1;
  bool operator==(const ComposerValue&) const = default;
};

class ComposerTextController : public QObject {
  Q_OBJECT
  QML_ELEMENT
  Q_PROPERTY(QQuickItem* textArea READ textArea WRITE setTextArea NOTIFY textAreaChanged)
  Q_PROPERTY(QString text READ text NOTIFY textChanged)

public:
  explicit ComposerTextController(QObject* parent = nullptr);
  ~ComposerTextController() override;

  // The value to keep when `proposed` follows `current`: a deletion that cuts a link is widened to
  // the whole link (caret at the removal's start); a collapsed caret inside a link's hidden part
  // moves after the link when it moved right (or was put there), to the end of the label when it
  // moved left. Anything else is kept as proposed.
  static ComposerValue keepLinksWhole(const ComposerValue& current, const ComposerValue& proposed);

  QQuickItem* textArea() const { return textArea_; }
  void setTextArea(QQuickItem* item);
  QString text() const;

  Q_INVOKABLE void clear();
  // Replaces the selection (or inserts at the caret) with `text`, caret after it.
  Q_INVOKABLE void insertText(const QString& text);

signals:
  void textAreaChanged();
  void textChanged();

private slots:
  void onCursorMovedSlot() { onCursorMoved(); }

private:
  void onContentsChange(int position, int removed, int added);
  void onCursorMoved();
  int cursorPosition() const;
  void setCursor(int position);

  QPointer<QQuickItem> textArea_;
  QPointer<QTextDocument> document_;
  ComposerLinkHighlighter* highlighter_ = nullptr;
  QString lastText_;
  int lastCursor_ = 0;
  bool applying_ = false;
};
