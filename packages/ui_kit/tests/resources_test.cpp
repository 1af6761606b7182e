// Palette, text styles, the screen-size scaler, the icon catalogue, the country tables and the
// translation files.
#include "localization/translation_keys.h"
#include "ui_kit/constants/resources/app_colors.h"
#include "ui_kit/constants/resources/app_countries.h"
#include "ui_kit/constants/resources/app_icons.h"
#include "ui_kit/constants/resources/app_text_styles.h"
#include "ui_kit/ui_kit_qml.h"
#include "ui_kit/util/screen_scaler.h"
#include "ui_kit/widgets/desktop_menu_layout.h"

#include <gtest/gtest.h>
#include <QFile>
#include <QFontInfo>
#include <QSet>
#include <set>

#include "common/json.h"

TEST(AppColors, PairGettersReturnTheShadeNamedFirst) {
  // Colours are written 0xAARRGGBB, so the leading FF makes each of them opaque.
  EXPECT_EQ(AppColors::greyS500Blue(), 0xFF8D8A95u);
  EXPECT_EQ(AppColors::greyS100BlueS2(), 0xFFE2E4E2u);
  EXPECT_EQ(AppColors::sepBlueS2(), 0xFFECECEDu);
  EXPECT_EQ(AppColors::whiteBlueS2(), 0xFFFFFFFFu);
  EXPECT_EQ(AppColors::grey().s13, AppColors::grey().s14);
  EXPECT_EQ(AppColors::secondary().s9, 0xFF054C47u);
  // Both structs are plain rows of QRgb, so size divided by element size counts the shades. Adding
  // or dropping one changes the count and fails here.
  EXPECT_EQ(sizeof(ColorGrey) / sizeof(QRgb), 15u);
  EXPECT_EQ(sizeof(ColorBrand) / sizeof(QRgb), 11u);
}

TEST(TextStyles, ApplyEightyPercentOfTheNominalSizeOnInter) {
  const TextStyle plain = TextStyles::regular().style();
  // Without an argument the nominal size is 14, and 14 x 0.8 = 11.2.
  EXPECT_DOUBLE_EQ(plain.pixelSize, 11.2);
  EXPECT_EQ(plain.color.rgba(), 0xFF0B1420u);
  EXPECT_EQ(plain.font.family(), "Inter");
  EXPECT_EQ(plain.font.weight(), 400);
  EXPECT_DOUBLE_EQ(TextStyles::bold().style(15).pixelSize, 12);
  EXPECT_DOUBLE_EQ(TextStyles::black().style(20).pixelSize, 16);
  // The names do not match Qt's own weights: bold is 600 here and black is 700, where QFont has
  // 700 and 900.
  EXPECT_EQ(TextStyles::bold().style().font.weight(), 600);
  EXPECT_EQ(TextStyles::black().style().font.weight(), 700);
  // Zero is taken as a size and does not fall back to the default of 14.
  EXPECT_DOUBLE_EQ(TextStyles::medium().style(0).pixelSize, 0);
}

TEST(TextStyles, InterIsLoadedFromTheSystemFonts) {
  ASSERT_TRUE(loadInterFonts());
  // font.family() would merely repeat the name asked for. QFontInfo reports the font that was
  // really matched, so a missing Inter shows up here.
  EXPECT_EQ(QFontInfo(TextStyles::medium().style().font).family(), "Inter");
}

TEST(ScreenScaler, EveryLengthComesOutAtEightyFivePercentAndAnEmptyWindowUsesThePhoneDesign) {
  struct Case {
    QSizeF window;
    QSizeF design;
    qreal scale;
  };
  // The design size is the window divided by the scale: 1280 / 0.85 is about 1505.9. One zero side
  // is enough to count as empty: 500 x 0 takes the 390 x 844 design, and its scale is 500 / 390,
  // about 1.28.
  const Case cases[] = {
      {{1280, 820}, {1280 / 0.85, 820 / 0.85}, 0.85},
      {{900, 640}, {900 / 0.85, 640 / 0.85}, 0.85},
      {{0, 0}, {390, 844}, 0},
      {{500, 0}, {390, 844}, 500 / 390.0},
  };
  auto& scaler = ScreenScaler::instance();
  // The scaler is shared by the whole process, so its size is put back at the end. The checks
  // between are all EXPECT, as a failed ASSERT would return before the restore.
  const QSizeF saved = scaler.windowSize();
  for (const Case& c : cases) {
    scaler.setWindowSize(c.window);
    EXPECT_NEAR(scaler.designSize().width(), c.design.width(), 1e-9) << c.window.width();
    EXPECT_NEAR(scaler.designSize().height(), c.design.height(), 1e-9);
    EXPECT_NEAR(scaler.scaleWidth(), c.scale, 1e-9);
  }
  scaler.setWindowSize({1280, 820});
  EXPECT_NEAR(scaler.w(100), 85, 1e-9);
  EXPECT_NEAR(scaler.h(40), 34, 1e-9);
  EXPECT_NEAR(scaler.sp(20), 17, 1e-9);
  scaler.setWindowSize(saved);
}

