import QtQuick
import Tarvo.UiKit
import Tarvo.Localization
import Tarvo.Desktop
// Asks whether a device may sign in to the member's account: the picture, the title, the device's
// name in the description and, for a scanned device (`item`), a card with its name, address and
// whether it is nearby. "deny" and "allow" close the dialog and then call their action; so does
// the close mark with `onDeny`. The actions are objects whose call() runs the caller's action.
Item {
    id: dialog
    objectName: "devicePairPopup"
    property string routeName
    property bool inDesktopDialog: false
    property string titleKey: "allow_device_to_connect"
    property string icon: "pairDevicesIcon"
    property string deviceName
    property var item: null
    property QtObject onAllow: null
    property QtObject onDeny: null
    readonly property string shownName: item ? (item.deviceName || "") : deviceName
    implicitWidth: 400
    implicitHeight: card.height + 48

    // The dialog (and this item) goes with the pop; the action outlives it.
    function closeWith(action) {
        Router.pop()
        if (action) action.call()
    }

    Rectangle {
        id: card
        objectName: "devicePairCard"
        anchors.centerIn: parent
        width: Math.min(parent.width - 48, 400); height: column.implicitHeight + 40
        radius: Theme.radiusL
        color: Theme.surface
        Accessible.role: Accessible.Dialog
        Accessible.name: I18n.t(dialog.titleKey) + I18n.refresh
        // A press on the card never reaches the barrier behind it.
        MouseArea { anchors.fill: parent }

        Rectangle {
            objectName: "pairClose"
            anchors.right: parent.right; anchors.top: parent.top; anchors.margins: 10
            width: 28; height: 28; radius: 14; color: Theme.transparent
            Accessible.role: Accessible.Button
            Accessible.name: I18n.t("close") + I18n.refresh
            AppIcon { anchors.centerIn: parent; width: 16; height: 16; name: "closeThin"; color: Theme.textTertiary }
            MouseArea { anchors.fill: parent; onClicked: dialog.closeWith(dialog.onDeny) }
        }
        Column {
            id: column
            x: 20; y: 20; width: parent.width - 40; spacing: Theme.spacingM
            AppIcon { anchors.horizontalCenter: parent.horizontalCenter; width: 48; height: 48; name: dialog.icon }
            Text {
                textFormat: Text.PlainText
                objectName: "pairTitle"
                width: parent.width; horizontalAlignment: Text.AlignHCenter; wrapMode: Text.WordWrap
                text: I18n.t(dialog.titleKey) + I18n.refresh
                font: TextStyles.bold(Theme.fontTitle); color: Theme.textPrimary
            }
            Text {
                textFormat: Text.PlainText
                objectName: "pairDescription"
                width: parent.width; horizontalAlignment: Text.AlignHCenter; wrapMode: Text.WordWrap
                text: I18n.ta("device_pair_description", [dialog.shownName]) + I18n.refresh
                font: TextStyles.regular(Theme.fontBody); color: Theme.textTertiary
            }
            Rectangle {
                objectName: "pairDeviceCard"
                visible: dialog.item !== null && dialog.item !== undefined
                width: parent.width; height: visible ? 64 : 0; radius: Theme.radiusM; color: Theme.backgroundAlt
                AppIcon { id: pairIcon; x: 12; anchors.verticalCenter: parent.verticalCenter; width: 28; height: 28; name: "desktopDeviceIcon" }
                Column {
                    anchors.left: pairIcon.right; anchors.leftMargin: 10; anchors.verticalCenter: parent.verticalCenter
                    anchors.right: nearby.visible ? nearby.left : parent.right; anchors.rightMargin: 8
                    Text { textFormat: Text.PlainText; objectName: "pairDeviceName"; width: parent.width; text: dialog.item ? (dialog.item.deviceName || "") : ""; elide: Text.ElideRight; font: TextStyles.bold(Theme.fontBody); color: Theme.textPrimary }
                    Text { textFormat: Text.PlainText; objectName: "pairDeviceAddress"; width: parent.width; text: dialog.item ? (dialog.item.ipAddress || "") : ""; elide: Text.ElideRight; font: TextStyles.regular(Theme.fontCaption); color: Theme.textTertiary }
                }
                Rectangle {
                    id: nearby
                    objectName: "pairNearby"
                    visible: dialog.item ? dialog.item.isNearby === true : false
                    anchors.right: parent.right; anchors.rightMargin: 12; anchors.verticalCenter: parent.verticalCenter
                    width: nearbyText.implicitWidth + 14; height: 22; radius: 11; color: Theme.successSoft
                    Text { id: nearbyText; anchors.centerIn: parent; text: I18n.t("nearby") + I18n.refresh; font: TextStyles.medium(11); color: Theme.success }
                }
            }
            Row {
                width: parent.width; spacing: Theme.spacingSm
                ButtonWidget {
                    objectName: "pairDeny"
                    width: (parent.width - 10) / 2; text: "deny"; fillColor: Theme.surfaceMuted; textColor: Theme.textPrimary
                    onPressed: dialog.closeWith(dialog.onDeny)
                }
                ButtonWidget {
                    objectName: "pairAllow"
                    width: (parent.width - 10) / 2; text: "allow"
                    onPressed: dialog.closeWith(dialog.onAllow)
                }
            }
        }
    }
}
