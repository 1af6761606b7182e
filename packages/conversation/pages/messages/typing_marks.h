#pragma once
// Who else is typing in the open conversation: each mark lasts a few seconds unless renewed, and
// a "stopped" signal or leaving the conversation drops it at once. The messages controller owns
// one and shows its names in the composer's typing line.
#include <QDateTime>
#include <QHash>
#include <QObject>
#include <QStringList>
#include <optional>

class QTimer;

class TypingMarks : public QObject {
  Q_OBJECT

public:
  explicit TypingMarks(int markMs, QObject* parent = nullptr);

  // A member started (or went on) typing: their mark lasts `markMs` from now.
  void note(const QString& ssoId, const QString& name);
  void remove(const QString& ssoId);
  void clear();
  // The typing members' names, sorted.
  QStringList names() const;

signals:
  void changed();

private:
  int markMs_;
  QHash<QString, QString> names_;
  QHash<QString, QTimer*> timers_;
};

// Paces the member's own typing signal: at most one every `spacingMs`, and a cleared composer
// lets the next keystroke signal at once.
class TypingSignalPacer {
public:
  explicit TypingSignalPacer(qint64 spacingMs) : spacingMs_(spacingMs) {}
  // Whether a signal goes out for a keystroke at `now` (and counts it as sent when it does).
  bool due(const QDateTime& now);
  void reset() { lastSentAt_.reset(); }

private:
  qint64 spacingMs_;
  std::optional<QDateTime> lastSentAt_;
};