TEST(AppIcons, CatalogueHoldsEveryIconWithAReadablePicture) {
  EXPECT_EQ(AppIcons::all().size(), 262);
  QSet<QString> names;
  for (const IconSpec& icon : AppIcons::all()) {
    names.insert(icon.name);
    EXPECT_TRUE(QFile::exists(AppIcons::prefix() + icon.file)) << icon.file.toStdString();
  }
  // The set drops repeats, so the same count as the list means that no name occurs twice.
  EXPECT_EQ(names.size(), 262);
  EXPECT_EQ(AppIcons::find("building4")->file, "building-4.svg");
  EXPECT_EQ(AppIcons::find("flag")->file, "flag.svg");
  // Two catalogue names differ in one letter's case and lead to different files, so the lookup
  // must stay case-sensitive.
  EXPECT_EQ(AppIcons::find("whatsapp")->file, "options/whatsapp.svg");
  EXPECT_EQ(AppIcons::find("whatsApp")->file, "whats_app.svg");
  EXPECT_FALSE(AppIcons::find("nothing"));
}

namespace {
// The colours of the opaque pixels of an image.
QSet<QRgb> opaqueColours(const QImage& image) {
  // Half-transparent edge pixels are left out, since their colour can shift when rounded. What
  // remains tells which colours the picture was painted in.
  QSet<QRgb> colours;
  const QImage plain = image.convertToFormat(QImage::Format_ARGB32);
  for (int y = 0; y < plain.height(); ++y)
    for (int x = 0; x < plain.width(); ++x)
      if (qAlpha(plain.pixel(x, y)) == 255) colours.insert(plain.pixel(x, y));
  return colours;
}
}  // namespace

TEST(AppIcons, TintPaintsEveryPixelAndFixedTintsWin) {
  const QImage own = AppIcons::renderIcon("phoneIcon", {48, 48}, std::nullopt);
  ASSERT_FALSE(own.isNull());
  // Comparing whole sets checks two things: something was painted, and no opaque pixel has another
  // colour.
  EXPECT_EQ(opaqueColours(own), QSet<QRgb>{0xFF0B1420});
  // The tint replaces the picture's own colour everywhere, so no trace of the dark shade above may
  // remain.
  const QImage red = AppIcons::renderIcon("phoneIcon", {48, 48}, 0xFFFF0000);
  EXPECT_EQ(opaqueColours(red), QSet<QRgb>{0xFFFF0000});
  // settingsLanguage always paints in the third foreground shade, whatever the caller asks.
  EXPECT_EQ(opaqueColours(AppIcons::renderIcon("settingsLanguage", {48, 48}, std::nullopt)),
            QSet<QRgb>{0xFF5B6675});
  EXPECT_EQ(opaqueColours(AppIcons::renderIcon("settingsLanguage", {48, 48}, 0xFFFF0000)),
            QSet<QRgb>{0xFF5B6675});
  // With a width only, the height follows the picture; penUnderline is always 32 wide.
  EXPECT_EQ(AppIcons::renderIcon("closeThin", {30, 0}, std::nullopt).size(), QSize(30, 30));
  EXPECT_EQ(AppIcons::renderIcon("penUnderline", {100, 0}, std::nullopt).width(), 32);
}

TEST(AppIcons, FlagsAreFoundByCodeInAnyCase) {
  EXPECT_EQ(AppIcons::flagPath("RO"), AppIcons::flagPath("ro"));
  // The file name takes the code in lower case, whichever way the caller wrote it.
  EXPECT_EQ(AppIcons::flagPath("RO"), ":/res/assets/images/flags/ro.svg");
  for (const char* code : {"ro", "ru", "en"})
    EXPECT_FALSE(AppIcons::renderFlag(code, {80, 80}).isNull()) << code;
  // The square box is filled by cropping the flag, not by squeezing it or leaving bands.
  const QImage ro = AppIcons::renderFlag("RO", {60, 60});
  EXPECT_EQ(QColor(ro.pixel(5, 30)).rgb() | 0xFF000000,
            0xFF002B7Fu);  // cover: the blue band fills the left
}

