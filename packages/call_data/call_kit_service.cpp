/*
 * Answers the call operations without a system behind them: showing, connecting and muting a call
 * change nothing, and an incoming call is reported as not shown. The one piece of real work is
 * translating the call labels. Their texts go both to the list in memory and to the settings, and
 * both are filled from the same table in one pass, so keys and order agree.
 */
#include "call_data/call_kit_service.h"

#include "common/json.h"
#include "common/logger.h"
#include "localization/translations.h"

#include <QSettings>

namespace {
// Stored key, translation key; in the order the stored object keeps.
constexpr std::pair<const char*, const char*> kLabelKeys[] = {
    {"in_progress", "call_in_progress"},
    {"calling", "call_calling"},
    {"hang_up", "call_hang_up"},
    {"incoming_channel", "call_channel_incoming"},
    {"missed_channel", "call_channel_missed"},
    {"accept", "call_accept"},
    {"decline", "call_decline"}};
}  // namespace

CallKitService& CallKitService::instance() {
  static CallKitService service;
  return service;
}

bool CallKitService::showIncoming(const QString& callId, const QString& /*conversationId*/,
                                  const QString& /*title*/, bool /*video*/) {
  // A held call counts as already shown, so it is looked up before asking whether ringing is
  // supported.
  if (heldIds_.contains(callId)) return true;
  return isRingingSupported();
}

void CallKitService::showActive(const QString& /*callId*/, const QString& /*conversationId*/,
                                const QString& /*title*/, bool /*video*/) {}

void CallKitService::setConnected(const QString& callId) {
  if (!heldIds_.contains(callId)) return;
}

void CallKitService::setMuted(const QString& callId, bool /*muted*/) {
  if (!heldIds_.contains(callId)) return;
}

void CallKitService::end(const QString& callId) { heldIds_.remove(callId); }

void CallKitService::endRinging(const QString& /*callId*/) {}

QList<std::pair<QString, QString>> CallKitService::labels() const { return labels_; }

void CallKitService::saveLabels() {
  try {
    // Emptied first, so that saving again after a change of language replaces the texts instead of
    // adding seven more. If the write below fails, the list in memory still has the new ones.
    labels_.clear();
    Json stored = Json::object();
    for (const auto& [storedKey, translationKey] : kLabelKeys) {
      const QString text = tr(QString::fromLatin1(translationKey));
      labels_.append({QString::fromLatin1(storedKey), text});
      stored[storedKey] = toStd(text);
    }
    QSettings settings;
    settings.setValue(QStringLiteral("call_kit_labels"), jsonText(stored));
    // Writes at once; without it `status` could be read before the write was tried, and a failure
    // would go unnoticed.
    settings.sync();
    if (settings.status() != QSettings::NoError)
      throw std::runtime_error("the preferences could not be written");
  } catch (const std::exception& e) {
    consoleLog(QStringLiteral("CallKit: saving labels failed ") + QString::fromUtf8(e.what()));
  }
}
