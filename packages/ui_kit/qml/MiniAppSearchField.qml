import QtQuick
import Tarvo.UiKit
// A search box: the icon, the input (every change reported at once) and a clear button that is
// visible and tappable only while there is text.
Rectangle {
    id: root
    property alias text: input.text
    property string hint
    property var changeCallback: null
    property bool autofocus: false
    signal searchSubmitted(string text)
    width: parent ? parent.width : ScreenUtil.r(300)
    height: ScreenUtil.r(46); radius: ScreenUtil.r(12)
    color: Theme.surface; border.width: 1; border.color: MiniAppText.border
    AppIcon { id: glass; x: ScreenUtil.r(14); anchors.verticalCenter: parent.verticalCenter; width: ScreenUtil.r(20); height: width; name: "searchNormal"; color: MiniAppText.grey }
    TextInput {
        id: input; objectName: "miniAppSearchInput"
        anchors.left: glass.right; anchors.leftMargin: ScreenUtil.r(8)
        anchors.right: clear.left; anchors.verticalCenter: parent.verticalCenter
        font: TextStyles.regular(Theme.fontBodyLarge); color: MiniAppText.dark; clip: true
        focus: root.autofocus
        cursorDelegate: Rectangle { width: 1.5; color: MiniAppText.accent; visible: input.cursorVisible }
        onTextEdited: if (root.changeCallback) root.changeCallback(text)
        onAccepted: root.searchSubmitted(text)
        Component.onCompleted: if (root.autofocus) forceActiveFocus()
        Text { textFormat: Text.PlainText; visible: input.text.length === 0; text: root.hint; font: TextStyles.regular(Theme.fontBodyLarge); color: MiniAppText.grey; anchors.verticalCenter: parent.verticalCenter }
    }
    Item {
        id: clear; objectName: "miniAppSearchClear"
        anchors.right: parent.right; anchors.rightMargin: ScreenUtil.r(4); anchors.verticalCenter: parent.verticalCenter
        width: ScreenUtil.r(36); height: width
        opacity: input.text.length > 0 ? 1 : 0
        Behavior on opacity { NumberAnimation { duration: 150 } }
        AppIcon { anchors.centerIn: parent; width: ScreenUtil.r(18); height: width; name: "closeCircleFilled"; color: MiniAppText.clearIcon }
        MouseArea {
            anchors.fill: parent; enabled: input.text.length > 0
            onClicked: { input.clear(); if (root.changeCallback) root.changeCallback("") }
        }
    }
}
