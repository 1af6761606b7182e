/*
 * Defines the colour groups as structs of default values and gives access to them through
 * AppColors. C++ code reads a shade by field, while scripts get the same groups as arrays from
 * toScript. The order of the fields is therefore part of the interface: moving or inserting a
 * shade shifts the positions that scripts use.
 */
#pragma once
// The shared palette. Colours are 32-bit ARGB values 0xAARRGGBB; each group lists its shades in a
// fixed order, and screens pick a shade by group and position.
#include <QColor>
#include <QRgb>
#include <array>
#include <span>

// Forward declarations are enough here, since toScript is only declared and its definition
// includes the full types.
class QJSEngine;
class QJSValue;

struct ColorForeground {
  QRgb s1 = 0xFF0B1420, s2 = 0xFF3F4A5A, s3 = 0xFF5B6675, s4 = 0xFF8A95A4, s5 = 0xFFB5BCC5;
};
// Even a single shade stays in a struct, so scripts read it as an array too: white[0].
struct ColorWhite {
  QRgb s1 = 0xFFFFFFFF;
};
struct ColorPrimary {
  QRgb s1 = 0xFF0FB16C, s2 = 0xFFE2F6ED, s3 = 0xFFD1FAE1;
};
struct ColorRed {
  QRgb s1 = 0xFFCF2A2A, s2 = 0xFFFF5C33, s3 = 0xFFFD6F23, s4 = 0xFFFDBA23, s5 = 0xFFFD9D23,
       s6 = 0xFFF98E73, s7 = 0xFFFD8C22, s8 = 0xFFFFD7AE;
};
struct ColorBorders {
  QRgb s1 = 0xFFD7DCE2, s2 = 0xFFE8ECF1, s3 = 0xFFEAEEF2, s4 = 0xFFE3E8EE;
};
// Reached through secondary(), so the script name is "secondary" rather than the type's name.
struct ColorBrand {
  QRgb s1 = 0xFFBED9D7, s2 = 0xFF0F766E, s3 = 0xFF115E59, s4 = 0xFF0D9488, s5 = 0xFFE5F4F1,
       s6 = 0xFFEFF6F4, s7 = 0xFF0A1F1D, s8 = 0xFF0F2B27, s9 = 0xFF054C47, s10 = 0xFF143E38,
       s11 = 0xFFE6F2F0;
};
struct ColorSurfaces {
  QRgb s1 = 0xFFFFFFFF, s2 = 0xFFF4F6F8, s3 = 0xFFF8FAFB, s4 = 0xFFF1F5F9, s5 = 0xFFF4F8F7;
};
struct SemanticInfo {
  QRgb s1 = 0xFF1E40FF;
};
struct SemanticDanger {
  QRgb s1 = 0xFFEF4444, s2 = 0xFFB91C1C;
};
struct SemanticSuccess {
  QRgb s1 = 0xFF22C55E, s2 = 0xFF15803D;
};
struct SemanticWarning {
  QRgb s1 = 0xFFF97316, s2 = 0xFFFFEDD5, s3 = 0xFFC2410C;
};
// No 600 shade; the thirteenth and fourteenth shades hold the same value.
struct ColorGrey {
  // The first nine fields also get script names by position in toScript, so the list of names
  // there must change together with this order. Being ninth, s1 is grey[8] in a script, not
  // grey[0].
  QRgb s100 = 0xFFE2E4E2, s200 = 0xFFDEE5EE, s300 = 0xFFE2E2E4, s400 = 0xFFB2B8B1,
       s500 = 0xFF8D8A95, s700 = 0xFF4F4B5C, s800 = 0xFF3A3D3A, s900 = 0xFF242524, s1 = 0xFFF8F8F8,
       s10 = 0xFFDFE0E4, s11 = 0xFFEBECF0, s12 = 0xFF99A5B3, s13 = 0xFFD5DDE6, s14 = 0xFFD5DDE6,
       s15 = 0xFFF3F4F6;
};
struct ColorGreen {
  QRgb s1 = 0xFF8ACF56;
};
struct ColorBlue {
  QRgb s1 = 0xFF4F4D7B, s2 = 0xFF8D8BB6, s3 = 0xFF23205A, s4 = 0xFFB4B1DE, s5 = 0xFFDBE4EF,
       s6 = 0xFF686690;
};
struct ColorSep {
  QRgb s1 = 0xFFECECED, s2 = 0xFF8E958E, s3 = 0xFFEFEFF0, s4 = 0xFF080808;
};
struct ColorBlack {
  QRgb s1 = 0xFF000000;
};

// Has no state of its own: the accessors return references to constants that live until the
// program ends, so callers may keep them.
class AppColors {
public:
  static const ColorForeground& foreground();
  static const ColorWhite& white();
  static const ColorPrimary& primary();
  static const ColorRed& red();
  static const ColorBorders& border();
  static const ColorBrand& secondary();
  static const ColorSurfaces& surface();
  static const SemanticInfo& info();
  static const SemanticDanger& danger();
  static const SemanticSuccess& success();
  static const SemanticWarning& warning();
  static const ColorGrey& grey();
  static const ColorGreen& green();
  static const ColorBlue& blue();
  static const ColorSep& sep();
  static const ColorBlack& black();

  // Pair getters: each returns the shade named first.
  static QRgb greyS100BlueS2() { return grey().s100; }
  // The part of the name after the first shade does not affect the result; no blue value is read
  // here.
  static QRgb greyS200Blue() { return grey().s200; }
  static QRgb greyS300BlueS3() { return grey().s300; }
  static QRgb greyS400BlueS2() { return grey().s400; }
  static QRgb greyS500Blue() { return grey().s500; }
  static QRgb greyS700White() { return grey().s700; }
  static QRgb greyS800White() { return grey().s800; }
  static QRgb greyS900Blue() { return grey().s900; }
  // Takes the field s1, which is the ninth grey, not the first one, s100.
  static QRgb greyS1BlueS4() { return grey().s1; }
  static QRgb sepBlueS2() { return sep().s1; }
  static QRgb whiteBlueS2() { return white().s1; }

  // The groups as a script object for QML: `AppColors.secondary[1]`, `AppColors.grey.s500`,
  // `AppColors.greyS500Blue` (colour texts "#aarrggbb").
  static QJSValue toScript(QJSEngine* engine);
};
