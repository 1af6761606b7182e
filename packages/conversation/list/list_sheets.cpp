#include "conversation/list/list_sheets.h"

#include "common/detached_task.h"
#include "conversation/settings/chat_preferences.h"
#include "localization/translations.h"

#include <QPointer>

namespace StatusForm {

QString defaultEmoji() { return QString::fromUcs4(U"\U0001F4AC"); }

const QList<Preset>& presets() {
  static const QList<Preset> list{
      {QString::fromUcs4(U"\U0001F4C5"), QStringLiteral("status_in_meeting"),
       StatusClearAfter::oneHour},
      {QString::fromUcs4(U"\U0001F68C"), QStringLiteral("status_commuting"),
       StatusClearAfter::thirtyMinutes},
      {QString::fromUcs4(U"\U0001F912"), QStringLiteral("status_sick"), StatusClearAfter::today},
      {QString::fromUcs4(U"\U0001F334"), QStringLiteral("status_vacation"),
       StatusClearAfter::never},
      {QString::fromUcs4(U"\U0001F3E0"), QStringLiteral("status_remote"), StatusClearAfter::today},
  };
  return list;
}

bool canSave(const QString& emoji, const QString& text) {
  return !text.trimmed().isEmpty() || !emoji.isEmpty();
}

MemberStatusEntity statusToSave(const QString& emoji, const QString& text,
                                StatusClearAfter clearAfter, const QDateTime& now) {
  return MemberStatusEntity{emoji.isEmpty() ? defaultEmoji() : emoji, text.trimmed(),
                            statusExpiresAt(clearAfter, now)};
}

}  // namespace StatusForm

namespace {
constexpr StatusClearAfter kChoices[] = {StatusClearAfter::never,   StatusClearAfter::thirtyMinutes,
                                         StatusClearAfter::oneHour, StatusClearAfter::fourHours,
                                         StatusClearAfter::today,   StatusClearAfter::thisWeek};
}  // namespace

SetStatusForm::SetStatusForm(QObject* parent)
    : SetStatusForm(
          MyStatusSetting::instance().status(),
          [](std::optional<MemberStatusEntity> status) {
            return MyStatusSetting::instance().save(std::move(status));
          },
          parent) {}

SetStatusForm::SetStatusForm(std::optional<MemberStatusEntity> atOpening, Saver saver,
                             QObject* parent)
    : QObject(parent), hadStatus_(atOpening.has_value()), saver_(std::move(saver)) {
  if (atOpening) {
    emoji_ = atOpening->emoji;
    text_ = atOpening->text;
  }
}

void SetStatusForm::setEmoji(const QString& emoji) {
  if (emoji == emoji_) return;
  emoji_ = emoji;
  emit changed();
}

void SetStatusForm::setText(const QString& text) {
  const QString cut = text.left(StatusForm::maxTextLength);
  if (cut == text_) return;
  text_ = cut;
  emit changed();
}

void SetStatusForm::setClearAfter(int index) {
  if (index < 0 || index >= int(std::size(kChoices)) || kChoices[index] == clearAfter_) return;
  clearAfter_ = kChoices[index];
  emit changed();
}

QVariantList SetStatusForm::presetItems() const {
  QVariantList out;
  for (const auto& preset : StatusForm::presets())
    out << QVariantMap{{QStringLiteral("emoji"), preset.emoji},
                       {QStringLiteral("textKey"), preset.textKey},
                       {QStringLiteral("clearAfterKey"), labelKey(preset.clearAfter)}};
  return out;
}

QStringList SetStatusForm::clearAfterKeys() const {
  QStringList keys;
  for (StatusClearAfter choice : kChoices) keys << labelKey(choice);
  return keys;
}

void SetStatusForm::usePreset(int index) {
  const auto& list = StatusForm::presets();
  if (index < 0 || index >= list.size()) return;
  emoji_ = list[index].emoji;
  // The text is the preset's words in the language of the moment, kept as typed text from here.
  text_ = ::tr(list[index].textKey);
  clearAfter_ = list[index].clearAfter;
  emit changed();
}

void SetStatusForm::clearInputs() {
  emoji_.clear();
  text_.clear();
  emit changed();
}

void SetStatusForm::save() { detachLogged(saveNow(), "saving the status"); }
void SetStatusForm::clear() { detachLogged(clearNow(), "clearing the status"); }

QCoro::Task<bool> SetStatusForm::saveNow() {
  if (!canSave() || saving_) co_return false;
  // The expiry is read at the moment of saving, not of choosing.
  QCoro::Task<bool> sending =
      send(StatusForm::statusToSave(emoji_, text_, clearAfter_, QDateTime::currentDateTime()));
  const bool ok = co_await std::move(sending);
  co_return ok;
}

QCoro::Task<bool> SetStatusForm::clearNow() {
  if (saving_) co_return false;
  QCoro::Task<bool> sending = send(std::nullopt);
  const bool ok = co_await std::move(sending);
  co_return ok;
}

QCoro::Task<bool> SetStatusForm::send(std::optional<MemberStatusEntity> status) {
  saving_ = true;
  emit changed();
  QPointer<SetStatusForm> self(this);
  QCoro::Task<bool> saving = saver_(std::move(status));
  const bool ok = co_await std::move(saving);
  // The sheet closed meanwhile: the save has done its work, nothing here to show.
  if (!self) co_return ok;
  saving_ = false;
  emit changed();
  if (ok) emit done();
  co_return ok;
}

namespace FolderOrder {

QVariantList moved(const QVariantList& order, int from, int to) {
  if (from < 0 || from >= order.size()) return order;
  QVariantList out = order;
  const QVariant folder = out.takeAt(from);
  out.insert(std::clamp(to, 0, int(out.size())), folder);
  return out;
}

bool isDirty(const QVariantList& order, const QVariantList& opened) {
  if (order.size() != opened.size()) return true;
  for (int i = 0; i < order.size(); ++i) {
    const QVariantMap a = order[i].toMap();
    const QVariantMap b = opened[i].toMap();
    for (const char* key : {"id", "labelKey", "descriptionKey"})
      if (a.value(QLatin1String(key)).toString() != b.value(QLatin1String(key)).toString())
        return true;
  }
  return false;
}

QStringList ids(const QVariantList& order) {
  QStringList out;
  for (const QVariant& folder : order) out << folder.toMap().value(QStringLiteral("id")).toString();
  return out;
}

}  // namespace FolderOrder

#include "moc_list_sheets.cpp"  // NOLINT(bugprone-suspicious-include): moc output, compiled here
