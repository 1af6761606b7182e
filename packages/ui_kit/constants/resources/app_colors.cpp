/*
 * Holds the single instance of each colour group and converts the whole palette into a script
 * object. Each group becomes an array of colour texts under the name of its accessor, and each
 * pair getter becomes a single text.
 */
#include "ui_kit/constants/resources/app_colors.h"

#include <QJSEngine>
#include <QJSValue>

// Defines one accessor whose group is built at the first call and shared afterwards. The const
// object needs no initialiser because each field of the group structs has a default value.
#define TARVO_GROUP(Type, name)   \
  const Type& AppColors::name() { \
    static const Type group;      \
    return group;                 \
  }
TARVO_GROUP(ColorForeground, foreground)
TARVO_GROUP(ColorWhite, white)
TARVO_GROUP(ColorPrimary, primary)
TARVO_GROUP(ColorRed, red)
TARVO_GROUP(ColorBorders, border)
TARVO_GROUP(ColorBrand, secondary)
TARVO_GROUP(ColorSurfaces, surface)
TARVO_GROUP(SemanticInfo, info)
TARVO_GROUP(SemanticDanger, danger)
TARVO_GROUP(SemanticSuccess, success)
TARVO_GROUP(SemanticWarning, warning)
TARVO_GROUP(ColorGrey, grey)
TARVO_GROUP(ColorGreen, green)
TARVO_GROUP(ColorBlue, blue)
TARVO_GROUP(ColorSep, sep)
TARVO_GROUP(ColorBlack, black)
#undef TARVO_GROUP

namespace {

// Keeps the alpha channel: 0xFF0F766E becomes "#ff0f766e".
QString text(QRgb c) { return QColor::fromRgba(c).name(QColor::HexArgb); }

// Every group struct is a plain run of QRgb fields, so it reads as an array of its shades.
template <typename G>
QJSValue shades(QJSEngine* engine, const G& group) {
  // The count comes from the struct's size, so a group may hold nothing but QRgb fields.
  // ColorBrand has 44 bytes, which gives 11 shades.
  constexpr int n = sizeof(G) / sizeof(QRgb);
  const auto* values = reinterpret_cast<const QRgb*>(&group);
  QJSValue list = engine->newArray(n);
  // Positions start at 0, so s1 of ColorBrand is secondary[0] and s2 is secondary[1].
  for (int i = 0; i < n; ++i) list.setProperty(i, text(values[i]));
  return list;
}

}  // namespace

QJSValue AppColors::toScript(QJSEngine* engine) {
  QJSValue o = engine->newObject();
  o.setProperty("foreground", shades(engine, foreground()));
  o.setProperty("white", shades(engine, white()));
  o.setProperty("primary", shades(engine, primary()));
  o.setProperty("red", shades(engine, red()));
  o.setProperty("border", shades(engine, border()));
  o.setProperty("secondary", shades(engine, secondary()));
  o.setProperty("surface", shades(engine, surface()));
  o.setProperty("info", shades(engine, info()));
  o.setProperty("danger", shades(engine, danger()));
  o.setProperty("success", shades(engine, success()));
  o.setProperty("warning", shades(engine, warning()));
  QJSValue g = shades(engine, grey());
  // These names must follow the order of the first nine fields of ColorGrey, because the loop
  // pairs them by position: index 4 is s500 and index 5 is s700. The shades s10 to s15 get no name
  // and are reached as grey[9] to grey[14].
  const char* named[] = {"s100", "s200", "s300", "s400", "s500", "s700", "s800", "s900", "s1"};
  for (int i = 0; i < 9; ++i) g.setProperty(named[i], g.property(i));
  o.setProperty("grey", g);
  o.setProperty("green", shades(engine, green()));
  o.setProperty("blue", shades(engine, blue()));
  o.setProperty("sep", shades(engine, sep()));
  o.setProperty("black", shades(engine, black()));
  o.setProperty("greyS100BlueS2", text(greyS100BlueS2()));
  o.setProperty("greyS200Blue", text(greyS200Blue()));
  o.setProperty("greyS300BlueS3", text(greyS300BlueS3()));
  o.setProperty("greyS400BlueS2", text(greyS400BlueS2()));
  o.setProperty("greyS500Blue", text(greyS500Blue()));
  o.setProperty("greyS700White", text(greyS700White()));
  o.setProperty("greyS800White", text(greyS800White()));
  o.setProperty("greyS900Blue", text(greyS900Blue()));
  o.setProperty("greyS1BlueS4", text(greyS1BlueS4()));
  o.setProperty("sepBlueS2", text(sepBlueS2()));
  o.setProperty("whiteBlueS2", text(whiteBlueS2()));
  return o;
}
