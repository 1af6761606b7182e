import QtQuick
import Tarvo.ChatKit
// A short text of emoji, as large and as placed as a plain `Text` of it at `pixelSize`, shown from
// a picture drawn once per text, size and pixel density and shared by every item showing it: a
// colour emoji font decodes its bitmaps again at every layout of a text. Read by assistive
// technology as the text itself.
Image {
    id: emoji
    property string text
    property int pixelSize: 14
    readonly property size textSize: ChatKit.emojiTextSize(text, pixelSize)
    // The picture, in whole pixels, overhangs the text's size by less than one instead of being
    // stretched into it.
    width: textSize.width
    height: textSize.height
    sourceSize: ChatKit.emojiPictureSize(text, pixelSize)
    source: text.length > 0 ? ChatKit.emojiPicture(text, pixelSize) : ""
    fillMode: Image.Pad
    horizontalAlignment: Image.AlignLeft
    verticalAlignment: Image.AlignTop
    Accessible.role: Accessible.StaticText
    Accessible.name: text
}
