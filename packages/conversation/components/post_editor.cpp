/*
 * Works on a text and a selection without keeping any state: the caller passes the body as it
 * stands and gets back ranges, or a new body with its selection. toggleFormat() first asks
 * activeFormats() which runs hold the selection, then wraps, unwraps or only moves the caret.
 * activeFormats() collects in two passes, peeling marker pairs around a bare caret and then
 * descending with scan() through nested runs. Both passes keep the first range found for a marker,
 * so a peeled range wins over a scanned one.
 */
#include "conversation/components/post_editor.h"

#include "chat_kit/text/message_markup.h"

#include <algorithm>

namespace PostEditor {
namespace {

// "__" is tried before "_", so an underline is never taken for two italics.
const QStringList& detectionOrder() {
  static const QStringList order{QStringLiteral("**"), QStringLiteral("__"), QStringLiteral("~~"),
                                 QStringLiteral("_")};
  return order;
}

// Points into `formats`, so the result holds only while that vector lives and does not grow.
const Range* rangeOf(const ActiveFormats& formats, const QString& marker) {
  for (const auto& [m, range] : formats)
    if (m == marker) return &range;
  return nullptr;
}

void scan(const QString& text, qsizetype offset, Selection selection, ActiveFormats& out) {
  for (const FormatSpan& span : MessageMarkup::formatSpans(text)) {
    const qsizetype length = span.marker.size();
    const qsizetype innerStart = offset + span.start + length;
    const qsizetype innerEnd = offset + span.end - length;
    // Both edges of the inner text count: in the run "**ab**" a caret at 2 or 4 is inside, one at
    // 1 or 6 is not.
    if (selection.start < innerStart || selection.end > innerEnd) continue;
    if (!rangeOf(out, span.marker))
      out.emplace_back(span.marker, Range{offset + span.start, offset + span.end});
    scan(text.mid(innerStart - offset, innerEnd - innerStart), innerStart, selection, out);
  }
}

}  // namespace

const QStringList& toolbarMarkers() {
  static const QStringList markers{QStringLiteral("**"), QStringLiteral("_"), QStringLiteral("__"),
                                   QStringLiteral("~~")};
  return markers;
}

Selection selectionOf(qsizetype base, qsizetype extent, qsizetype textLength) {
  if (base < 0 || extent < 0) return {textLength, textLength};
  const qsizetype start = std::clamp<qsizetype>(std::min(base, extent), 0, textLength);
  const qsizetype end = std::clamp<qsizetype>(std::max(base, extent), 0, textLength);
  return {start, end};
}

ActiveFormats activeFormats(const QString& text, Selection selection) {
  ActiveFormats out;
  if (selection.collapsed()) {
    qsizetype s = selection.start;
    qsizetype e = selection.end;
    // Ends after four rounds at most, since a marker already in `out` is passed over. In
    // "**____**" with the caret at 4 it finds "__" as 2 to 6, then "**" as 0 to 8.
    for (;;) {
      const QStringView before = QStringView(text).left(s);
      const QStringView after = QStringView(text).mid(e);
      auto found = std::find_if(
          detectionOrder().cbegin(), detectionOrder().cend(), [&](const QString& marker) {
            return before.endsWith(marker) && after.startsWith(marker) && !rangeOf(out, marker);
          });
      if (found == detectionOrder().cend()) break;
      s -= found->size();
      e += found->size();
      out.emplace_back(*found, Range{s, e});
    }
  }
  scan(text, 0, selection, out);
  return out;
}

Edit toggleFormat(const QString& text, Selection selection, const QString& marker) {
  const qsizetype length = marker.size();
  const ActiveFormats active = activeFormats(text, selection);
  const Range* range = rangeOf(active, marker);
  if (!range) {
    const QString wrapped = text.left(selection.start) + marker +
                            text.mid(selection.start, selection.end - selection.start) + marker +
                            text.mid(selection.end);
    return {wrapped, {selection.start + length, selection.end + length}};
  }
  // Lets a second tap take back a pair just opened: "a****b" with the caret at 3 has the run 1 to
  // 5, and 5 - 1 equals 2 * 2.
  const bool empty = range->end - range->start == 2 * length;
  if (!selection.collapsed() || empty) {
    const QString unwrapped =
        text.left(range->start) +
        text.mid(range->start + length, range->end - range->start - 2 * length) +
        text.mid(range->end);
    const auto held = [&](qsizetype at) {
      return std::clamp<qsizetype>(at - length, range->start, range->end - 2 * length);
    };
    return {unwrapped, {held(selection.start), held(selection.end)}};
  }
  // A run with text keeps its markers; the caret jumps over the closing one, so typing goes on
  // outside this run.
  return {text, {range->end, range->end}};
}

Edit insert(const QString& text, Selection selection, const QString& inserted) {
  const qsizetype caret = selection.start + inserted.size();
  return {text.left(selection.start) + inserted + text.mid(selection.end), {caret, caret}};
}

bool canPost(const QString& body, const QString& subject, int pictures, int documents) {
  return !body.trimmed().isEmpty() || !subject.trimmed().isEmpty() || pictures > 0 || documents > 0;
}

}  // namespace PostEditor
