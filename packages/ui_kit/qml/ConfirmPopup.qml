import QtQuick
import Tarvo.UiKit
import Tarvo.Localization
import Tarvo.Desktop
// A centred confirmation card: optional icon (in a tinted circle or plain, or any item given as
// `iconComponent`, shown plainly `iconHeight` high), title, description, a
// cancel button (only when it can be dismissed) and the confirm button, busy while `isLoading`.
// The card never closes itself on confirm; the caller does.
Item {
    id: popup
    objectName: "confirmPopup"
    property string routeName
    property bool inDesktopDialog: false
    property string title
    property string description
    property string confirmText
    property var onConfirm: null
    property string iconName
    property bool iconInCircle: true
    property Component iconComponent: null
    property real iconHeight: 24
    property bool canDismiss: true
    property bool isLoading: false
    property string secondaryLabel
    property var onSecondary: null
    signal confirmed()
    implicitHeight: card.height

    Rectangle {
        id: card
        objectName: "confirmCard"
        anchors.centerIn: parent
        width: Math.min(popup.width - 48, popup.width >= 900 ? 400 : popup.width)
        height: column.implicitHeight + 24 + 20
        radius: 20
        color: Theme.surface
        Accessible.role: Accessible.Dialog
        Accessible.name: popup.title
        Accessible.description: popup.description
        MouseArea { anchors.fill: parent }
        Column {
            id: column
            x: 20; y: 24
            width: parent.width - 40
            spacing: 0
            Item {
                visible: popup.iconComponent !== null
                width: parent.width; height: visible ? popup.iconHeight + 16 : 0
                Loader {
                    objectName: "confirmIconItem"
                    anchors.horizontalCenter: parent.horizontalCenter
                    width: popup.iconHeight; height: popup.iconHeight
                    active: popup.iconComponent !== null
                    sourceComponent: popup.iconComponent
                }
            }
            Item {
                visible: popup.iconName.length > 0
                width: parent.width; height: visible ? (popup.iconInCircle ? 56 : 24) + 16 : 0
                Rectangle {
                    anchors.horizontalCenter: parent.horizontalCenter
                    width: 56; height: 56; radius: 28
                    color: Theme.accentHalo
                    visible: popup.iconInCircle
                }
                AppIcon {
                    anchors.horizontalCenter: parent.horizontalCenter
                    y: popup.iconInCircle ? 16 : 0
                    width: ScreenUtil.r(24); height: width
                    name: popup.iconName; color: Theme.accent
                }
            }
            Text {
                textFormat: Text.PlainText
                objectName: "confirmTitle"
                Accessible.role: Accessible.StaticText; Accessible.name: text
                width: parent.width; text: popup.title; font: TextStyles.bold(Theme.fontTitle); color: Theme.textPrimary
                horizontalAlignment: Text.AlignHCenter; wrapMode: Text.Wrap
            }
            Item { width: 1; height: 8 }
            Text {
                textFormat: Text.PlainText
                objectName: "confirmDescription"
                Accessible.role: Accessible.StaticText; Accessible.name: text
                width: parent.width; text: popup.description; font: TextStyles.regular(Theme.fontBodyLarge); color: Theme.textSecondary
                horizontalAlignment: Text.AlignHCenter; wrapMode: Text.Wrap
            }
            Item { width: 1; height: 24 }
            Row {
                width: parent.width
                spacing: Theme.spacingM
                ButtonWidget {
                    objectName: "cancelButton"
                    visible: popup.canDismiss
                    width: (parent.width - 12) / 2; height: ScreenUtil.h(48)
                    text: "cancel"; fillColor: Theme.surface; borderColor: Theme.borderStrong; textColor: Theme.textPrimary; radius: Theme.radiusM
                    onPressed: Router.pop()
                }
                ButtonWidget {
                    objectName: "confirmButton"
                    width: popup.canDismiss ? (parent.width - 12) / 2 : parent.width; height: ScreenUtil.h(48)
                    text: popup.confirmText; gradient: true; radius: Theme.radiusM; busy: popup.isLoading
                    onPressed: { popup.confirmed(); if (popup.onConfirm) popup.onConfirm() }
                }
            }
            Item { width: 1; height: popup.secondaryLabel.length > 0 ? 8 : 0 }
            Text {
                textFormat: Text.PlainText
                objectName: "secondaryAction"
                visible: popup.secondaryLabel.length > 0
                anchors.horizontalCenter: parent.horizontalCenter
                text: I18n.t(popup.secondaryLabel) + I18n.refresh; font: TextStyles.medium(Theme.fontBodyLarge); color: Theme.accent
                Accessible.role: Accessible.Button; Accessible.name: text
                Accessible.onPressAction: if (popup.onSecondary) popup.onSecondary()
                MouseArea { anchors.fill: parent; onClicked: if (popup.onSecondary) popup.onSecondary() }
            }
        }
    }
}