TEST(Countries, ThreeTablesOfTheSameMemberStates) {
  ASSERT_EQ(countriesEn().size(), 193u);
  ASSERT_EQ(countriesRo().size(), 193u);
  ASSERT_EQ(countriesRu().size(), 193u);
  QSet<QString> codes;
  QSet<int> ids;
  // English serves as the reference. Its codes are shown to be unique below and all three tables
  // have 193 rows, so finding each code in the other two means that they hold the same countries.
  for (const CountryRow& row : countriesEn()) {
    codes.insert(row.alpha2);
    ids.insert(row.id);
    for (auto table : {countriesRo(), countriesRu()}) {
      const CountryRow* other = findCountry(table, row.alpha2);
      // ASSERT, because the lines below dereference the row.
      ASSERT_NE(other, nullptr) << row.alpha2;
      EXPECT_EQ(other->id, row.id);
      EXPECT_STREQ(other->alpha3, row.alpha3);
    }
  }
  EXPECT_EQ(codes.size(), 193);
  EXPECT_EQ(ids.size(), 193);
  for (const char* absent : {"hk", "pr", "tw", "ps", "xk"})
    EXPECT_EQ(findCountry(countriesEn(), absent), nullptr);
  // The lookup ignores case: "RO" here and "ro" below both find the row.
  const CountryRow* ro = findCountry(countriesRo(), "RO");
  ASSERT_NE(ro, nullptr);
  EXPECT_EQ(QString::fromUtf8(ro->name), "România");
  EXPECT_EQ(QString::fromUtf8(findCountry(countriesRu(), "ro")->name), "Румыния");
  EXPECT_EQ(findCountry(countriesEn(), "af")->id, 4);
  EXPECT_EQ(findCountry(countriesEn(), "zm")->id, 894);
  // The English table is stored in the order of its names.
  for (size_t i = 1; i < countriesEn().size(); ++i)
    EXPECT_LT(QString::fromUtf8(countriesEn()[i - 1].name),
              QString::fromUtf8(countriesEn()[i].name));
}

namespace {
// Also fails on a key written twice at the top: the reader keeps the last text silently, so a merge
// that adds a key again would change a text without anyone seeing it.
Json readJson(const QString& path) {
  QFile f(path);
  // Being a function with a result, this can't use ASSERT. After a failed open the parser gets
  // empty text and throws, which ends the test as failed.
  EXPECT_TRUE(f.open(QIODevice::ReadOnly)) << path.toStdString();
  std::set<std::string> keys;
  // The parser calls this for each event while it reads, so a repeated key is seen before the
  // finished object has merged it away.
  return Json::parse(f.readAll().toStdString(),
                     [&](int depth, Json::parse_event_t event, Json& parsed) {
                       // Depth 1 is the outer object. Forms such as "one" and "other" sit a level
                       // deeper and rightly recur under many plural keys.
                       if (event == Json::parse_event_t::key && depth == 1) {
                         EXPECT_TRUE(keys.insert(parsed.get<std::string>()).second)
                             << path.toStdString() << " repeats " << parsed.get<std::string>();
                       }
                       // Returning true keeps the parsed part; false would drop it from the
                       // result.
                       return true;
                     });
}
}  // namespace

TEST(TranslationFiles, EveryKeyInUseHasRealTextsInAllThreeLanguages) {
  const QString folder = ":/packages/localization/res/";
  // Read once more as the measure for the others: the size check below compares every table with
  // it.
  const Json en = readJson(folder + "localization_en.json");
  for (const char* lang : {"en", "ro", "ru"}) {
    const Json table = readJson(folder + "localization_" + lang + ".json");
    for (const QString& key : translationKeys()) {
      const auto it = table.find(key.toStdString());
      // ASSERT, because `it` is dereferenced next and must not be the end.
      ASSERT_NE(it, table.end()) << lang << " lacks " << key.toStdString();
      ASSERT_TRUE(it->is_string()) << key.toStdString();
      EXPECT_FALSE(it->get<std::string>().empty()) << key.toStdString();
    }
    // A plural key holds an object of forms instead of one text. These four forms are required in
    // every language; further ones are allowed.
    for (const QString& key : pluralTranslationKeys()) {
      const auto it = table.find(key.toStdString());
      ASSERT_NE(it, table.end()) << lang << " lacks " << key.toStdString();
      ASSERT_TRUE(it->is_object()) << key.toStdString();
      for (const char* form : {"zero", "one", "two", "other"})
        EXPECT_TRUE(it->contains(form)) << key.toStdString();
    }
    // The loops above find missing keys that the code uses; this finds a key added to or left out
    // of one language alone.
    EXPECT_EQ(table.size(), en.size()) << lang;
  }
  // Romanian and Russian are translations, not copies.
  EXPECT_NE(readJson(folder + "localization_ro.json")["cancel"], en["cancel"]);
  EXPECT_NE(readJson(folder + "localization_ru.json")["cancel"], en["cancel"]);
}

