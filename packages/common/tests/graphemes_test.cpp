#include "common/graphemes.h"

#include <gtest/gtest.h>

#include <QString>

namespace {
QString utf16(std::initializer_list<char16_t> units) {
  QString out;
  for (const char16_t u : units) out += QChar(u);
  return out;
}
}  // namespace

// One character as a reader sees it, whatever number of code units or code points it takes.
TEST(Graphemes, TheFirstIsOneCharacterAsAReaderSeesIt) {
  const QString family = QStringLiteral("👨‍👩‍👧");  // three people bound by two joiners
  const QString thumb = QStringLiteral("👍🏽");             // with a skin tone
  const QString france = QStringLiteral("🇫🇷");                  // two regional letters
  const QString decomposed = QStringLiteral("e\u0301");
  const QString script = QStringLiteral("𝒜");  // one code point, two UTF-16 units
  const QString lone = QString(QChar::ReplacementCharacter);
  struct Case {
    QString text;
    QString first;
    QString upper;
  };
  for (const Case& c : {
           Case{family + QStringLiteral(" team"), family, family},
           Case{france + QStringLiteral("🇩🇪"), france, france},
           Case{thumb + QStringLiteral("ok"), thumb, thumb},
           Case{decomposed + QStringLiteral("tienne"), decomposed, QStringLiteral("E\u0301")},
           Case{script + QStringLiteral("lpha"), script, script},
           Case{QStringLiteral("𐐨ster"), QStringLiteral("𐐨"), QStringLiteral("𐐀")},  // Deseret
           Case{utf16({0xD835}) + QStringLiteral("bc"), lone, lone},  // a high half alone
           Case{utf16({0xDC9C, 'b'}), lone, lone},                    // a low half alone
           Case{utf16({0xD835, 0x0301}) + QStringLiteral("x"), lone + QChar(0x0301),
                lone + QChar(0x0301)},
           Case{QStringLiteral("ßig"), QStringLiteral("ß"), QStringLiteral("SS")},
           Case{QString(), QString(), QString()},
       }) {
    EXPECT_EQ(firstGrapheme(c.text), c.first) << c.text.toStdString();
    EXPECT_EQ(firstGrapheme(c.text, LetterCase::upper), c.upper) << c.text.toStdString();
  }
}

// Initials take the first character of each of the first words; blanks around and between the
// words make no empty initial.
TEST(Graphemes, InitialsTakeTheFirstCharacterOfEachOfTheFirstWords) {
  struct Case {
    QString text;
    qsizetype words;
    LetterCase letterCase;
    QString initials;
  };
  for (const Case& c : {
           Case{QStringLiteral("  mia \t van  der Stone "), 2, LetterCase::upper,
                QStringLiteral("MV")},
           Case{QStringLiteral("mia van der"), 3, LetterCase::asWritten, QStringLiteral("mvd")},
           Case{QStringLiteral("mia van"), 1, LetterCase::upper, QStringLiteral("M")},
           Case{QStringLiteral("mia\u00A0van\u3000der"), 3, LetterCase::upper,
                QStringLiteral("MVD")},
           Case{QStringLiteral("𝒜lpha 👍🏽ok é\u0301"), 2, LetterCase::upper,
                QStringLiteral("𝒜👍🏽")},
           Case{utf16({'a', ' ', 0xDC9C}), 2, LetterCase::upper,
                QStringLiteral("A") + QChar(QChar::ReplacementCharacter)},
           Case{QStringLiteral("   "), 2, LetterCase::upper, QString()},
           Case{QString(), 2, LetterCase::upper, QString()},
       }) {
    EXPECT_EQ(firstGraphemes(c.text, c.words, c.letterCase), c.initials) << c.text.toStdString();
  }
}
