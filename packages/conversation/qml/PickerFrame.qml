import QtQuick
import QtQuick.Controls
import Tarvo.UiKit
import Tarvo.Localization
import Tarvo.Desktop
// The frame of a picker page. In the picker dialog: a white card (radius 16, clipped) with the
// title and a close button, the body, and a footer with "cancel" and the page's action. Pushed
// full-screen: a header with the back button, the centred title and the action, the body below.
Rectangle {
    id: frame
    objectName: "pickerFrame"
    property bool isDialog: false
    property string titleKey
    property string actionKey
    property bool actionEnabled: false
    default property alias content: bodySlot.data
    signal action()
    signal closeRequested()
    color: isDialog ? Theme.surface : Theme.background
    radius: isDialog ? 16 : 0
    clip: true
    Accessible.role: Accessible.Dialog
    Accessible.name: I18n.t(titleKey) + I18n.refresh

    component ActionPill: Rectangle {
        objectName: "pickerAction"
        visible: frame.actionKey.length > 0
        width: pillText.implicitWidth + 28; height: 36; radius: 18
        color: frame.actionEnabled ? Theme.accent : Theme.neutral
        Accessible.role: Accessible.Button
        Accessible.name: pillText.text
        Accessible.onPressAction: if (frame.actionEnabled) frame.action()
        Text { id: pillText; textFormat: Text.PlainText; anchors.centerIn: parent; text: I18n.t(frame.actionKey) + I18n.refresh; font: TextStyles.bold(Theme.fontBody); color: frame.actionEnabled ? Theme.textOnAccent : Theme.textDisabled }
        MouseArea { anchors.fill: parent; enabled: frame.actionEnabled; cursorShape: Qt.PointingHandCursor; onClicked: frame.action() }
    }

    Item {
        id: top
        width: parent.width; height: 56
        AppNavBarBackButton {
            visible: !frame.isDialog
            x: 12; anchors.verticalCenter: parent.verticalCenter
            onBack: function() { frame.closeRequested() }
        }
        Text {
            textFormat: Text.PlainText
            objectName: "pickerTitle"
            anchors.centerIn: frame.isDialog ? undefined : parent
            x: frame.isDialog ? 20 : 0
            anchors.verticalCenter: parent.verticalCenter
            text: I18n.t(frame.titleKey) + I18n.refresh
            font: TextStyles.bold(Theme.fontHeading); color: Theme.textPrimary
        }
        ActionPill { visible: !frame.isDialog && frame.actionKey.length > 0; anchors.right: parent.right; anchors.rightMargin: 16; anchors.verticalCenter: parent.verticalCenter }
        AppIcon {
            objectName: "pickerClose"
            visible: frame.isDialog
            anchors.right: parent.right; anchors.rightMargin: 16; anchors.verticalCenter: parent.verticalCenter
            width: 22; height: 22; name: "closeX"; color: Theme.textSecondary
            Accessible.role: Accessible.Button; Accessible.name: I18n.t("close") + I18n.refresh
            MouseArea { id: closeArea; anchors.fill: parent; hoverEnabled: true; cursorShape: Qt.PointingHandCursor; onClicked: frame.closeRequested() }
            ToolTip.visible: closeArea.containsMouse
            ToolTip.text: I18n.t("close") + I18n.refresh
            ToolTip.delay: 600
        }
    }
    Item {
        id: bodySlot
        y: top.height
        width: parent.width
        height: parent.height - top.height - (footer.visible ? footer.height : 0)
    }
    Item {
        id: footer
        visible: frame.isDialog
        anchors.bottom: parent.bottom
        width: parent.width; height: 60
        Rectangle { width: parent.width; height: 1; color: Theme.divider }
        Row {
            anchors.right: parent.right; anchors.rightMargin: 16; anchors.verticalCenter: parent.verticalCenter
            spacing: 12
            Text {
                objectName: "pickerCancel"
                anchors.verticalCenter: parent.verticalCenter
                text: I18n.t("cancel") + I18n.refresh
                font: TextStyles.medium(Theme.fontBody); color: Theme.textSecondary
                Accessible.role: Accessible.Button; Accessible.name: text
                MouseArea { anchors.fill: parent; cursorShape: Qt.PointingHandCursor; onClicked: frame.closeRequested() }
            }
            ActionPill {}
        }
    }
    property var pendingIds: []
    BusyLayer { anchors.fill: parent; pendingIds: frame.pendingIds }
}
