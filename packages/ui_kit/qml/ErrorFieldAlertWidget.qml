import QtQuick
import Tarvo.UiKit
// The error line under a form control: a warning sign and the (already translated) text. It
// slides open and shut over 500 ms; without a text it takes no room at all.
Item {
    id: alert
    objectName: "errorFieldAlert"
    property string text
    readonly property bool shown: text.length > 0
    // The last message stays drawn while the line slides shut.
    property string lastText
    onTextChanged: if (text.length > 0) lastText = text
    Component.onCompleted: lastText = text
    width: parent ? parent.width : 300
    height: shown ? row.implicitHeight + 2 * ScreenUtil.h(4) : 0
    clip: true
    // While it slides open or shut.
    readonly property bool sliding: slide.running
    Behavior on height { NumberAnimation { id: slide; duration: 500; easing.type: Easing.InOutQuad } }

    Row {
        id: row
        y: ScreenUtil.h(4)
        width: parent.width
        spacing: 6
        AppIcon { id: sign; name: "warning"; width: 14; height: 14; anchors.verticalCenter: parent.verticalCenter }
        Text {
            textFormat: Text.PlainText
            objectName: "errorFieldText"
            Accessible.role: Accessible.AlertMessage
            Accessible.name: alert.text
            Accessible.ignored: !alert.shown
            width: row.width - sign.width - row.spacing
            text: alert.lastText
            font: TextStyles.medium(11)
            color: Theme.textInk
            wrapMode: Text.Wrap
        }
    }
}
