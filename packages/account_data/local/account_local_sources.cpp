/*
 * Reads and writes the settings and device session rows of the account store and parses the
 * templates asset. The setters for a single member's flag fetch that member's row, or start from a
 * default one, change one field and put the whole row back, so the other fields survive. The
 * settings coroutines contain no co_await: their store work is done by the time the task is
 * returned. Box handles are opened on first use and then kept.
 */
#include "account_data/local/account_local_sources.h"

#include "common/logger.h"

#include <QFile>

using namespace account_store;

namespace {
// "null" in the log sets a missing row or unset flag apart from a stored false.
QString flagText(const std::optional<bool>& v) {
  return v ? (*v ? QStringLiteral("true") : QStringLiteral("false")) : QStringLiteral("null");
}
}  // namespace

objectstore::Box<SettingsBox> SettingsLocaleSource::box() {
  if (!box_) box_ = store_->box<SettingsBox>();
  return *box_;
}

// Loads all rows and returns a copy, so a change to the result reaches the store only through put.
// A member without a row gives nullopt, which the getters answer as false and the setters replace
// with defaultRow.
std::optional<SettingsBox> SettingsLocaleSource::memberRow(const QString& memberId) {
  for (const auto& row : box().getAll())
    if (row.userId == memberId) return row;
  return std::nullopt;
}

// Starting values for a member's first row. With an empty box, setBiometricEnabled(true, "a")
// therefore stores member "a" with language "en", dark mode off, terms accepted and biometrics on.
SettingsBox SettingsLocaleSource::defaultRow(const QString& memberId) {
  SettingsBox row;
  row.userId = memberId;
  row.darkMode = false;
  row.isoCode = QStringLiteral("en");
  row.termsAccepted = true;
  return row;
}

// The first row can speak for all, because setLanguage gives every existing row the same code.
QCoro::Task<QString> SettingsLocaleSource::getLanguage() {
  const auto rows = box().getAll();
  co_return rows.empty() ? QStringLiteral("en") : rows.front().isoCode;
}

// The member id matters only while the box is empty. With rows a/"en" and b/"de",
// setLanguage("fr", "c") turns both to "fr" and adds no row for c.
QCoro::Task<void> SettingsLocaleSource::setLanguage(QString isoCode, QString memberId) {
  auto rows = box().getAll();
  if (rows.empty()) {
    SettingsBox row = defaultRow(memberId);
    row.isoCode = isoCode;
    box().put(row);
    co_return;
  }
  for (auto& row : rows) row.isoCode = isoCode;
  box().putMany(rows);
}

QCoro::Task<bool> SettingsLocaleSource::getAcceptedTerms() {
  const auto rows = box().getAll();
  co_return !rows.empty() && rows.front().termsAccepted;
}

QCoro::Task<void> SettingsLocaleSource::setAcceptedTerms() {
  const auto rows = box().getAll();
  SettingsBox row;
  row.darkMode = false;
  row.termsAccepted = true;
  row.isoCode = rows.empty() ? QStringLiteral("en") : rows.front().isoCode;
  if (!rows.empty()) {
    row.biometricEnabled = rows.front().biometricEnabled;
    row.tutorialPassed = rows.front().tutorialPassed;
    row.passkeyRegistered = rows.front().passkeyRegistered;
  }
  box().put(row);
  co_return;
}

QCoro::Task<bool> SettingsLocaleSource::getBiometricEnabled(QString memberId) {
  const auto row = memberRow(memberId);
  consoleLog(QStringLiteral("get getBiometricEnabled ") + memberId + ' ' +
             flagText(row ? std::optional<bool>(row->biometricEnabled) : std::nullopt));
  co_return row && row->biometricEnabled;
}

QCoro::Task<void> SettingsLocaleSource::setBiometricEnabled(bool enabled, QString memberId) {
  auto row = memberRow(memberId);
  consoleLog(QStringLiteral("setBiometricEnabled ") + flagText(enabled));
  if (!row) row = defaultRow(memberId);
  row->biometricEnabled = enabled;
  box().put(*row);
  // Read again after the put, so that the log shows what the store holds and not what was asked
  // for.
  const auto updated = memberRow(memberId);
  consoleLog(QStringLiteral("updatedSettings ") +
             flagText(updated ? std::optional<bool>(updated->biometricEnabled) : std::nullopt));
  co_return;
}

