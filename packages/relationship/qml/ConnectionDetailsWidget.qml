import QtQuick
import Tarvo.UiKit
import Tarvo.Localization
import Tarvo.Desktop
import Tarvo.Relationship
// One node of the connections graph: its name over its type's colour, then its type, its phone
// and how many records it is connected to.
Item {
    id: details
    objectName: "connectionDetails"
    property string name
    property string typeName
    // The kind's icon and the name of its theme colour.
    property string typeIcon
    property string typeColor
    property var rows: []
    property var relatedNames: []
    implicitHeight: column.height + 24

    Column {
        id: column
        width: details.width
        spacing: 8
        Rectangle {
            width: parent.width
            height: 100
            radius: Theme.radiusL
            color: details.typeColor.length > 0 ? Theme[details.typeColor] : Theme.transparent
            Row {
                x: 24; anchors.verticalCenter: parent.verticalCenter
                spacing: 16
                Rectangle {
                    visible: details.typeName.length > 0
                    width: 52; height: 52; radius: 26
                    color: Qt.rgba(Theme.textOnAccent.r, Theme.textOnAccent.g, Theme.textOnAccent.b, 0.2)
                    AppIcon { objectName: "connectionTypeIcon"; anchors.centerIn: parent; name: details.typeIcon; width: 20; height: 20; color: Theme.textOnAccent }
                }
                Text {
                    textFormat: Text.PlainText
                    objectName: "connectionName"
                    anchors.verticalCenter: parent.verticalCenter
                    text: details.name
                    font: TextStyles.bold(Theme.fontHeading)
                    color: details.typeName.length > 0 ? Theme.textOnAccent : Theme.textInk
                }
            }
            BouncingWidget {
                objectName: "connectionClose"
                anchors.right: parent.right; anchors.top: parent.top; anchors.margins: 12
                width: 28; height: 28
                Accessible.name: I18n.t("close") + I18n.refresh
                onPressed: Router.pop()
                AppIcon { anchors.centerIn: parent; name: "closeCircle"; width: 24; height: 24; color: details.typeName.length > 0 ? Theme.textOnAccent : Theme.textInk }
            }
        }
        Repeater {
            model: details.rows
            delegate: BouncingWidget {
                required property var modelData
                required property int index
                objectName: "connectionRow" + index
                width: column.width; height: 64
                enabled: modelData.kind === "connections"
                Accessible.name: I18n.t(modelData.labelKey) + I18n.refresh
                onPressed: console.log("get connections " + details.relatedNames.join(", "))
                Rectangle {
                    anchors.fill: parent
                    radius: Theme.radiusM
                    color: Theme.neutral
                    Rectangle {
                        x: 12; anchors.verticalCenter: parent.verticalCenter
                        width: 36; height: 36; radius: 18
                        color: modelData.kind === "type" ? Theme.accent : Theme.textSecondary
                        AppIcon { anchors.centerIn: parent; name: modelData.icon; width: 18; height: 18; color: Theme.textOnAccent }
                    }
                    Column {
                        x: 60; anchors.verticalCenter: parent.verticalCenter
                        Text { textFormat: Text.PlainText; text: I18n.t(modelData.labelKey) + I18n.refresh; font: TextStyles.medium(Theme.fontBody); color: Theme.textSecondary }
                        Text {
                            textFormat: Text.PlainText
                            objectName: "connectionValue" + index
                            text: (modelData.kind === "connections"
                                   ? I18n.pluralOf("contacts_cardinal", modelData.count)
                                   : I18n.t(modelData.value)) + I18n.refresh
                            font: TextStyles.medium(Theme.fontTitle); color: Theme.textInk
                        }
                    }
                }
            }
        }
    }
}