TEST(DesktopMenuLayout, ActionMenuStaysInsideTheAreaAndFlipsAboveNearTheBottom) {
  struct Case {
    const char* what;
    QRectF anchor;
    bool alignEnd;
    QPointF expected;
  };
  // The gap to the anchor is 6 and the margin to the area's edge is 8. Below: 100 + 20 + 6 = 126.
  // Right-aligned: 300 + 40 - 220 = 120. Above: 600 - 6 - 200 = 394. Shifted left: 1000 - 220 - 8
  // = 772. In the last case below would end at 806 and above would start at -56, so the card is
  // held at 8.
  const QSizeF card(220, 200), area(1000, 700);
  const Case cases[] = {
      {"below, left-aligned", {100, 100, 40, 20}, false, {100, 126}},
      {"below, right-aligned", {300, 100, 40, 20}, true, {120, 126}},
      {"near the bottom opens above", {100, 600, 40, 20}, false, {100, 394}},
      {"near the right edge is shifted left", {950, 100, 40, 20}, false, {772, 126}},
      {"right-aligned near the left edge keeps 8", {10, 100, 40, 20}, true, {8, 126}},
      {"no room above or below keeps 8 at the top", {100, 150, 40, 450}, false, {100, 8}},
  };
  for (const Case& c : cases)
    EXPECT_EQ(DesktopMenuLayout::actionMenuPosition(c.anchor, card, area, c.alignEnd), c.expected)
        << c.what;
  // The width follows the argument but is held between 200 and 280.
  EXPECT_EQ(DesktopMenuLayout::actionMenuWidth(120), 200);
  EXPECT_EQ(DesktopMenuLayout::actionMenuWidth(250), 250);
  EXPECT_EQ(DesktopMenuLayout::actionMenuWidth(400), 280);
}

TEST(DesktopMenuLayout, SubMenuOpensLeftWhenTheRightSideHasNoRoom) {
  // 100 + 240 + 10 = 350 across, and 6 above the row's top: 50 - 6 = 44.
  EXPECT_EQ(DesktopMenuLayout::subMenuPosition({100, 50, 240, 40}, 1000), QPointF(350, 44));
  // 740 + 250 = 990 fits in 990 exactly; one more pixel does not.
  EXPECT_EQ(DesktopMenuLayout::subMenuPosition({500, 50, 240, 40}, 990), QPointF(750, 44));
  // On the left the card ends 10 before the row: 500 - 10 - 240 = 250.
  EXPECT_EQ(DesktopMenuLayout::subMenuPosition({500, 50, 240, 40}, 989), QPointF(250, 44));
}

#include "ui_kit/view/view_items/edit_text_view_item.h"

TEST(EditTextViewItem, DefaultsAndChanges) {
  EditTextViewItem item;
  EXPECT_TRUE(item.enabled);
  EXPECT_TRUE(item.isRequired);
  EXPECT_FALSE(item.multiLine);
  EXPECT_EQ(item.type, EditTextType::none);
  EXPECT_EQ(item.textInputAction, TextInputAction::next);
  // The argument is the screen scale; the height of 46 and the radius of 16 are design lengths
  // multiplied by it.
  EXPECT_DOUBLE_EQ(item.effectiveHeight(0.85), 46 * 0.85);
  EXPECT_DOUBLE_EQ(item.effectiveRadius(0.85), 16 * 0.85);
  item.labelKey = "email";
  // With no hint of its own the field shows its label as the hint; once hintKey is set, that one
  // wins.
  EXPECT_EQ(item.effectiveHintKey(), "email");
  item.hintKey = "search_hint";
  EXPECT_EQ(item.effectiveHintKey(), "search_hint");
  item.errorMessageKey = "invalid_email";
  // Typing stores the text and also drops the error, so an old message does not stay beside a new
  // entry.
  item.applyChange("a@b.co");
  EXPECT_EQ(item.text, "a@b.co");
  EXPECT_TRUE(item.errorMessageKey.isEmpty());
  EXPECT_FALSE(item.checksEmailOnFocusLoss());
  // The check on losing focus hangs on the keyboard kind: `type` is still none here.
  item.keyboardType = KeyboardKind::email;
  EXPECT_TRUE(item.checksEmailOnFocusLoss());
  item.multiLine = true;
  // A multi-line field has its own height, 96 at scale 1 in place of 46.
  EXPECT_DOUBLE_EQ(item.effectiveHeight(1), 96);
}
