import QtQuick
import Tarvo.Shared 1.0

// The rounded text field: a label above, a rounded box with the input (or, for a selectable field,
// the current choice, a down chevron and a press layer), and the error below. Each change is
// reported at once, or 400 ms after the last keystroke when `debounce` is set.
Column {
    id: field
    property string labelKey
    property string keyId
    property string hintKey
    property string text
    property string errorMessageKey
    property string type: "none"          // "none", "search", "selectable", "password"
    property bool debounce: false
    property bool enabled: true
    property real fieldHeight: ScreenUtil.r(46)
    property real borderRadius: ScreenUtil.r(16)
    property color borderColor: "#dbe4ef"
    property font textFont: TextStyles.medium(14)
    property color textColor: "#0b1420"
    property font hintFont: TextStyles.medium(14)
    property color hintColor: "#a0a9b8"
    property bool obscured: type === "password"
    signal changed(string text, string keyId)
    signal pressed()
    width: parent ? parent.width : ScreenUtil.r(300)
    spacing: 6

    function report() { field.text = input.text; field.errorMessageKey = ""; field.changed(input.text, field.keyId) }

    Text { visible: field.labelKey.length > 0; text: I18n.t(field.labelKey) + I18n.refresh; font: TextStyles.medium(14); color: "#3f4a5a" }
    Rectangle {
        width: field.width; height: field.fieldHeight; radius: field.borderRadius
        color: "#ffffff"; border.width: 1
        border.color: field.errorMessageKey.length > 0 ? "#cf2a2a" : field.borderColor
        TextInput {
            id: input; objectName: "editTextInput"
            anchors.left: parent.left; anchors.leftMargin: ScreenUtil.r(16)
            anchors.right: trailing.left; anchors.rightMargin: 8; anchors.verticalCenter: parent.verticalCenter
            text: field.text; font: field.textFont; color: field.textColor; clip: true
            readOnly: field.type === "selectable" || !field.enabled
            echoMode: field.obscured ? TextInput.Password : TextInput.Normal
            passwordCharacter: "•"
            onTextEdited: { if (field.debounce) pause.restart(); else field.report() }
            Text { visible: input.text.length === 0; anchors.verticalCenter: parent.verticalCenter; text: I18n.t(field.hintKey.length > 0 ? field.hintKey : field.labelKey) + I18n.refresh; font: field.hintFont; color: field.hintColor }
        }
        Item {
            id: trailing
            anchors.right: parent.right; anchors.rightMargin: ScreenUtil.r(12); anchors.verticalCenter: parent.verticalCenter
            width: 24; height: 24
            AppIcon { objectName: "editTextChevron"; visible: field.type === "selectable"; anchors.fill: parent; name: "chevronDown"; color: "#8a94a3" }
            AppIcon { objectName: "editTextEye"; visible: field.type === "password"; anchors.fill: parent; name: field.obscured ? "eyeHiddenIcon" : "eyeShownIcon"; color: "#8a94a3"
                MouseArea { anchors.fill: parent; onClicked: field.obscured = !field.obscured } }
            AppIcon { objectName: "editTextClear"; visible: field.type === "search" && input.text.length > 0; anchors.fill: parent; name: "closeCircleFilled"; color: "#b5bcc5"
                MouseArea { anchors.fill: parent; onClicked: { input.clear(); field.report() } } }
        }
        MouseArea { objectName: "editTextPressLayer"; visible: field.type === "selectable"; anchors.fill: parent; onClicked: field.pressed() }
    }
    Text { objectName: "editTextError"; visible: field.errorMessageKey.length > 0; text: I18n.t(field.errorMessageKey) + I18n.refresh; font: TextStyles.regular(12); color: "#cf2a2a" }
    Timer { id: pause; interval: 400; onTriggered: field.report() }
}
