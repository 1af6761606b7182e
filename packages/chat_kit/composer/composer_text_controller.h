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
#include <optional>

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

  // The text with the caret and selection. While a change is being reported, the caret is where
  // that change left it (the text area may not have moved its own yet).
  ComposerValue value() const;
  // Replaces the text as one edit and puts the selection where the value says. Asked while the
  // document is still reporting a change, it is applied right after that report.
  void setValue(const ComposerValue& value);

  Q_INVOKABLE void clear();
  // `setValue` for QML: the whole text, and the selection from `start` to `end`.
  Q_INVOKABLE void replace(const QString& text, int start, int end) {
    setValue({text, start, end});
  }
  // Replaces the selection (or inserts at the caret) with `text`, caret after it.
  Q_INVOKABLE void insertText(const QString& text);

signals:
  void textAreaChanged();
  void textChanged();
  // The caret or selection moved without a change of the text.
  void selectionMoved();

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
  void applyValue(const ComposerValue& value);

  QString lastText_;
  int lastCursor_ = 0;
  bool applying_ = false;
  bool reporting_ = false;          // inside the document's change report
  std::optional<int> changeCaret_;  // where the change being reported left the caret
  ComposerValue detached_;          // the value while no text area is attached
};
