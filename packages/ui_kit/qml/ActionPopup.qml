import QtQuick
import Qt.labs.lottieqt
import Tarvo.UiKit
import Tarvo.Localization
import Tarvo.Desktop
// A two-button question panel for a bottom sheet: translated title and description (marked parts
// bold), cancel and confirm. Cancel closes it with false; confirm runs `confirmAction` (which may
// return a promise-like object with `then`) and closes it with true when that completes, or, with
// no action, closes it with true at once: the opener that waits reads the answer.
Item {
    id: popup
    objectName: "actionPopup"
    property string routeName
    property bool inDesktopDialog: false
    property string title
    property string description
    property string confirmTextKey
    property color confirmButtonColor: Theme.transparent
    property string iconName
    // A looping animation over the title, 100 x 100, in place of the icon.
    property url iconAnimation
    readonly property bool animated: iconAnimation.toString().length > 0
    property var confirmAction: null
    // The confirm button shows progress (and takes no press) while the caller's action runs.
    property bool confirmBusy: false
    // Why the caller's action failed, drawn as plain text under the description while it is set.
    property string failureText
    implicitHeight: column.implicitHeight + 48

    // As in every popup body: a tap on empty space takes the focus from a field.
    MouseArea { objectName: "actionPopupBackground"; anchors.fill: parent; onClicked: Keyboard.hide(popup) }
    Column {
        id: column
        x: 12; y: 24
        width: parent.width - 24
        spacing: 0
        AppIcon {
            visible: popup.iconName.length > 0 && !popup.animated
            anchors.horizontalCenter: parent.horizontalCenter
            width: visible ? 40 : 0; height: width; name: popup.iconName
        }
        Item {
            visible: popup.animated
            anchors.horizontalCenter: parent.horizontalCenter
            width: 100; height: visible ? 100 : 0
            LottieAnimation {
                objectName: "actionAnimation"
                width: 100; height: 100
                source: popup.iconAnimation
                loops: LottieAnimation.Infinite
                autoPlay: true
            }
        }
        Item { width: 1; height: popup.iconName.length > 0 || popup.animated ? 12 : 0 }
        Text {
            textFormat: Text.PlainText
            objectName: "actionTitle"
            width: parent.width; text: I18n.t(popup.title) + I18n.refresh; font: TextStyles.black(22); color: Theme.textPrimary
            horizontalAlignment: Text.AlignHCenter; wrapMode: Text.Wrap
        }
        Item { width: 1; height: 8 }
        Text {
            objectName: "actionDescription"
            width: parent.width; textFormat: Text.StyledText
            text: RichText.toStyledText(I18n.t(popup.description) + I18n.refresh)
            font: TextStyles.regular(Theme.fontSubtitle); color: Theme.textIndigo
            horizontalAlignment: Text.AlignHCenter; wrapMode: Text.Wrap
        }
        Text {
            objectName: "actionFailure"
            visible: popup.failureText.length > 0
            width: parent.width; topPadding: 8
            textFormat: Text.PlainText
            text: popup.failureText
            font: TextStyles.medium(Theme.fontBody); color: Theme.danger
            horizontalAlignment: Text.AlignHCenter; wrapMode: Text.Wrap
            Accessible.role: Accessible.StaticText
            Accessible.name: text
        }
        Item { width: 1; height: 24 }
        Row {
            width: parent.width
            spacing: Theme.spacingSm
            ButtonWidget {
                objectName: "actionCancel"
                width: (parent.width - 10) / 2; buttonHeight: 40; height: ScreenUtil.h(40)
                text: "cancel"; fillColor: Theme.neutral; textColor: Theme.textPrimary; radius: 100
                onPressed: Router.pop(false)
            }
            ButtonWidget {
                objectName: "actionConfirm"
                width: (parent.width - 10) / 2; buttonHeight: 40; height: ScreenUtil.h(40)
                text: popup.confirmTextKey.length > 0 ? popup.confirmTextKey : "confirm"
                fillColor: popup.confirmButtonColor; gradient: popup.confirmButtonColor.a === 0; radius: 100
                busy: popup.confirmBusy
                onPressed: {
                    if (popup.confirmBusy) return
                    if (popup.confirmAction) {
                        const result = popup.confirmAction()
                        if (result && result.then) result.then(function() { Router.pop(true) })
                        else Router.pop(true)
                    } else {
                        Router.pop(true)
                    }
                }
            }
        }
    }
}
