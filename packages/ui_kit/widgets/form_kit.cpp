/*
 * Holds the rules behind form fields, badges, chips and a scrolling header as functions that take
 * their input as arguments and return a result. The exception is parseErrorField, which writes a
 * server's messages into the view items it is given. The FormKitQml methods adapt these rules to
 * QML: they unpack variant lists, supply the current language, turn an optional into a number, and
 * check the range of enum numbers before casting them.
 */
#include "ui_kit/widgets/form_kit.h"

#include "common/domain_resources/core/failure.h"
#include "common/graphemes.h"
#include "common/logger.h"
#include "localization/translations.h"
#include "ui_kit/constants/app_regex.h"
#include "ui_kit/util/color_utils.h"
#include "ui_kit/util/enums_mapping.h"
#include "ui_kit/widgets/phone_number/phone_number_view_item.h"

#include <QEasingCurve>
#include <QPointF>
#include <QVariantMap>
#include <algorithm>
#include <cmath>
#include <numbers>

namespace FormKit {

namespace {
// Flutter-style ease-out: the cubic Bézier (0, 0) (0.58, 1) (1, 1).
double easeOut(double t) {
  static const QEasingCurve curve = [] {
    QEasingCurve c(QEasingCurve::BezierSpline);
    c.addCubicBezierSegment(QPointF(0.0, 0.0), QPointF(0.58, 1.0), QPointF(1.0, 1.0));
    return c;
  }();
  return curve.valueForProgress(t);
}
// Elastic out with a period of 0.4.
double elasticOut(double t) {
  constexpr double period = 0.4;
  constexpr double s = period / 4.0;
  if (t <= 0.0) return 0.0;
  // The formula itself would end at 1 + 2^-10, about 1.001, so the exact end is returned to let
  // the animation settle on its final value.
  if (t >= 1.0) return 1.0;
  return std::pow(2.0, -10.0 * t) * std::sin((t - s) * (2.0 * std::numbers::pi) / period) + 1.0;
}
}  // namespace

double bounceScale(double t) {
  t = std::clamp(t, 0.0, 1.0);
  constexpr double split = 0.35;
  if (t <= split) return 1.0 + 0.3 * easeOut(t / split);
  return 1.3 - 0.3 * elasticOut((t - split) / (1.0 - split));
}

// 0 and below give no text, 99 gives "99", and 100 gives "99+".
QString badgeText(int count) {
  if (count < 1) return {};
  return count < 100 ? QString::number(count) : QStringLiteral("99+");
}

bool badgeShouldBounce(const QList<BadgeState>& before, const QList<BadgeState>& after) {
  // A valid key decides alone, so a new count under the same key is no change. Without a key the
  // count stands in, and then a drop from 5 to 3 counts as a change too.
  const auto identity = [](const BadgeState& b) {
    return b.key.isValid() ? b.key : QVariant(b.count);
  };
  bool changed = false;
  // Entries are matched by position, up to the shorter list's end; one whose count is now 0 never
  // causes a bounce.
  for (qsizetype i = 0; i < after.size() && i < before.size(); ++i)
    if (after[i].count > 0 && identity(after[i]) != identity(before[i])) changed = true;
  const auto anyBadge = [](const QList<BadgeState>& list) {
    return std::any_of(list.begin(), list.end(), [](const BadgeState& b) { return b.count > 0; });
  };
  // Catches what the loop cannot compare: an empty list before and one entry with count 2 after
  // still bounces.
  const bool newlyShown = anyBadge(after) && !anyBadge(before);
  return changed || newlyShown;
}

int tabSideInset(int tabCount) { return tabCount <= 4 ? 18 : 12; }

// None means that the header stays as it is. The start is tested before the end, so content too
// short to scroll, where both extents are equal, keeps its header. Between them, a delta of -5
// shows it, 5 hides it, and 2 is too small to change anything.
std::optional<bool> headerVisibleAfterScroll(bool horizontal, double pixels, double minExtent,
                                             double maxExtent, double delta) {
  if (horizontal || pixels <= minExtent) return true;
  if (pixels >= maxExtent) return std::nullopt;
  if (std::abs(delta) < 3.0) return std::nullopt;
  return delta < 0;
}

std::optional<QString> emailError(const QString& text) {
  // Tested first, so an empty field is reported as required and not as a malformed address.
  if (text.isEmpty()) return QStringLiteral("field_required");
  if (!AppRegex::emailValidation().match(text).hasMatch()) return QStringLiteral("invalid_email");
  return std::nullopt;
}

// 2 chips give 2 shown, 0 hidden and the button; 5 give 3 shown, 2 hidden and no button. A
// negative count is treated as 0.
CompactChips compactChips(int chipCount) {
  CompactChips out;
  out.shown = std::clamp(chipCount, 0, 3);
  out.hidden = std::max(0, chipCount - 3);
  out.customButton = chipCount < 3;
  return out;
}

// 5 March 2024 reads 05.03.2024 for "ro" and "ru", 5.3.2024 for "de", and 3/5/2024 otherwise. The
// match is exact, so a code with a region such as "de_DE" takes the last form.
QString dateFieldText(const QDate& date, const QString& language) {
  if (!date.isValid()) return {};
  if (language == QLatin1String("ro") || language == QLatin1String("ru"))
    return date.toString(QStringLiteral("dd.MM.yyyy"));
  if (language == QLatin1String("de")) return date.toString(QStringLiteral("d.M.yyyy"));
  return date.toString(QStringLiteral("M/d/yyyy"));
}

QString filterExplanationKey(int sectionFilterType) {
  switch (static_cast<SectionFilterType>(sectionFilterType)) {
    case SectionFilterType::notifications:
      return QStringLiteral("allowance_notifications");
    case SectionFilterType::contacts:
      return QStringLiteral("allowance_contacts");
    case SectionFilterType::bidirectionalSync:
      return QStringLiteral("bidirectional_sync_description");
    case SectionFilterType::biometricLogin:
      return QStringLiteral("biometric_login");
    case SectionFilterType::jwtLogin:
      return QStringLiteral("common_auth");
    default:
      return {};
  }
}

QColor colorForString(const QString& text) { return ColorUtils().colorForString(text); }

QString initials(const QString& name) { return firstGraphemes(name, 2, LetterCase::upper); }

// Expects an object of field names to message lists: {"email": ["taken"]} puts "taken" on the
// first edit field whose keyId is "email". Fields that the body does not name keep the error they
// had.
void parseErrorField(const ServerFailure& failure, const QList<BaseViewItem*>& items) {
  const Json& body = failure.errorObject;
  const char* kind = body.is_object()   ? "map"
                     : body.is_array()  ? "list"
                     : body.is_string() ? "text"
                     : body.is_null()   ? "null"
                                        : "value";
  // Only the field names are logged: the messages may repeat what the member typed.
  QStringList keys;
  if (body.is_object())
    for (auto it = body.begin(); it != body.end(); ++it) keys << fromStd(it.key());
  consoleLog(QStringLiteral("field errors {%1} in a %2 body")
                 .arg(keys.join(QStringLiteral(", ")), QLatin1String(kind)));
  // Checked after logging, so a body of another kind still leaves a trace in the log.
  if (!body.is_object()) return;
  for (auto it = body.begin(); it != body.end(); ++it) {
    // A value that is not a list is skipped, leaving its field untouched.
    if (!it.value().is_array()) continue;
    const QString key = fromStd(it.key());
    const Json& list = it.value();
    // Only the first message is used. An empty list gives an empty message, and a first entry that
    // is not text is shown as its JSON.
    const QString message = list.empty()               ? QString()
                            : list.front().is_string() ? fromStd(list.front().get<std::string>())
                                                       : fromStd(list.front().dump());
    for (BaseViewItem* item : items) {
      if (auto* field = dynamic_cast<EditTextViewItem*>(item); field && field->keyId == key) {
        field->errorMessageKey = message;
        break;
      }
    }
    // The first phone item is found by its type, not by a keyId, and gets the message even if an
    // edit field above took it as well.
    if (key == QLatin1String("phone")) {
      for (BaseViewItem* item : items) {
        if (auto* phone = dynamic_cast<PhoneNumberViewItem*>(item)) {
          phone->setError(message);
          break;
        }
      }
    }
  }
}

}  // namespace FormKit

