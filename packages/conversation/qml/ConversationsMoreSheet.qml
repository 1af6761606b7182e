import QtQuick
import Tarvo.UiKit
import Tarvo.Localization
import Tarvo.Desktop
// The chat module's action sheet: a title (already translated; "more" when none) and one row per
// action, a white icon on a circle of the action's colour and its label. A tap closes the sheet
// first, then runs the action, so that the action may open the next sheet.
BaseViewBottomSheet {
    id: sheet
    objectName: "conversationsMoreSheet"
    property var actions: []      // [{key, icon, colour, action, selected}]
    property string title
    titleKey: title.length > 0 ? title : "more"
    showCancelButton: true
    closeIcon: "closeThin"
    function colourOf(name) {
        return name === "accent" ? Theme.accent : name === "success" ? Theme.success : name === "hueSky" ? Theme.hueSky
             : name === "hueAmber" ? Theme.hueAmber : name === "hueIndigo" ? Theme.hueIndigo : name === "huePink" ? Theme.huePink
             : Theme.iconMuted
    }
    body: Component {
        Column {
            spacing: 2
            Repeater {
                model: sheet.actions
                Rectangle {
                    objectName: "moreAction_" + modelData.key
                    width: parent.width; height: 52; radius: Theme.radiusM
                    color: area.pressed || area.containsMouse ? Theme.surfaceAlt : Theme.transparent
                    Accessible.role: Accessible.Button
                    Accessible.name: I18n.t(modelData.key) + I18n.refresh
                    Accessible.onPressAction: area.run()
                    Rectangle {
                        x: 8; anchors.verticalCenter: parent.verticalCenter
                        width: 36; height: 36; radius: 18
                        color: sheet.colourOf(modelData.colour)
                        AppIcon { anchors.centerIn: parent; width: 18; height: 18; name: modelData.icon; color: Theme.textOnAccent }
                    }
                    Text {
                        textFormat: Text.PlainText
                        x: 56; anchors.verticalCenter: parent.verticalCenter
                        width: parent.width - x - 16; elide: Text.ElideRight
                        text: I18n.t(modelData.key) + I18n.refresh
                        font: TextStyles.medium(Theme.fontBodyLarge)
                        color: modelData.selected === true ? Theme.accent : Theme.textPrimary
                    }
                    MouseArea {
                        id: area
                        anchors.fill: parent; hoverEnabled: true; cursorShape: Qt.PointingHandCursor
                        function run() {
                            const action = modelData.action
                            Router.pop()
                            if (action) action.call()
                        }
                        onClicked: run()
                    }
                }
            }
        }
    }
}
