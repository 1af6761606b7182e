/*
 * Checks that an emoji text is drawn into a picture once per text, pixel size and requested
 * density, and that this picture measures and looks like the same text drawn by a plain Text item.
 * The first tests call the picture functions directly; the last one shows a chat and follows the
 * pictures into its rows and reaction chips, where equal ones must share a texture. The drawing
 * counter is read before the work and compared by difference, so the baseline has to be taken
 * before the first picture is asked for.
 */
#include "chat_kit/text/emoji_pictures.h"

#include "chat_view_fixture.h"

#include <QAccessible>
#include <QQuickItem>
#include <QQuickWindow>
#include <QSGTexture>
#include <QSGTextureProvider>
#include <cmath>
#include <map>
#include <set>

namespace {

// Counts the pixels whose alpha is above 128, adding each comparison as 0 or 1. A null image has
// no rows, so it gives 0.
int opaquePixels(const QImage& image) {
  int count = 0;
  const QImage argb = image.convertToFormat(QImage::Format_ARGB32);
  for (int y = 0; y < argb.height(); ++y)
    for (int x = 0; x < argb.width(); ++x) count += qAlpha(argb.pixel(x, y)) > 128;
  return count;
}

using EmojiPictureCache = ChatViewFixture;

TEST_F(EmojiPictureCache, DrawsEachTextSizeAndDensityOnceAndSharesIt) {
  const QString fox = QString::fromUtf8("🦊");
  // The fox and the owl are used in no other test of this file, so none of those can have put them
  // in the cache and lowered the count expected here.
  const int before = EmojiPictures::drawnCount();
  const QImage first = EmojiPictures::picture(fox, 56, {});
  const QImage again = EmojiPictures::picture(fox, 56, {});
  EXPECT_EQ(EmojiPictures::drawnCount(), before + 1);
  // Equal cache keys mean that both QImage values share one set of pixels; two separate drawings
  // with the same content would have different keys.
  EXPECT_EQ(first.cacheKey(), again.cacheKey());
  EXPECT_EQ(first.size(), EmojiPictures::pictureSize(fox, 56));
  // The emoji is drawn in it: a good part of the picture is covered.
  EXPECT_GT(opaquePixels(first), first.width() * first.height() / 4);

  const QSize logical = EmojiPictures::pictureSize(fox, 56);
  struct Other {
    const char* name;
    QImage image;
  };
  // Each entry changes one part of what identifies a picture: the pixel size, the text or the
  // requested size. The order matters, because the density entry is read by its index below.
  const Other others[] = {
      {"another size", EmojiPictures::picture(fox, 46, {})},
      {"another emoji", EmojiPictures::picture(QString::fromUtf8("🦉"), 56, {})},
      {"twice the density", EmojiPictures::picture(fox, 56, logical * 2)},
  };
  for (const Other& o : others) {
    EXPECT_NE(o.image.cacheKey(), first.cacheKey()) << o.name;
    EXPECT_FALSE(o.image.isNull()) << o.name;
  }
  EXPECT_EQ(others[2].image.size(), logical * 2);
  // One drawing for the first fox and three for the entries above. The repeated request and the
  // size queries must add nothing.
  EXPECT_EQ(EmojiPictures::drawnCount(), before + 4);
}

TEST_F(EmojiPictureCache, TakesTheSizeAPlainTextTakes) {
  // Besides a single emoji, the cases cover a space between two, and emoji built from several code
  // points: a skin tone, a flag, a variation selector and a joined family. Measuring code points
  // one by one would make these too wide.
  const struct {
    const char* text;
    int pixelSize;
  } cases[] = {{"👍", 56}, {"🎉 🎉", 46}, {"👍🏽🇷🇴❤️", 38}, {"👨‍👩‍👧", 56}};
  for (const auto& c : cases) {
    const QString text = QString::fromUtf8(c.text);
    view = QmlView::fromText(
        "import QtQuick\nText { textFormat: Text.PlainText; required property string t;"
        " required property int px; text: t; font.pixelSize: px }\n",
        {{"t", text}, {"px", c.pixelSize}}, engine.get());
    ASSERT_TRUE(view->root());
    const QSizeF size = EmojiPictures::textSize(text, c.pixelSize);
    EXPECT_DOUBLE_EQ(size.width(), view->root()->property("implicitWidth").toReal()) << c.text;
    EXPECT_DOUBLE_EQ(size.height(), view->root()->property("implicitHeight").toReal()) << c.text;
    // The text size may be fractional while a picture has whole pixels, so it is rounded up: a
    // width of 67.2 needs 68 pixels, or the right edge would be cut.
    EXPECT_EQ(EmojiPictures::pictureSize(text, c.pixelSize),
              QSize(int(std::ceil(size.width())), int(std::ceil(size.height()))))
        << c.text;
  }
}

// Mean difference per channel (0 to 255) of two pictures of one size.
double meanDifference(const QImage& a, const QImage& b) {
  // Only the size of the first picture bounds the loops, so the second must be at least as large.
  // Alpha is left out of the sum.
  const QImage x = a.convertToFormat(QImage::Format_ARGB32);
  const QImage y = b.convertToFormat(QImage::Format_ARGB32);
  double sum = 0;
  for (int row = 0; row < x.height(); ++row)
    for (int col = 0; col < x.width(); ++col) {
      const QRgb p = x.pixel(col, row);
      const QRgb q = y.pixel(col, row);
      sum += std::abs(qRed(p) - qRed(q)) + std::abs(qGreen(p) - qGreen(q)) +
             std::abs(qBlue(p) - qBlue(q));
    }
  // Three channels per pixel: black against white sums to 765 a pixel and gives 255. For an empty
  // picture this is zero divided by zero, which is not a number.
  return sum / (3.0 * x.width() * x.height());
}

TEST_F(EmojiPictureCache, LooksLikeThePlainTextInBothThemes) {
  const struct {
    const char* text;
    int pixelSize;
  } cases[] = {{"👍", 56}, {"🎉 🎉", 46}, {"😂", 14}};
  for (bool dark : {false, true}) {
    Theme::instance().setDark(dark);
    for (const auto& c : cases) {
      view = QmlView::fromText(
          "import QtQuick\nimport Tarvo.UiKit\nimport Tarvo.ChatKit\n"
          "Rectangle {\n  required property string t\n  required property int px\n"
          "  width: 400; height: 200; color: Theme.background\n"
          "  Text { objectName: 'asText'; x: 10; y: 10; textFormat: Text.PlainText; text: t;"
          " font.pixelSize: px }\n"
          "  EmojiText { objectName: 'asPicture'; x: 10; y: 100; text: t; pixelSize: px }\n}\n",
          {{"t", QString::fromUtf8(c.text)}, {"px", c.pixelSize}}, engine.get());
      ASSERT_TRUE(view->root());
      view->settle();
      const QImage shot = view->window()->grabWindow();
      QQuickItem* text = view->item("asText");
      QQuickItem* picture = view->item("asPicture");
      ASSERT_TRUE(text && picture);
      const QSize size = picture->size().toSize();
      // All three crops use the picture's size, as meanDifference needs. The text and the picture
      // have the same x and lie 90 pixels apart, so both come from one grab with the same theme.
      const QImage asText = shot.copy(QRect(QPoint(10, 10), size));
      const QImage asPicture = shot.copy(QRect(QPoint(10, 100), size));
      // Starts at x 200, to the right of the text, so it holds the bare theme background.
      const QImage blank = shot.copy(QRect(QPoint(200, 10), size));
      // The same glyph where the text has it: the two differ far less than the text differs
      // from the empty background.
      const double apart = meanDifference(asText, asPicture);
      const double fromBlank = meanDifference(asText, blank);
      // Makes sure that the text is visible at all before the ratio is judged. With a distance of
      // 20 from the background, text and picture may differ by less than 4.
      EXPECT_GT(fromBlank, 4.0) << c.text;
      EXPECT_LT(apart, fromBlank / 5) << c.text << (dark ? " dark " : " light ") << apart;
    }
  }
}

class EmojiOnlyRows : public ChatViewFixture {
protected:
  // Fills a new model and shows it in a chat widget. The QML gets a plain pointer, so the model
  // member has to stay alive while the view uses it.
  void show(const QList<ChatRow>& rows) {
    model = std::make_unique<ChatRowModel>();
    model->replaceAll(rows);
    view = QmlView::fromText(
        "import QtQuick\nimport Tarvo.ChatKit\n"
        "Item {\n  id: root\n  required property ChatRowModel rows\n"
        "  ChatWidget {\n    anchors.fill: parent\n    chatController: root.rows\n"
        "    currentUserId: 'me'\n    peopleChat: true\n    isDesktop: true\n    reversed: true\n"
        "    senderNameOf: (row) => row.authorId === 'ana' ? 'Ana Ionescu' : ''\n"
        "  }\n}\n",
        {{"rows", QVariant::fromValue(model.get())}}, engine.get());
    ASSERT_TRUE(view->root());
    view->window()->resize(1280, 820);
    view->root()->setProperty("width", 1280);
    view->root()->setProperty("height", 820);
    view->settle();
  }
  static ChatRow text(const QString& id, const QString& author, int minute, const char* body) {
    return row(ChatRowKind::text, id, author, QDateTime(QDate(2026, 12, 1), QTime(9, minute)),
               QString::fromUtf8(body));
  }
  std::unique_ptr<ChatRowModel> model;
};

TEST_F(EmojiOnlyRows, ShareOnePicturePerEmojiAndSizeAndKeepTheirText) {
  const int before = EmojiPictures::drawnCount();
  const QVariant parrotAndTurtle = reactionsValue({{"🦜", 2, true}, {"🐢", 1, false}});
  const QVariant parrot = reactionsValue({{"🦜", 1, false}});
  show({text("a", "ana", 0, "🦜"),
        text("b", "me", 1, "Fine 🦜 by me").withMetadata({{"reactions", parrotAndTurtle}}),
        text("c", "me", 2, "🦜"), text("d", "ana", 3, "🦜 🦜"), text("e", "ana", 4, "🐢"),
        text("f", "me", 5, "plain").withMetadata({{"reactions", parrot}})});
  QList<QQuickItem*> jumbo = itemsNamed(view->window()->contentItem(), "jumboText");
  // Reversed: the newest row first.
  ASSERT_EQ(jumbo.size(), 4);
  // Puts the oldest row first again, so that the indexes below match the order of the rows passed
  // to show and of the sizes array.
  std::reverse(jumbo.begin(), jumbo.end());
  const QStringList texts{
      jumbo[0]->property("text").toString(), jumbo[1]->property("text").toString(),
      jumbo[2]->property("text").toString(), jumbo[3]->property("text").toString()};
  ASSERT_EQ(texts, (QStringList{"🦜", "🦜", "🦜 🦜", "🐢"}));
  // Five pictures drawn: one parrot at 56, two parrots at 46, one turtle, and the parrot and the
  // turtle of the reactions.
  EXPECT_EQ(EmojiPictures::drawnCount(), before + 5);

  const int sizes[] = {56, 56, 46, 56};
  std::vector<QSGTexture*> textures;
  for (int i = 0; i < 4; ++i) {
    QQuickItem* item = jumbo[i];
    // As large as the same text at the jumbo size would be.
    EXPECT_EQ(item->size(), EmojiPictures::textSize(texts[i], sizes[i])) << i;
    EXPECT_EQ(item->property("status").toInt(), 1) << "loaded";  // Image.Ready
    ASSERT_TRUE(item->isTextureProvider());
    QSGTextureProvider* provider = item->textureProvider();
    ASSERT_TRUE(provider);
    textures.push_back(provider->texture());
    // Read by assistive technology as the text itself.
    QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(item);
    ASSERT_TRUE(accessible);
    EXPECT_EQ(accessible->text(QAccessible::Name), item->property("text").toString());
    EXPECT_EQ(accessible->role(), QAccessible::StaticText);
  }
  // Two null pointers would also compare equal, so the shared texture only proves something once
  // the first one is known to exist.
  ASSERT_TRUE(textures[0]);
  EXPECT_EQ(textures[0], textures[1]) << "two rows of one emoji share the texture";
  EXPECT_NE(textures[0], textures[2]) << "another size";
  EXPECT_NE(textures[0], textures[3]) << "another emoji";

  // Reactions: one picture per emoji, whichever message it is under.
  QList<QQuickItem*> chips = itemsNamed(view->window()->contentItem(), "reactionEmoji");
  ASSERT_EQ(chips.size(), 3);
  // Collects the distinct textures for each emoji. Two chips with one texture leave a single entry
  // in the set, while a second copy of the picture would make it two.
  std::map<QString, std::set<QSGTexture*>> chipTextures;
  for (QQuickItem* chip : chips) {
    EXPECT_EQ(chip->size(), EmojiPictures::textSize(chip->property("text").toString(), 14));
    ASSERT_TRUE(chip->textureProvider());
    chipTextures[chip->property("text").toString()].insert(chip->textureProvider()->texture());
    EXPECT_EQ(QAccessible::queryAccessibleInterface(chip)->text(QAccessible::Name),
              chip->property("text").toString());
  }
  ASSERT_EQ(chipTextures.size(), 2u);
  EXPECT_EQ(chipTextures[QString::fromUtf8("🦜")].size(), 1u) << "two parrots, one texture";
  EXPECT_NE(*chipTextures[QString::fromUtf8("🦜")].begin(),
            *chipTextures[QString::fromUtf8("🐢")].begin());
  // The chip shows the parrot at 14 pixels and the row at 56, so the size must keep them apart.
  EXPECT_NE(*chipTextures[QString::fromUtf8("🦜")].begin(), textures[0]) << "another size";

  // Texts that are not emoji alone stay in their bubble's rich text, drawn by the font.
  const QStringList shown = view->shownTexts();
  EXPECT_TRUE(std::any_of(shown.begin(), shown.end(),
                          [](const QString& t) { return t.contains("Fine 🦜 by me"); }));
  EXPECT_TRUE(std::any_of(shown.begin(), shown.end(),
                          [](const QString& t) { return t.contains("plain"); }));
}

}  // namespace