QString enumText(EditTextType type) {
  switch (type) {
    case EditTextType::none:
      return QStringLiteral("EditTextType.none");
    case EditTextType::search:
      return QStringLiteral("EditTextType.search");
    case EditTextType::selectable:
      return QStringLiteral("EditTextType.selectable");
    case EditTextType::password:
      return QStringLiteral("EditTextType.password");
  }
  // Reached only by a value outside the enumerators; with no default case, a compiler can warn
  // when a new one is left out.
  return {};
}

bool FormKitQml::badgeShouldBounce(const QVariantList& before, const QVariantList& after) const {
  const auto read = [](const QVariantList& list) {
    QList<FormKit::BadgeState> out;
    for (const QVariant& v : list) {
      const QVariantMap m = v.toMap();
      // A null from QML is still a valid QVariant, so it is replaced by an invalid one; otherwise
      // it would pass for a key and hide changes of the count.
      const QVariant key = m.value(QStringLiteral("key"));
      out.append({m.value(QStringLiteral("count")).toInt(), key.isNull() ? QVariant() : key});
    }
    return out;
  };
  return FormKit::badgeShouldBounce(read(before), read(after));
}

// 1 shows the header, 0 hides it, and -1 leaves it as it is, so callers must not read the result
// as a plain boolean.
int FormKitQml::headerVisibleAfterScroll(bool horizontal, double pixels, double minExtent,
                                         double maxExtent, double delta) const {
  const auto v = FormKit::headerVisibleAfterScroll(horizontal, pixels, minExtent, maxExtent, delta);
  return v ? (*v ? 1 : 0) : -1;
}

QVariantMap FormKitQml::compactChips(int chipCount) const {
  const auto c = FormKit::compactChips(chipCount);
  return {{"shown", c.shown}, {"hidden", c.hidden}, {"customButton", c.customButton}};
}

QString FormKitQml::dateFieldText(const QDate& date) const {
  return FormKit::dateFieldText(date, Translations::instance().language());
}

#include "ui_kit/widgets/support_row_countdown.h"

#include <QQmlEngine>

QString FormKitQml::filterTitle(int sectionFilterType) const {
  // The upper bound is jwtLogin by value: an enumerator added above it gets an empty title until
  // this bound is moved.
  if (sectionFilterType < 0 || sectionFilterType > static_cast<int>(SectionFilterType::jwtLogin))
    return {};
  return title(static_cast<SectionFilterType>(sectionFilterType));
}

QString FormKitQml::settingIcon(int settingType) const {
  // Bounded by recordings in the same way; a setting without an icon also gives an empty name.
  if (settingType < 0 || settingType > static_cast<int>(SettingType::recordings)) return {};
  const auto ref = icon(static_cast<SettingType>(settingType));
  return ref ? ref->name : QString();
}

#include "moc_form_kit.cpp"  // NOLINT(bugprone-suspicious-include): moc output, compiled here