QCoro::Task<bool> SettingsLocaleSource::getTutorialPassed(std::optional<QString> memberId) {
  if (!memberId) {
    const auto rows = box().getAll();
    co_return !rows.empty() && rows.back().tutorialPassed;
  }
  const auto row = memberRow(*memberId);
  co_return row && row->tutorialPassed;
}

QCoro::Task<bool> SettingsLocaleSource::getPasskeyRegistered(QString memberId) {
  const auto row = memberRow(memberId);
  co_return row && row->passkeyRegistered;
}

QCoro::Task<void> SettingsLocaleSource::setPasskeyRegistered(QString memberId) {
  auto row = memberRow(memberId);
  if (!row) row = defaultRow(memberId);
  row->passkeyRegistered = true;
  box().put(*row);
  co_return;
}

QCoro::Task<bool> SettingsLocaleSource::getPasskeyDismissed(QString memberId) {
  const auto row = memberRow(memberId);
  // The field is itself optional, so a missing row and a row where it was never set both give
  // nullopt, logged as "null" and answered as false.
  const auto flag = row ? row->passkeyDismissed : std::nullopt;
  consoleLog(QStringLiteral("get getPasskeyDismissed ") + memberId + ' ' + flagText(flag));
  co_return flag.value_or(false);
}

QCoro::Task<void> SettingsLocaleSource::setPasskeyDismissed(QString memberId) {
  auto row = memberRow(memberId);
  consoleLog(QStringLiteral("setPasskeyDismissed ") + memberId + QStringLiteral(" to ") +
             flagText(row ? row->passkeyDismissed : std::nullopt));
  if (!row) row = defaultRow(memberId);
  row->passkeyDismissed = true;
  box().put(*row);
  co_return;
}

objectstore::Box<AccountSessionBox> DeviceManagerLocaleSourceImpl::sessionBox() {
  if (!sessionBox_) sessionBox_ = store_->box<AccountSessionBox>();
  return *sessionBox_;
}

// The lambda owns its copy of the box, so the stream does not refer back to this object.
Stream<std::vector<AccountSessionBox>> DeviceManagerLocaleSourceImpl::streamUserSessions() {
  auto box = sessionBox();
  return Stream<std::vector<AccountSessionBox>>::fromSource(
      [box](auto sink) mutable { return box.query().watch(sink); });
}

void DeviceManagerLocaleSourceImpl::syncUserSessions(std::vector<AccountSessionBox> rows) {
  auto box = sessionBox();
  // Clearing and refilling share one transaction, since a failure between two separate steps would
  // leave the cache empty. An empty list simply clears it.
  store_->runInTransaction(objectstore::TxMode::Write, [&] {
    box.removeAll();
    box.putMany(rows);
  });
}

void DeviceManagerLocaleSourceImpl::revokeSession(QString id) {
  auto box = sessionBox();
  // Rows are searched by sessionId but removed by boxId, the store's own key, hence the lookup
  // first. An unknown id changes nothing.
  auto found = box.query(AccountSessionBox_::sessionId().equals(id)).findFirst();
  if (found) box.remove(found->boxId);
}

void DeviceManagerLocaleSourceImpl::revokeAllSessions() { sessionBox().removeAll(); }

// AssetMissingError derives from std::runtime_error, which the parse and shape errors use
// directly, so a caller that tells them apart must catch AssetMissingError first.
QCoro::Task<QList<TemplateApiDto>> TemplatesDataServiceImpl::getDefaultTemplates() {
  QFile file(assetPath_);
  if (!file.open(QIODevice::ReadOnly))
    throw AssetMissingError("asset missing: " + assetPath_.toStdString());
  const auto json = parseJson(file.readAll());
  if (!json) throw std::runtime_error(json.error().toStdString());
  // The order of the tests matters: at() is reached only once the key is known to exist.
  // {"support_templates": []} passes and gives an empty list, {"support_templates": {}} is
  // refused.
  if (!json->is_object() || !json->contains("support_templates") ||
      !json->at("support_templates").is_array())
    throw std::runtime_error("support_templates is not a list");
  QList<TemplateApiDto> out;
  for (const auto& item : json->at("support_templates")) out.append(TemplateApiDto::fromJson(item));
  co_return out;
}
