/*
 * Makes the one theme object that C++ and QML share, finds its font family while it is built,
 * turns icon roles into SVG data addresses and gives the mail page to the router. The first call
 * of instance() loads the fonts, so the GUI application object must exist by then.
 */
#include "mail/mail_theme.h"

#include "desktop/app_router.h"
#include "mail/mail_format.h"
#include "mail/mail_page_model.h"

#include <QDir>
#include <QFontDatabase>
#include <QJSEngine>
#include <QQmlEngine>

namespace {

// Adds the build's frozen copies of Inter to the program's fonts, once; their family, or plain
// Inter when none could be added.
QString loadMailFamily() {
  QString family = QStringLiteral("Inter");
  const QDir fonts(QStringLiteral(":/Tarvo/Mail/fonts"));
  for (const QString& name : fonts.entryList({QStringLiteral("*.otf")}, QDir::Files)) {
    const int id = QFontDatabase::addApplicationFont(fonts.filePath(name));
    // addApplicationFont returns -1 for a file it cannot load; such a file is passed over and the
    // family found so far stays.
    if (id >= 0 && !QFontDatabase::applicationFontFamilies(id).isEmpty())
      family = QFontDatabase::applicationFontFamilies(id).constFirst();
  }
  return family;
}

}  // namespace

MailTheme::MailTheme() : family(loadMailFamily()) {}

MailTheme& MailTheme::instance() {
  static auto* theme = new MailTheme;
  return *theme;
}

MailTheme* MailTheme::create(QQmlEngine*, QJSEngine*) {
  // Without this the QML engine could delete an object that C++ callers still hold by reference.
  QJSEngine::setObjectOwnership(&instance(), QJSEngine::CppOwnership);
  return &instance();
}

QString MailTheme::icon(const QString& role, const QColor& color, bool filled) {
  return QStringLiteral("data:image/svg+xml;base64,") +
         QString::fromLatin1(mailIconSvg(mailIconPaths(role), color, filled).toBase64());
}

QColor MailTheme::over(const QColor& color, double opacity) {
  // Opacity 0.14 turns a channel of 0 into 219 (255 * 0.86 = 219.3, rounded).
  auto mix = [opacity](int c) { return int(std::lround(c * opacity + 255 * (1 - opacity))); };
  return QColor(mix(color.red()), mix(color.green()), mix(color.blue()));
}

void registerMailPages(MailController::UserLookup currentUser) {
  setDefaultMailUser(std::move(currentUser));
  AppRouter::registerPage(QStringLiteral("MailMainPage"), QString::fromLatin1(kMailMainPageUrl));
}

#include "moc_mail_theme.cpp"  // NOLINT(bugprone-suspicious-include): moc output, compiled here
