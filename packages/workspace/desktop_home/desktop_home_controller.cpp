/*
 * Computes the home page's header on demand from a replaceable clock, the current user and the
 * translation table, and wraps the sample rows as variants for QML. Header values are not cached,
 * so they change on screen only when headerChanged makes the bindings read again. The next-up
 * getters all derive from one flag, showAll_, and share one signal.
 */
#include "workspace/desktop_home/desktop_home_controller.h"

#include "account/current_user_controller.h"
#include "desktop/app_router.h"
#include "localization/translations.h"
#include "ui_kit/constants/resources/app_text_styles.h"
#include "workspace/desktop_home/desktop_home_sample.h"

#include <QLocale>

void registerDesktopHomePage() {
  // A function-local static runs its initialiser once, even with concurrent callers, so repeated
  // calls register nothing more.
  static const bool once = [] {
    AppRouter::registerPage(
        QStringLiteral("DesktopHomePage"),
        QStringLiteral("qrc:/Tarvo/Workspace/desktop_home/DesktopHomePage.qml"));
    return true;
  }();
  (void)once;
}

namespace {
// A negative count takes every row, and a count beyond the list stops at its end: 7 of 9 rows
// gives the first seven, 7 of 3 gives three.
template <class T>
QVariantList homeVariants(const QList<T>& rows, qsizetype count = -1) {
  QVariantList out;
  for (qsizetype i = 0; i < rows.size() && (count < 0 || i < count); ++i)
    out << rows[i].toVariant();
  return out;
}
}  // namespace

DesktopHomeController::DesktopHomeController(QObject* parent)
    : QObject(parent), clock_([] { return QDateTime::currentDateTime(); }) {
  // The title holds the first name, so a change of user has to refresh the header; a new
  // translation table affects both greeting and date.
  connect(&currentUserController(), &CurrentUserController::currentUserChanged, this,
          &DesktopHomeController::headerChanged);
  connect(&Translations::instance(), &Translations::tableChanged, this,
          &DesktopHomeController::headerChanged);
}

// The limits belong to the later part of the day: 11:59 is morning, 12:00 afternoon, 18:00
// evening. Hours after midnight count as morning again.
QString DesktopHomeController::greetingKeyFor(QTime time) {
  if (time.hour() < 12) return QStringLiteral("home_good_morning");
  if (time.hour() < 18) return QStringLiteral("home_good_afternoon");
  return QStringLiteral("home_good_evening");
}

// Trimming makes a name of spaces count as no name, which avoids a dangling comma: "Hello" with "
// Ana " gives "Hello, Ana."
QString DesktopHomeController::titleFor(const QString& greeting, const QString& firstName) {
  const QString name = firstName.trimmed();
  return name.isEmpty() ? greeting + u'.' : greeting + QStringLiteral(", ") + name + u'.';
}

QString DesktopHomeController::greetingKey() const { return greetingKeyFor(clock_().time()); }

QString DesktopHomeController::title() const {
  return titleFor(::tr(greetingKey()), currentUserController().firstName());
}

QString DesktopHomeController::dateText() const {
  // Day and month names follow the language chosen in the application, not the system's.
  const QLocale locale(Translations::instance().language());
  return locale.toString(clock_().date(), QStringLiteral("dddd, d MMMM")).toUpper();
}

QString DesktopHomeController::summary() const { return HomeSample::summary(); }

void DesktopHomeController::setShowAll(bool showAll) {
  if (showAll == showAll_) return;
  showAll_ = showAll;
  emit showAllChanged();
}

QVariantList DesktopHomeController::nextUp() const {
  return homeVariants(HomeSample::nextUp(), showAll_ ? -1 : collapsedRows);
}

int DesktopHomeController::nextUpCount() const { return int(HomeSample::nextUp().size()); }

int DesktopHomeController::hiddenCount() const {
  // With nine rows and seven shown this gives 2; the lower bound of 0 keeps a shorter list from
  // yielding a negative count.
  return showAll_ ? 0 : std::max(0, nextUpCount() - collapsedRows);
}

// Nine rows give "more" while collapsed and "less" while expanded. With seven or fewer neither
// applies, whatever showAll_ says, since there is nothing to toggle.
QString DesktopHomeController::footer() const {
  if (hiddenCount() > 0) return QStringLiteral("more");
  if (showAll_ && nextUpCount() > collapsedRows) return QStringLiteral("less");
  return {};
}

QVariantList DesktopHomeController::chats() const { return homeVariants(HomeSample::chats()); }
QVariantList DesktopHomeController::meetings() const {
  return homeVariants(HomeSample::meetings());
}
QVariantList DesktopHomeController::review() const { return homeVariants(HomeSample::review()); }
QVariantList DesktopHomeController::goals() const { return homeVariants(HomeSample::goals()); }
const QStringList& DesktopHomeController::questionKeys() const {
  return HomeSample::questionKeys();
}

QString DesktopHomeController::tagIcon(const QString& tag) const { return homeTagIcon(tag); }

// The function must be callable, as every header getter that needs the time invokes it; the signal
// makes bindings read the new time at once.
void DesktopHomeController::setClock(std::function<QDateTime()> clock) {
  clock_ = std::move(clock);
  emit headerChanged();
}

QFont HomeFonts::mono(qreal size, int weight) const {
  QFont font;
  font.setFamilies({QStringLiteral("JetBrains Mono"), QStringLiteral("DejaVu Sans Mono"),
                    QStringLiteral("monospace")});
  font.setStyleHint(QFont::Monospace);
  // Converts a size in pixels at 96 per inch to points at 72 per inch: 16 with a size factor of 1
  // becomes 12 points.
  font.setPointSizeF(size * TextStyles::sizeFactor * 72.0 / 96.0);
  font.setWeight(QFont::Weight(weight));
  return font;
}

QFont HomeFonts::serif(qreal size, int weight) const {
  QFont font;
  // Families are tried in order, with the generic name and the style hint as the last resort.
  font.setFamilies({QStringLiteral("Caladea"), QStringLiteral("IBM Plex Serif"),
                    QStringLiteral("DejaVu Serif"), QStringLiteral("serif")});
  font.setStyleHint(QFont::Serif);
  font.setPointSizeF(size * TextStyles::sizeFactor * 72.0 / 96.0);
  font.setWeight(QFont::Weight(weight));
  return font;
}

#include "moc_desktop_home_controller.cpp"  // NOLINT(bugprone-suspicious-include): moc output, compiled here
