#pragma once
// The rules of the channel's post editor: which formats hold the body's selection (bold, italic,
// underline, strike-through, found by the message markup's own linear scanner, so a long body of
// unmatched markers stays quick), what a format button does to the body, where an emoji goes and
// when a post can be sent. Offsets are UTF-16 code units, as the text field counts them.
#include <QString>
#include <QStringList>
#include <utility>
#include <vector>

namespace PostEditor {
// The markers in the toolbar's order: bold, italic, underline, strike-through.
const QStringList& toolbarMarkers();

struct Selection {
  qsizetype start = 0;
  qsizetype end = 0;
  bool collapsed() const { return start == end; }
  bool operator==(const Selection&) const = default;
};
// The selection of a field whose ends are `base` and `extent` (either order); a field that never
// had a caret (an end below 0) acts at the end of its text.
Selection selectionOf(qsizetype base, qsizetype extent, qsizetype textLength);

// A run's range: from its opening marker's first character to just behind its closing marker.
struct Range {
  qsizetype start = 0;
  qsizetype end = 0;
  bool operator==(const Range&) const = default;
};
// Each active marker with the first range found for it: first the markers that enclose a collapsed
// caret directly (peeled outwards), then the scanned runs whose inner text holds the selection,
// outer before inner.
using ActiveFormats = std::vector<std::pair<QString, Range>>;
ActiveFormats activeFormats(const QString& text, Selection selection);

struct Edit {
  QString text;
  Selection selection;
  bool operator==(const Edit&) const = default;
};
// A format button: wraps the selection in a new pair when the format is not active; removes the
// run's markers when it is and the selection is not collapsed or the run is empty; else steps the
// caret out behind the run.
Edit toggleFormat(const QString& text, Selection selection, const QString& marker);
// The selection replaced by `inserted`, the caret right behind it.
Edit insert(const QString& text, Selection selection, const QString& inserted);
bool canPost(const QString& body, const QString& subject, int pictures, int documents);
}  // namespace PostEditor
