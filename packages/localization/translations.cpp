/*
 * Looks up interface texts in one in-memory JSON table and fills their placeholders. A language
 * change goes through the loader, which asks this object for the current language through a
 * callback; the new table then replaces the old one and tableChanged tells QML to read its texts
 * again. Until a table is loaded, lookups return the key itself.
 */
#include "localization/translations.h"

#include "localization/localization_loader.h"

#include <QJSEngine>
#include <QLocale>
#include <QSettings>

namespace {

QString fill(QString text, const QStringList& args, const QVariantMap& named) {
  qsizetype from = 0;
  for (const QString& arg : args) {
    const auto at = text.indexOf(QLatin1String("{}"), from);
    if (at < 0) break;
    text.replace(at, 2, arg);
    // Continues past the inserted text, so a "{}" inside an argument is not filled again: "{} of
    // {}" with "{}" and "5" gives "{} of 5".
    from = at + arg.size();
  }
  for (auto n = named.begin(); n != named.end(); ++n)
    text.replace('{' + n.key() + '}', n.value().toString());
  return text;
}

}  // namespace

Translations& Translations::instance() {
  static Translations* t = [] {
    auto* made = new Translations;
    // Captures the pointer because calling instance() here would re-enter the static's
    // initialisation.
    LocalizationLoader::instance().setCurrentLanguageProvider([made] { return made->language(); });
    return made;
  }();
  return *t;
}

void Translations::setTable(Json table) {
  table_ = std::move(table);
  emit tableChanged();
}

bool Translations::changeLanguage(const QString& code) {
  const QString previous = language_;
  // Set before load(), which takes no language and learns it through the provider; a failed load
  // puts the old code back.
  language_ = code.toLower();
  auto table = LocalizationLoader::instance().load();
  if (!table) {
    language_ = previous;
    return false;
  }
  QSettings().setValue(QStringLiteral("locale"), language_);
  setTable(std::move(*table));
  return true;
}

void Translations::initialise() {
  QString code = QSettings().value(QStringLiteral("locale")).toString();
  if (code.isEmpty()) {
    // Keeps the part before the underscore: "ro_RO" becomes "ro".
    const QString system = QLocale::system().name().section('_', 0, 0);
    code = QStringList{"en", "ro", "ru"}.contains(system) ? system : QStringLiteral("en");
  }
  changeLanguage(code);
}

QString Translations::translate(const QString& key, const QStringList& args,
                                const QVariantMap& named) const {
  const auto it = table_.find(key.toStdString());
  if (it == table_.end() || !it->is_string()) return key;
  return fill(fromStd(it->get<std::string>()), args, named);
}

QString Translations::ta(const QString& key, const QVariantList& args) const {
  QStringList texts;
  for (const QVariant& a : args) texts << a.toString();
  return translate(key, texts);
}

QString Translations::plural(const QString& key, qint64 count, const QVariantMap& named) const {
  const auto it = table_.find(key.toStdString());
  if (it == table_.end()) return key;
  // A plain text serves every count.
  if (it->is_string())
    return fill(fromStd(it->get<std::string>()), {QString::number(count)}, named);
  if (!it->is_object()) return key;
  // Negative counts also take "other".
  const char* form = count == 0 ? "zero" : count == 1 ? "one" : count == 2 ? "two" : "other";
  auto f = it->find(form);
  if (f == it->end() || !f->is_string()) f = it->find("other");
  if (f == it->end() || !f->is_string()) return key;
  return fill(fromStd(f->get<std::string>()), {QString::number(count)}, named);
}

Translations* Translations::create(QQmlEngine*, QJSEngine*) {
  Translations* shared = &Translations::instance();
  QJSEngine::setObjectOwnership(shared, QJSEngine::CppOwnership);
  return shared;
}

#include "moc_translations.cpp"  // NOLINT(bugprone-suspicious-include): moc output, compiled here
