import QtQuick
import Tarvo.UiKit
import Tarvo.Localization
import Tarvo.Desktop
import Tarvo.Relationship
// One node of the connections graph in a white card centred over the window: its name over its
// type's colour, then its type, its phone and how many records it is connected to. The close
// mark or a tap outside the card closes it.
BaseView {
    id: details
    objectName: "connectionDetails"
    property string routeName
    property bool inDesktopDialog: false
    property string name
    property string typeName
    // The kind's icon and the name of its theme colour.
    property string typeIcon
    property string typeColor
    property var rows: []
    property var relatedNames: []
    readonly property color headerColor: typeColor.length > 0 ? Theme[typeColor] : Theme.transparent
    // The card is the dialog; the rest of the window is outside it.
    passesTapsOutside: true

    builder: Component {
        Item {
            Rectangle {
                id: card
                objectName: "connectionCard"
                anchors.centerIn: parent
                width: Math.min(parent.width - 48, 420)
                height: Math.min(parent.height - 48, column.height + 18)
                radius: 18
                color: Theme.surface
                Accessible.role: Accessible.Dialog
                Accessible.name: details.name
                // A tap on the card itself is no tap outside.
                MouseArea { anchors.fill: parent }
                Column {
                    id: column
                    width: card.width
                    spacing: 0
                    // The header's top corners follow the card's; its bottom is square.
                    Item {
                        objectName: "connectionHeader"
                        readonly property color color: details.headerColor
                        width: parent.width
                        height: headerRow.height + 48
                        Rectangle { anchors.fill: parent; radius: card.radius; color: details.headerColor }
                        Rectangle { y: card.radius; width: parent.width; height: parent.height - y; color: details.headerColor }
                        Row {
                            id: headerRow
                            x: 24; y: 24
                            width: parent.width - 48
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
                                width: headerRow.width - (details.typeName.length > 0 ? 68 : 0) - 24
                                text: details.name
                                elide: Text.ElideRight
                                font: TextStyles.bold(24)
                                color: details.typeName.length > 0 ? Theme.textOnAccent : Theme.textInk
                            }
                        }
                        BouncingWidget {
                            objectName: "connectionClose"
                            anchors.right: parent.right; anchors.top: parent.top; anchors.margins: 12
                            width: 28; height: 28
                            Accessible.name: I18n.t("close") + I18n.refresh
                            onPressed: Router.closeRoute(details.routeName)
                            AppIcon { anchors.centerIn: parent; name: "closeCircle"; width: 24; height: 24; color: details.typeName.length > 0 ? Theme.textOnAccent : Theme.textInk }
                        }
                    }
                    Item { width: 1; height: 10 }
                    Repeater {
                        model: details.rows
                        delegate: Item {
                            id: rowSlot
                            required property var modelData
                            required property int index
                            width: column.width; height: 64 + 16
                            BouncingWidget {
                                objectName: "connectionRow" + rowSlot.index
                                x: 18; y: 8
                                width: parent.width - 36; height: 64
                                enabled: rowSlot.modelData.kind === "connections"
                                Accessible.name: I18n.t(rowSlot.modelData.labelKey) + I18n.refresh
                                onPressed: console.log("get connections " + details.relatedNames.join(", "))
                                Rectangle {
                                    anchors.fill: parent
                                    radius: Theme.radiusM
                                    color: Theme.neutral
                                    // The type's row sits on its type's colour; the others on grey.
                                    Rectangle {
                                        objectName: "connectionRowBadge" + rowSlot.index
                                        x: 12; anchors.verticalCenter: parent.verticalCenter
                                        width: 36; height: 36; radius: 18
                                        color: rowSlot.modelData.kind === "type" ? details.headerColor : Theme.textHint
                                        AppIcon { anchors.centerIn: parent; name: rowSlot.modelData.icon; width: 18; height: 18; color: Theme.textOnAccent }
                                    }
                                    Column {
                                        x: 60; anchors.verticalCenter: parent.verticalCenter
                                        Text { textFormat: Text.PlainText; text: I18n.t(rowSlot.modelData.labelKey) + I18n.refresh; font: TextStyles.medium(Theme.fontBody); color: Theme.textHint }
                                        Text {
                                            textFormat: Text.PlainText
                                            objectName: "connectionValue" + rowSlot.index
                                            text: (rowSlot.modelData.kind === "connections"
                                                   ? I18n.pluralOf("contacts_cardinal", rowSlot.modelData.count)
                                                   : I18n.t(rowSlot.modelData.value)) + I18n.refresh
                                            font: TextStyles.medium(Theme.fontTitle); color: Theme.textInk
                                        }
                                    }
                                }
                            }
                        }
                    }
                }
            }
        }
    }
}
