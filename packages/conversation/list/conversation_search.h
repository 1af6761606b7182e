#pragma once
// The conversation list's search: whether its field is open, the text typed, and whether results
// are awaited. A search runs for the trimmed text once typing pauses; blanks end it at once; an
// answer for a text that has changed since is dropped. The conversations controller owns one,
// waits out the pause and runs the request; this only decides.
#include <QString>

class ConversationSearch {
public:
  bool isOpen() const { return open_; }
  const QString& query() const { return query_; }
  bool isSearching() const { return searching_; }
  // The text a search is run for.
  QString asked() const { return query_.trimmed(); }

  void open() { open_ = true; }
  // Closed: no text, nothing awaited.
  void close();
  // The member typed `text`: true when a search is to run once typing pauses, false when the
  // results are to be cleared (nothing but blanks).
  bool type(const QString& text);
  // Whether an answer for `asked` is still wanted: the text has not changed since it was asked.
  bool wants(const QString& asked) const { return asked == this->asked(); }
  // The awaited results came, or the search they were awaited from was dropped.
  void settled() { searching_ = false; }

private:
  bool open_ = false;
  QString query_;
  bool searching_ = false;
};
