#pragma once
// The desktop home page's live parts: the greeting by the local hour and the member's first name,
// today's date in the current language, and whether the next-up card shows all its rows. The
// rest of the page is the fixed sample content of HomeSample.
#include <QtQml/qqmlregistration.h>
#include <QDateTime>
#include <QFont>
#include <QObject>
#include <QStringList>
#include <QVariantList>
#include <functional>

// The page names this area registers ("DesktopHomePage"); once per process.
void registerDesktopHomePage();

class DesktopHomeController : public QObject {
  Q_OBJECT
  QML_ELEMENT
  Q_PROPERTY(QString greetingKey READ greetingKey NOTIFY headerChanged)
  Q_PROPERTY(QString title READ title NOTIFY headerChanged)
  Q_PROPERTY(QString dateText READ dateText NOTIFY headerChanged)
  Q_PROPERTY(QString summary READ summary NOTIFY headerChanged)
  Q_PROPERTY(bool showAll READ showAll WRITE setShowAll NOTIFY showAllChanged)
  // The next-up rows shown, the number of all of them and of the hidden ones, and the footer:
  // "more", "less" or "" (none).
  Q_PROPERTY(QVariantList nextUp READ nextUp NOTIFY showAllChanged)
  Q_PROPERTY(int nextUpCount READ nextUpCount NOTIFY showAllChanged)
  Q_PROPERTY(int hiddenCount READ hiddenCount NOTIFY showAllChanged)
  Q_PROPERTY(QString footer READ footer NOTIFY showAllChanged)
  Q_PROPERTY(QVariantList chats READ chats CONSTANT)
  Q_PROPERTY(QVariantList meetings READ meetings CONSTANT)
  Q_PROPERTY(QVariantList review READ review CONSTANT)
  Q_PROPERTY(QVariantList goals READ goals CONSTANT)
  Q_PROPERTY(QStringList questionKeys READ questionKeys CONSTANT)
  // "Ctrl+K" here: the ask bar's key hint in this desktop's own words.
  Q_PROPERTY(QString keyHint READ keyHint CONSTANT)

public:
  static constexpr int collapsedRows = 7;

  explicit DesktopHomeController(QObject* parent = nullptr);

  // The greeting key for a local time: morning before 12, afternoon before 18, evening after.
  static QString greetingKeyFor(QTime time);
  // "<greeting>, <first name>." or, without a name, "<greeting>.".
  static QString titleFor(const QString& greeting, const QString& firstName);

  QString greetingKey() const;
  QString title() const;
  QString dateText() const;
  QString summary() const;
  bool showAll() const { return showAll_; }
  void setShowAll(bool showAll);
  // The rows and counts for a list of `count` rows.
  QVariantList nextUp() const;
  int nextUpCount() const;
  int hiddenCount() const;
  QString footer() const;
  QVariantList chats() const;
  QVariantList meetings() const;
  QVariantList review() const;
  QVariantList goals() const;
  const QStringList& questionKeys() const;
  QString keyHint() const { return QStringLiteral("Ctrl+K"); }

  Q_INVOKABLE QString tagIcon(const QString& tag) const;
  // The clock moved on (the page's timer, its first frame): the greeting and the date follow.
  Q_INVOKABLE void refresh() { emit headerChanged(); }

  // Tests set the clock.
  void setClock(std::function<QDateTime()> clock);

signals:
  void headerChanged();
  void showAllChanged();

private:
  std::function<QDateTime()> clock_;
  bool showAll_ = false;
};

// The page's type faces: JetBrains Mono for figures and key hints, a serif (Caladea) for the
// greeting, each with fallbacks the system has.
class HomeFonts : public QObject {
  Q_OBJECT
  QML_ELEMENT
  QML_SINGLETON
public:
  using QObject::QObject;
  Q_INVOKABLE QFont mono(qreal size, int weight = QFont::Normal) const;
  Q_INVOKABLE QFont serif(qreal size, int weight = QFont::Normal) const;
};
