// The theme's two colour sets, its change notifications, and the rule that QML files take every
// colour from it.
#include "ui_kit/theme/theme.h"
#include "ui_kit/constants/resources/app_colors.h"

#include "support/build_paths.h"
#include "support/printers.h"

#include <gtest/gtest.h>
#include <QColor>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QMetaProperty>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTemporaryDir>

namespace {

// Reads theme colours by property name through Qt's meta-object, so tests can go through tables of
// roles or through the declared colour properties. A name that is no property gives an invalid
// colour, not an error. Light roles are compared with the palette, and dark ones with light values
// taken earlier from the same theme. Other tests settle which of setDark, followAppTheme and the
// environment variable wins. The last part scans QML text line by line for literal colours, and is
// tried on a planted file before it runs over the source folders.
QColor role(const Theme& theme, const char* name) { return theme.property(name).value<QColor>(); }

QStringList colourRoles() {
  QStringList names;
  const QMetaObject& meta = Theme::staticMetaObject;
  // Starting at propertyOffset() skips what Theme inherits, such as objectName, and a colour
  // property added later is picked up without a change here.
  for (int i = meta.propertyOffset(); i < meta.propertyCount(); ++i)
    if (meta.property(i).metaType() == QMetaType::fromType<QColor>())
      names << meta.property(i).name();
  return names;
}

TEST(ThemeTest, LightValuesAreThePaletteShadesTheScreensUsed) {
  Theme theme;
  // Chooses the light set outright, so the table does not depend on how a new theme starts.
  theme.setDark(false);
  const struct {
    const char* role;
    QRgb shade;
  } table[] = {
      {"surface", AppColors::white().s1},
      {"textPrimary", AppColors::foreground().s1},
      {"textSecondary", AppColors::foreground().s2},
      {"textTertiary", AppColors::foreground().s3},
      {"iconMuted", AppColors::foreground().s4},
      {"inactive", AppColors::foreground().s5},
      {"accent", AppColors::secondary().s2},
      {"accentStrong", AppColors::secondary().s3},
      {"accentMist", AppColors::secondary().s6},
      {"borderStrong", AppColors::border().s1},
      {"divider", AppColors::border().s2},
      {"backgroundBody", AppColors::border().s3},
      {"borderSoft", AppColors::border().s4},
      {"backgroundAlt", AppColors::surface().s2},
      {"danger", AppColors::danger().s1},
      {"dangerStrong", AppColors::red().s1},
      {"alert", AppColors::red().s2},
      {"successStrong", AppColors::primary().s1},
      {"successTint", AppColors::primary().s3},
      {"neutral", AppColors::grey().s100},
      {"textDisabled", AppColors::grey().s400},
      {"textQuiet", AppColors::grey().s500},
      {"textHint", AppColors::grey().s12},
      {"borderChip", AppColors::grey().s13},
      {"borderRest", AppColors::sep().s1},
      {"warning", AppColors::warning().s3},
      {"warningSoft", AppColors::warning().s2},
      {"textIndigo", AppColors::blue().s1},
      {"textInk", AppColors::black().s1},
  };
  // fromRgba keeps the shade's alpha; building a QColor straight from a QRgb would make it opaque.
  for (const auto& row : table)
    EXPECT_EQ(role(theme, row.role), QColor::fromRgba(row.shade)) << row.role;
}

TEST(ThemeTest, TheDarkSetChangesTheScreensOwnColoursButNotTheFixedDarkViews) {
  Theme theme;
  theme.setDark(false);
  QHash<QString, QColor> light;
  // Taken before the switch, since the same theme object answers with dark values afterwards.
  for (const QString& name : colourRoles()) light[name] = role(theme, name.toLatin1());
  theme.setDark(true);
  for (const char* name :
       {"background", "backgroundAlt", "surface", "surfaceMuted", "textPrimary", "textSecondary",
        "textMuted", "textInk", "accent", "border", "divider", "danger", "scrim", "shadow"})
    EXPECT_NE(role(theme, name), light[name]) << name;
  // Dark surfaces, light text.
  EXPECT_LT(role(theme, "surface").lightnessF(), 0.2);
  // Lightness runs from 0 to 1, so these two bounds demand a strong contrast without fixing exact
  // shades.
  EXPECT_GT(role(theme, "textPrimary").lightnessF(), 0.8);
  EXPECT_EQ(role(theme, "textOnAccent"), light["textOnAccent"]);
  EXPECT_EQ(role(theme, "agentBackground"), light["agentBackground"]);
  EXPECT_EQ(role(theme, "brandPanel"), light["brandPanel"]);
  EXPECT_EQ(role(theme, "transparent").alpha(), 0);
}

TEST(ThemeTest, SwitchingNotifiesEveryColourOnce) {
  Theme theme;
  theme.setDark(false);
  const QMetaMethod changed = QMetaMethod::fromSignal(&Theme::darkChanged);
  const QMetaObject& meta = Theme::staticMetaObject;
  for (int i = meta.propertyOffset(); i < meta.propertyCount(); ++i) {
    const QMetaProperty p = meta.property(i);
    if (p.metaType() == QMetaType::fromType<QColor>()) {
      // QML bindings refresh on a property's notify signal, so a colour tied to another signal
      // would keep its old value on screen after a switch.
      EXPECT_EQ(p.notifySignal(), changed) << p.name();
    }
  }
  QSignalSpy spy(&theme, &Theme::darkChanged);
  theme.setDark(true);
  // Setting the same value again must stay silent, so the count remains 1.
  theme.setDark(true);
  EXPECT_EQ(spy.count(), 1);
  EXPECT_TRUE(theme.property("dark").toBool());
  // Goes through the property system, as a write from QML does, and must notify just like the
  // setter.
  theme.setProperty("dark", false);
  EXPECT_EQ(spy.count(), 2);
  EXPECT_EQ(role(theme, "surface"), QColor(Qt::white));
}

TEST(ThemeTest, FollowsTheAppFlagUntilASetIsChosen) {
  // Comes before the theme is built, because a value inherited from the shell would force a set
  // and the flag would be ignored.
  qunsetenv("TARVO_THEME");
  Theme theme;
  QSignalSpy spy(&theme, &Theme::darkChanged);
  theme.followAppTheme(true);
  EXPECT_TRUE(theme.dark());
  theme.followAppTheme(false);
  EXPECT_FALSE(theme.dark());
  // One signal for each real change: to dark, then back to light.
  EXPECT_EQ(spy.count(), 2);
  theme.setDark(true);
  // After an explicit setDark(true) the app's flag no longer counts, so the theme stays dark.
  theme.followAppTheme(false);
  EXPECT_TRUE(theme.dark());
}

TEST(ThemeTest, TheEnvironmentForcesASet) {
  qputenv("TARVO_THEME", "dark");
  Theme forced;
  // Cleared right after construction so that later tests do not inherit it. The theme still
  // reports dark below, so it keeps what it read when it was built.
  qunsetenv("TARVO_THEME");
  EXPECT_TRUE(forced.dark());
  forced.followAppTheme(false);
  EXPECT_TRUE(forced.dark());
}

// Literal colours in QML text: colour strings ("#rgb", "#rrggbb", "#aarrggbb", named colours
// such as "white" or "transparent") and Qt.rgba/rgb/hsla/hsl/hsva/hsv of literal numbers only.
// Comments are left out. Each offender reads "<file>:<line>: <literal>".
QStringList literalColours(const QString& folder) {
  // Group 1 holds the text of a double-quoted string and group 2 that of a single-quoted one. A
  // backslash is taken together with the character after it, so an escaped quote does not end the
  // string.
  static const QRegularExpression quoted(
      QStringLiteral(R"re("((?:[^"\\]|\\.)*)"|'((?:[^'\\]|\\.)*)')re"));
  // Anchored at both ends with 3, 4, 6 or 8 digits, so a longer text that merely contains a colour
  // does not match.
  static const QRegularExpression hex(
      QStringLiteral("^#([0-9A-Fa-f]{3,4}|[0-9A-Fa-f]{6}|[0-9A-Fa-f]{8})$"));
  // The argument list may hold no parentheses of its own; group 2 is split at commas further down.
  static const QRegularExpression call(
      QStringLiteral(R"(Qt\.(rgba|rgb|hsla|hsl|hsva|hsv)\s*\(([^()]*)\))"));
  // Accepts a number or plain arithmetic on numbers: "0xb4 / 255" and ".5" match, "base.r" does
  // not.
  static const QRegularExpression number(QStringLiteral(
      R"(^\s*(0[xX][0-9A-Fa-f]+|\d*\.?\d+)(\s*[-+*/]\s*(0[xX][0-9A-Fa-f]+|\d*\.?\d+))*\s*$)"));
  QStringList names = QColor::colorNames();
  names << QStringLiteral("transparent");
  // Lookups use lower-case text, so "White" is found as well as "white".
  const QSet<QString> named(names.begin(), names.end());
  QStringList out;
  QDirIterator files(folder, {QStringLiteral("*.qml")}, QDir::Files, QDirIterator::Subdirectories);
  while (files.hasNext()) {
    const QString path = files.next();
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) continue;
    const QStringList lines = QString::fromUtf8(file.readAll()).split('\n');
    for (int n = 0; n < lines.size(); ++n) {
      QString line = lines[n];
      // Drops a // comment: the first "//" outside quotes.
      QChar quote;
      for (int i = 0; i + 1 < line.size(); ++i) {
        if (!quote.isNull()) {
          // Skips the escaped character, so a quote after a backslash leaves the string open.
          if (line[i] == '\\')
            ++i;
          else if (line[i] == quote)
            quote = QChar();
        } else if (line[i] == '"' || line[i] == '\'') {
          quote = line[i];
        } else if (line[i] == '/' && line[i + 1] == '/') {
          line.truncate(i);
          break;
        }
      }
      // A path relative to the folder keeps the report the same wherever the sources lie; line
      // numbers count from 1.
      const QString where =
          QDir(folder).relativeFilePath(path) + ':' + QString::number(n + 1) + ": ";
      for (auto m = quoted.globalMatch(line); m.hasNext();) {
        const auto q = m.next();
        // A group that took no part in the match is null, which tells the two kinds of quotes
        // apart.
        const QString text = q.captured(1).isNull() ? q.captured(2) : q.captured(1);
        // The whole string has to be a colour, so "white label" passes while "white" is reported.
        if (hex.match(text).hasMatch() || named.contains(text.toLower()))
          out << where + q.captured(0);
      }
      for (auto m = call.globalMatch(line); m.hasNext();) {
        const auto c = m.next();
        const QStringList args = c.captured(2).split(',');
        // One argument that is not a literal clears the call: Qt.rgba(base.r, base.g, base.b, 0.5)
        // is allowed.
        if (std::all_of(args.begin(), args.end(),
                        [](const QString& a) { return number.match(a).hasMatch(); }))
          out << where + c.captured(0);
      }
    }
  }
  out.sort();
  return out;
}

TEST(ThemeTest, TheLiteralColourCheckFindsEveryForm) {
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  ASSERT_TRUE(QDir(dir.path()).mkpath("a/qml"));
  QFile planted(dir.filePath("a/qml/Planted.qml"));
  ASSERT_TRUE(planted.open(QIODevice::WriteOnly));
  planted.write(
      "import QtQuick\n"
      "Rectangle {\n"
      "    color: \"#0F766E\"; border.color: '#abc'\n"
      "    property color shade: \"#66000000\"\n"
      "    Text { color: \"white\"; text: \"\\u21bb\" + \"white label\"; linkColor: \"red\" }\n"
      "    Rectangle { color: Qt.rgba(0xb4 / 255, 1, .5, 0.6) }\n"
      "    Rectangle { color: \"transparent\" }\n"
      "    // \"#ffffff\" in a comment, and code using roles is fine:\n"
      "    Rectangle { color: Qt.rgba(base.r, base.g, base.b, 0.5); border.color: Theme.border }\n"
      "    Image { source: \"image://lucide/x?round=1\" }\n"
      "}\n");
  // Writes the buffered text to disk before the scanner opens the file by its path.
  planted.close();
  // The comment, the call built from roles and the image address appear nowhere in this list, so
  // it checks false alarms as well as finds.
  EXPECT_EQ(literalColours(dir.path()),
            (QStringList{"a/qml/Planted.qml:3: \"#0F766E\"", "a/qml/Planted.qml:3: '#abc'",
                         "a/qml/Planted.qml:4: \"#66000000\"", "a/qml/Planted.qml:5: \"red\"",
                         "a/qml/Planted.qml:5: \"white\"",
                         "a/qml/Planted.qml:6: Qt.rgba(0xb4 / 255, 1, .5, 0.6)",
                         "a/qml/Planted.qml:7: \"transparent\""}));
}

TEST(ThemeTest, NoQmlFileWritesALiteralColour) {
  // The packages' screens and the host's own popups.
  for (const char* folder : {TARVO_SOURCE_DIR "/packages", TARVO_SOURCE_DIR "/host"}) {
    const QString root = besideThisProgram(folder);
    // A folder that is not there would yield no offenders, and the test would pass without having
    // read anything.
    ASSERT_TRUE(QDir(root).exists()) << root.toStdString();
    const QStringList offenders = literalColours(root);
    EXPECT_TRUE(offenders.isEmpty()) << "use a Theme role instead:\n"
                                     << offenders.join('\n').toStdString();
  }
}

}  // namespace
