import QtQuick
import Tarvo.UiKit

// A status pill: a dot and the label in the tone's text colour on the tone's background. The
// tone's position picks the colours: red, orange, blue, green, then grey.
Rectangle {
    id: pill
    property string text
    property int tone: 4
    readonly property var backgrounds: [Theme.toneRedSoft, Theme.warningSoft, Theme.toneBlueSoft, Theme.successSoft]
    readonly property var inks: [Theme.toneRed, Theme.warning, Theme.toneBlue, Theme.success]
    readonly property color ink: tone >= 0 && tone < inks.length ? inks[tone] : Theme.textTertiary
    color: tone >= 0 && tone < backgrounds.length ? backgrounds[tone] : Theme.surfaceChip
    height: 20
    width: row.width + 16
    radius: height / 2
    Row {
        id: row
        anchors.centerIn: parent
        spacing: 6
        Rectangle { anchors.verticalCenter: parent.verticalCenter; width: 6; height: 6; radius: 3; color: pill.ink }
        Text { textFormat: Text.PlainText; anchors.verticalCenter: parent.verticalCenter; text: pill.text; font: TextStyles.medium(Theme.fontCaption); color: pill.ink }
    }
}
