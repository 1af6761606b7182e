import QtQuick
import QtQuick.Controls
import Tarvo.UiKit
import Tarvo.Localization
import Tarvo.Desktop
import Tarvo.Call
// The picker of the screen or window to share: two tabs, a grid of sources with their pictures, and
// cancel and share. A double tap shares at once. Closes with the chosen source id, or nothing.
Item {
    id: dialog
    objectName: "screenSourceDialog"
    property string routeName
    property bool inDesktopDialog: false
    focus: true
    Keys.onEscapePressed: Router.pop()
    Component.onCompleted: { picker.open(); forceActiveFocus() }
    Component.onDestruction: picker.close()

    ScreenSourcePicker { id: picker }

    Rectangle {
        id: card
        objectName: "screenSourceCard"
        anchors.centerIn: parent
        width: Math.min(dialog.width - 32, 760)
        height: Math.max(Math.min(dialog.height - 64, 620), Math.min(dialog.height - 16, 360))
        radius: 16
        color: Theme.surface
        Accessible.role: Accessible.Dialog
        Accessible.name: I18n.t("call_share_screen_title") + I18n.refresh
        MouseArea { anchors.fill: parent }

        Item {
            id: header
            x: 20; y: 16
            width: parent.width - 40; height: 32
            Text {
                anchors.verticalCenter: parent.verticalCenter
                text: I18n.t("call_share_screen_title") + I18n.refresh
                color: Theme.textTitle
                font.pixelSize: Theme.fontTitle
                font.weight: Font.DemiBold
            }
            Item {
                objectName: "screenSourceClose"
                anchors.right: parent.right; anchors.verticalCenter: parent.verticalCenter
                width: 32; height: 32
                Accessible.role: Accessible.Button
                Accessible.name: I18n.t("close") + I18n.refresh
                Accessible.onPressAction: Router.pop()
                ToolTip.visible: closeArea.containsMouse
                ToolTip.text: I18n.t("close") + I18n.refresh
                AppIcon { anchors.centerIn: parent; width: 18; height: 18; name: "closeX"; color: Theme.iconMuted }
                MouseArea { id: closeArea; anchors.fill: parent; hoverEnabled: true; onClicked: Router.pop() }
            }
        }
        Row {
            id: tabs
            x: 20; y: header.y + header.height + 12
            spacing: 8
            Repeater {
                model: [{ key: "call_share_screens", windows: false, name: "screenSourceScreensTab" },
                        { key: "call_share_windows", windows: true, name: "screenSourceWindowsTab" }]
                Rectangle {
                    required property var modelData
                    readonly property bool chosen: picker.windows === modelData.windows
                    objectName: modelData.name
                    width: tabText.implicitWidth + 28; height: 34; radius: 17
                    color: chosen ? Theme.accent : Theme.surfaceChip
                    Accessible.role: Accessible.PageTab
                    Accessible.name: tabText.text
                    Accessible.selected: chosen
                    Accessible.onPressAction: picker.windows = modelData.windows
                    Text {
                        id: tabText
                        textFormat: Text.PlainText
                        anchors.centerIn: parent
                        text: I18n.t(modelData.key) + I18n.refresh
                        color: parent.chosen ? Theme.textOnAccent : Theme.textInk
                        font.pixelSize: Theme.fontBody
                    }
                    MouseArea { anchors.fill: parent; onClicked: picker.windows = modelData.windows }
                }
            }
        }
        Item {
            id: body
            x: 20; y: tabs.y + tabs.height + 16
            width: parent.width - 40
            height: footer.y - y - 12
            BusyIndicator { anchors.centerIn: parent; running: picker.loading; visible: picker.loading }
            Text {
                objectName: "screenSourceEmpty"
                anchors.centerIn: parent
                visible: !picker.loading && picker.sources.length === 0
                text: I18n.t("call_share_no_sources") + I18n.refresh
                color: Theme.textMuted
                font.pixelSize: Theme.fontBody
            }
            GridView {
                id: grid
                anchors.fill: parent
                visible: !picker.loading && picker.sources.length > 0
                clip: true
                readonly property int columns: Math.max(1, Math.ceil((width + 16) / (220 + 16)))
                cellWidth: width / columns
                cellHeight: (cellWidth - 16) * 3 / 4 + 16
                model: VariantRowsModel { key: "id"; rows: picker.sources }
                ScrollBar.vertical: ScrollBar {}
                delegate: Item {
                    id: tile
                    required property var row
                    readonly property bool chosen: picker.selectedId === row.id
                    objectName: "screenSourceTile"
                    width: grid.cellWidth; height: grid.cellHeight
                    Accessible.role: Accessible.Button
                    Accessible.name: row.name
                    Accessible.selected: chosen
                    Accessible.onPressAction: picker.select(row.id)
                    Rectangle {
                        id: frame
                        x: 8; y: 8
                        width: parent.width - 16; height: parent.height - 16 - 22
                        radius: 8
                        color: Theme.videoBackground
                        border.width: 2
                        border.color: tile.chosen ? Theme.accent : Theme.borderButton
                        Image {
                            objectName: "screenSourceThumbnail"
                            anchors.fill: parent; anchors.margins: 4
                            visible: tile.row.thumbnail.length > 0
                            source: tile.row.thumbnail
                            fillMode: Image.PreserveAspectFit
                            asynchronous: true
                        }
                        AppIcon {
                            anchors.centerIn: parent
                            visible: tile.row.thumbnail.length === 0
                            width: 36; height: 36; name: "desktopDeviceIcon"; color: Theme.textOnAccent
                        }
                    }
                    Text {
                        textFormat: Text.PlainText
                        x: 8; y: frame.y + frame.height + 4
                        width: parent.width - 16
                        horizontalAlignment: Text.AlignHCenter
                        text: tile.row.name
                        color: Theme.textInk
                        font.pixelSize: Theme.fontSmall
                        elide: Text.ElideRight
                        maximumLineCount: 1
                    }
                    TapHandler {
                        onTapped: picker.select(tile.row.id)
                        onDoubleTapped: Router.pop(tile.row.id)
                    }
                }
            }
        }
        Row {
            id: footer
            anchors.right: parent.right; anchors.rightMargin: 20
            y: parent.height - height - 16
            spacing: 12
            ButtonWidget {
                objectName: "screenSourceCancel"
                mainAxisSize: "min"; buttonHeight: 40
                text: "cancel"
                backgroundColor: Theme.surface
                borderColor: Theme.borderButton
                textColor: Theme.textInk
                onPressed: Router.pop()
            }
            ButtonWidget {
                objectName: "screenSourceShare"
                mainAxisSize: "min"; buttonHeight: 40
                text: "share"
                backgroundColor: Theme.accent
                enabled: picker.canShare
                onPressed: Router.pop(picker.selectedId)
            }
        }
    }
}
