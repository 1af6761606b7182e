#pragma once
// The rules behind the kit's form controls and bars, kept apart from their drawing so that they
// can be read and tested on their own. QML reaches them through the singleton "FormKit".
#include "common/json.h"

#include <QtQml/qqmlregistration.h>
#include <QColor>
#include <QDate>
#include <QList>
#include <QLocale>
#include <QObject>
#include <QString>
#include <QVariant>
#include <optional>

struct BaseViewItem;
class ServerFailure;

namespace FormKit {

// The pop of a badge or counter whose value changed, at progress t of its run (0..1): 1.0 → 1.3
// over the first 35 % on an ease-out curve, then back to 1.0 on an elastic-out curve.
double bounceScale(double t);

// The text of a count badge: the count below 100, "99+" above; empty (no badge) below 1.
QString badgeText(int count);

// One tab's badge as the bounce schedule compares it: its count and, when given, the identity of
// what it counts.
struct BadgeState {
  int count = 0;
  QVariant key;  // invalid: the count itself is compared
};
// Whether a new set of tabs makes the badge bounce at once: a tab with a badge whose identity (or
// count) differs from the tab at the same place before, or badges showing where none showed.
bool badgeShouldBounce(const QList<BadgeState>& before, const QList<BadgeState>& after);

// Side inset of one bottom-bar tab: 18 for up to four tabs, 12 for more.
int tabSideInset(int tabCount);

// Whether a scroll-away header shows after a scroll step (none: it stays as it is).
std::optional<bool> headerVisibleAfterScroll(bool horizontal, double pixels, double minExtent,
                                             double maxExtent, double delta);

// The check of a required e-mail field: "field_required" when empty, "invalid_email" when it is
// no address; none when the text is an address.
std::optional<QString> emailError(const QString& text);

// The compact chip strip: at most three chips, "+N" for the rest, a custom-choice button for
// fewer than three.
struct CompactChips {
  int shown = 0;
  int hidden = 0;
  bool customButton = false;
};
CompactChips compactChips(int chipCount);

// A date as the date field shows it: the language's numeric year-month-day form (month/day/year
// in English, day.month.year in Romanian and Russian).
QString dateFieldText(const QDate& date, const QString& language);

// The explanation key an option toggle shows under the title of its kind; empty for none.
QString filterExplanationKey(int sectionFilterType);

// The background colour of a name's initials avatar (ColorUtils::colorForString).
QColor colorForString(const QString& text);
// The initials of a name: the first character of each of its first two words, in capitals.
QString initials(const QString& name);

// Spreads a server's per-field error body over a form's field models: each key that names a
// text field's keyId (or "phone", the first phone field) gets the first message of its list (an
// empty list clears it). Other bodies change nothing.
void parseErrorField(const ServerFailure& failure, const QList<BaseViewItem*>& items);

}  // namespace FormKit

// The pop of badges and counters: the scale at the progress (0..1) of the caller's own animation,
// whose duration (450 ms on the conversation pages and the bottom bar) and start the caller owns.
struct BounceOnChangeWidget {
  static double scaleAnimation(double progress) { return FormKit::bounceScale(progress); }
};

// Form controllers take this in to spread a server's field errors over their field models.
class FieldTextValidationMixin {
protected:
  void parseErrorField(const ServerFailure& failure, const QList<BaseViewItem*>& items) const {
    FormKit::parseErrorField(failure, items);
  }
};

// The same rules for QML.
class FormKitQml : public QObject {
  Q_OBJECT
  QML_NAMED_ELEMENT(FormKit)
  QML_SINGLETON

public:
  using QObject::QObject;
  Q_INVOKABLE double bounceScale(double t) const { return FormKit::bounceScale(t); }
  Q_INVOKABLE QString badgeText(int count) const { return FormKit::badgeText(count); }
  // Lists of {count, key} maps.
  Q_INVOKABLE bool badgeShouldBounce(const QVariantList& before, const QVariantList& after) const;
  Q_INVOKABLE int tabSideInset(int tabCount) const { return FormKit::tabSideInset(tabCount); }
  // 1 show, 0 hide, -1 leave as it is.
  Q_INVOKABLE int headerVisibleAfterScroll(bool horizontal, double pixels, double minExtent,
                                           double maxExtent, double delta) const;
  Q_INVOKABLE QString emailError(const QString& text) const {
    return FormKit::emailError(text).value_or(QString());
  }
  Q_INVOKABLE QVariantMap compactChips(int chipCount) const;
  Q_INVOKABLE QString dateFieldText(const QDate& date) const;
  // A section-filter kind's translated title and its explanation key; a settings row's icon name.
  Q_INVOKABLE QString filterTitle(int sectionFilterType) const;
  Q_INVOKABLE QString filterExplanationKey(int sectionFilterType) const {
    return FormKit::filterExplanationKey(sectionFilterType);
  }
  Q_INVOKABLE QString settingIcon(int settingType) const;
  Q_INVOKABLE QColor colorForString(const QString& text) const {
    return FormKit::colorForString(text);
  }
  Q_INVOKABLE QString initials(const QString& name) const { return FormKit::initials(name); }
};
