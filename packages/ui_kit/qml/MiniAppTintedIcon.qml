import QtQuick
import Tarvo.UiKit
// A square of the tint's background holding the text (when given) or the icon at half its size.
Rectangle {
    id: root
    property var tint: ({ background: Theme.surfaceChip, foreground: Theme.textTag })
    property string icon
    property string text
    property real size: 40
    property real cornerRadius: 12
    width: ScreenUtil.r(size); height: width; radius: ScreenUtil.r(cornerRadius)
    color: tint.background
    Text { textFormat: Text.PlainText; objectName: "tintedIconText"; visible: root.text.length > 0; anchors.centerIn: parent; text: root.text; font: TextStyles.black(Theme.fontSmall); color: root.tint.foreground }
    AppIcon { objectName: "tintedIconIcon"; visible: root.text.length === 0; anchors.centerIn: parent; width: root.width / 2; height: width; name: root.icon; color: root.tint.foreground }
}
