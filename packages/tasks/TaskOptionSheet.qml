import QtQuick
import QtQuick.Controls
import Tarvo.UiKit
import Tarvo.Localization
// A list of options over the page: the title and a close button, then one row per option (its
// icon tinted in its colour, its label), the current one highlighted with a check. A progress
// indicator shows while there are no options yet. Picking a row closes the sheet, then reports it.
Popup {
    id: sheet
    objectName: "taskOptionSheet"
    property string title
    property var options: []
    property string icon: ""
    signal picked(var value)
    modal: true
    parent: Overlay.overlay
    anchors.centerIn: parent
    width: Math.min(parent ? parent.width - 32 : 400, 420)
    height: Math.min(column.implicitHeight + 32, (parent ? parent.height : 600) * 0.7)
    padding: 16
    background: Rectangle { color: Theme.surfaceAlt; radius: Theme.radiusL }

    Column {
        id: column
        width: parent.width
        spacing: 8
        Item {
            width: parent.width; height: 36
            Text {
                textFormat: Text.PlainText
                anchors.verticalCenter: parent.verticalCenter
                text: sheet.title
                font: TextStyles.bold(Theme.fontSubtitle); color: Theme.textPrimary
            }
            Item {
                objectName: "taskOptionClose"
                anchors { right: parent.right; verticalCenter: parent.verticalCenter }
                width: 32; height: 32
                Accessible.role: Accessible.Button
                Accessible.name: I18n.t("close") + I18n.refresh
                Accessible.onPressAction: sheet.close()
                AppIcon { anchors.centerIn: parent; width: 18; height: 18; name: "closeThin"; color: Theme.textSecondary }
                MouseArea { anchors.fill: parent; onClicked: sheet.close() }
            }
        }
        LoadingIndicatorWidget {
            anchors.horizontalCenter: parent.horizontalCenter
            visible: sheet.options.length === 0
        }
        Repeater {
            model: sheet.options
            delegate: Rectangle {
                id: option
                required property var modelData
                objectName: "taskOption"
                width: column.width; height: 48; radius: Theme.radiusM
                color: modelData.current ? Theme.surface : Theme.transparent
                Accessible.role: Accessible.Button
                Accessible.name: modelData.label
                Accessible.onPressAction: option.pick()
                function pick() { const value = modelData.value; sheet.close(); sheet.picked(value) }
                Rectangle {
                    id: tile
                    x: 8; anchors.verticalCenter: parent.verticalCenter
                    width: 32; height: 32; radius: 8
                    color: Qt.rgba(option.modelData.color.r, option.modelData.color.g, option.modelData.color.b, 0.14)
                    AppIcon {
                        anchors.centerIn: parent; width: 18; height: 18
                        name: sheet.icon.length > 0 ? sheet.icon : (option.modelData.done ? "tickCircle" : "circleUnchecked")
                        color: option.modelData.color
                    }
                }
                Text {
                    textFormat: Text.PlainText
                    anchors { left: tile.right; leftMargin: 12; right: check.left; rightMargin: 8; verticalCenter: parent.verticalCenter }
                    text: option.modelData.label
                    font: option.modelData.current ? TextStyles.bold(Theme.fontBody) : TextStyles.regular(Theme.fontBody)
                    color: Theme.textPrimary; elide: Text.ElideRight
                }
                AppIcon {
                    id: check
                    objectName: "taskOptionCheck"
                    anchors { right: parent.right; rightMargin: 12; verticalCenter: parent.verticalCenter }
                    width: 18; height: 18; visible: option.modelData.current
                    name: "expandedCheckmark"; color: Theme.accent
                }
                MouseArea { anchors.fill: parent; onClicked: option.pick() }
            }
        }
    }
}
