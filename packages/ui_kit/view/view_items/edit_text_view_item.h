#pragma once
// The description of one text field that a controller keeps and a screen draws. The field writes
// every change back into it (text set, error cleared) before it reports the change.
#include <QString>
#include <optional>

// The common base (a marker) of the kit's and the features' view items.
struct BaseViewItem {
  virtual ~BaseViewItem() = default;
};

enum class EditTextType { none, search, selectable, password };
// "EditTextType." followed by the value's name.
QString enumText(EditTextType type);
enum class KeyboardKind { text, email, phone, number, multiline };
enum class TextInputAction { next, done, search, newline };

struct EditTextViewItem : BaseViewItem {
  QString labelKey;
  QString keyId;
  QString hintKey;
  QString hintSubText;
  QString text;
  QString rightIcon;  // an icon name of the catalogue
  std::optional<KeyboardKind> keyboardType;
  TextInputAction textInputAction = TextInputAction::next;
  QString errorMessageKey;
  std::optional<double> height;  // default 46, scaled
  bool multiLine = false;
  std::optional<double> multiLineHeight;  // default 96, scaled
  bool enabled = true;
  bool isRequired = true;
  bool debounce = false;
  std::optional<double> borderRadius;  // default 16, scaled
  EditTextType type = EditTextType::none;

  // The hint shown in the empty field: the hint key, else the label key (both translated when
  // drawn).
  QString effectiveHintKey() const { return hintKey.isEmpty() ? labelKey : hintKey; }
  double effectiveHeight(double scale) const {
    return multiLine ? multiLineHeight.value_or(96 * scale) : height.value_or(46 * scale);
  }
  double effectiveRadius(double scale) const { return borderRadius.value_or(16 * scale); }
  // What the field does with each change before reporting it.
  void applyChange(const QString& newText) {
    text = newText;
    errorMessageKey.clear();
  }
  // A required e-mail field is checked when it loses focus.
  bool checksEmailOnFocusLoss() const { return isRequired && keyboardType == KeyboardKind::email; }
};
