#pragma once
// The mail screens' own look: the colours that carry a meaning in mail, the type, the icons drawn
// from path data through QtSvg, and the page registrations. The type is "Inter Mail": Inter with
// its character variants cv02, cv03, cv04 and cv11 frozen in at build time (fonts/), since Qt 6.4
// cannot switch a font's features on; plain Inter where that copy cannot be loaded.
#include <QtQml/qqmlregistration.h>
#include <QColor>
#include <QObject>

#include "mail/mail_controller.h"

class QJSEngine;
class QQmlEngine;

class MailTheme : public QObject {
  Q_OBJECT
  QML_ELEMENT
  QML_SINGLETON
  Q_PROPERTY(QColor text MEMBER text CONSTANT)
  Q_PROPERTY(QColor muted MEMBER muted CONSTANT)
  Q_PROPERTY(QColor disabled MEMBER disabled CONSTANT)
  Q_PROPERTY(QColor control MEMBER control CONSTANT)
  Q_PROPERTY(QColor border MEMBER border CONSTANT)
  Q_PROPERTY(QColor accent MEMBER accent CONSTANT)
  Q_PROPERTY(QColor accentDark MEMBER accentDark CONSTANT)
  Q_PROPERTY(QColor accentFaint MEMBER accentFaint CONSTANT)
  Q_PROPERTY(QColor accentGlow MEMBER accentGlow CONSTANT)
  Q_PROPERTY(QColor star MEMBER star CONSTANT)
  Q_PROPERTY(QColor danger MEMBER danger CONSTANT)
  Q_PROPERTY(QColor highlight MEMBER highlight CONSTANT)
  Q_PROPERTY(QColor white MEMBER white CONSTANT)
  Q_PROPERTY(QColor selected MEMBER selected CONSTANT)
  Q_PROPERTY(QColor checked MEMBER checked CONSTANT)
  Q_PROPERTY(QColor hover MEMBER hover CONSTANT)
  Q_PROPERTY(QColor dropTint MEMBER dropTint CONSTANT)
  Q_PROPERTY(QColor stripIdle MEMBER stripIdle CONSTANT)
  Q_PROPERTY(QColor cardBorder MEMBER cardBorder CONSTANT)
  Q_PROPERTY(QColor pageGrey MEMBER pageGrey CONSTANT)
  Q_PROPERTY(QColor online MEMBER online CONSTANT)
  Q_PROPERTY(QColor transparent MEMBER transparent CONSTANT)
  Q_PROPERTY(QColor shadowInk MEMBER shadowInk CONSTANT)
  Q_PROPERTY(QString family MEMBER family CONSTANT)
public:
  static MailTheme* create(QQmlEngine*, QJSEngine*);
  static MailTheme& instance();

  // A data address of the icon's SVG: `role` from the mail icon set, in `color`.
  Q_INVOKABLE static QString icon(const QString& role, const QColor& color, bool filled = false);
  // The colour over white at the given opacity (tag chips).
  Q_INVOKABLE static QColor over(const QColor& color, double opacity);

  QColor text = QColor::fromRgba(0xFF0B1420);
  QColor muted = QColor::fromRgba(0xFF5B6675);
  QColor disabled = QColor::fromRgba(0xFF8A95A4);
  QColor control = QColor::fromRgba(0xFF3F4A5A);
  QColor border = QColor::fromRgba(0xFFD7DCE2);
  QColor accent = QColor::fromRgba(0xFF0F766E);
  QColor accentDark = QColor::fromRgba(0xFF0B5F58);
  QColor accentFaint = QColor::fromRgba(0x590F766E);  // the accent at 35 %
  QColor accentGlow = QColor::fromRgba(0x240F766E);   // the accent at 14 %
  QColor star = QColor::fromRgba(0xFFD97706);
  QColor danger = QColor::fromRgba(0xFFB91C1C);
  QColor highlight = QColor::fromRgba(0xFFFFEDD5);
  QColor white = QColor::fromRgba(0xFFFFFFFF);
  QColor selected = QColor::fromRgba(0xFFEAEEF2);
  QColor checked = QColor::fromRgba(0xFFF1F5F9);
  QColor hover = QColor::fromRgba(0xFFF7F9FC);
  QColor dropTint = QColor::fromRgba(0xFFE2EFEE);
  QColor stripIdle = QColor::fromRgba(0xFFF8FAFB);
  QColor cardBorder = QColor::fromRgba(0xFFE8ECF1);
  QColor pageGrey = QColor::fromRgba(0xFFF4F6F8);
  QColor online = QColor::fromRgba(0xFF52C41A);
  QColor transparent = QColor::fromRgba(0x00000000);
  // The ink of a raised card's soft shadow (`MailShadow`): the text colour.
  QColor shadowInk = QColor::fromRgb(0x0B1420);
  QString family;

private:
  MailTheme();
};

// Registers the mail page ("MailMainPage") with the router; `currentUser` names the member the
// mail controller takes its sender name from.
void registerMailPages(MailController::UserLookup currentUser = {});
inline constexpr auto kMailMainPageUrl = "qrc:/Tarvo/Mail/MailMainPage.qml";
