import QtQuick
import Tarvo.UiKit
import Tarvo.Localization
import Tarvo.Desktop
// A centred card with an optional icon, a title, an optional description and either one button
// or a pair of "no" and "yes" buttons. With `enableButton` it first asks the member to tick the
// "terms_delete_account" agreement, and the single button is enabled only while it is ticked. The
// close mark runs `onCancel` (when given) and closes the popup. While any of `busyPendingIds` is in
// the app-wide pending list, the button's work is running: it shows its spinner and a press does
// nothing, so the work is never started twice.
BaseView {
    id: popup
    objectName: "messagePopup"
    property string routeName
    property bool inDesktopDialog: false
    // The card is the popup; the rest of the window is outside it.
    passesTapsOutside: true
    property string title
    property string description
    property string buttonText
    property var onTap: null
    property var onCancel: null
    property string iconName
    property bool doubleButton: false
    property bool enableButton: false
    property var busyPendingIds: []
    readonly property bool buttonBusy: {
        const global = RootController.pendingIds
        for (let i = 0; i < busyPendingIds.length; ++i) if (global.indexOf(busyPendingIds[i]) >= 0) return true
        return false
    }
    property color buttonColor: Theme.alert
    // The agreement, unticked each time the popup opens.
    property bool agreed: false
    readonly property bool singleEnabled: !enableButton || agreed
    implicitWidth: 420
    implicitHeight: cardHeight + 2 * ScreenUtil.h(16)
    property real cardHeight: 0

    function close() { Router.pop() }
    function setAgreed(value) {
        agreed = value
        Console.log("is checked " + (value ? "true" : "false"))
    }

    builder: Component {
        Item {
            Rectangle {
                id: card
                objectName: "messagePopupCard"
                anchors.centerIn: parent
                width: Math.min(parent.width - 2 * ScreenUtil.h(16), 420)
                height: column.implicitHeight + 2 * ScreenUtil.h(24)
                onHeightChanged: popup.cardHeight = height
                Component.onCompleted: popup.cardHeight = height
                radius: ScreenUtil.r(40)
                color: Theme.surfaceAlt
                Accessible.role: Accessible.Dialog
                Accessible.name: I18n.t(popup.title) + I18n.refresh
                Accessible.description: popup.description.length > 0 ? I18n.t(popup.description) + I18n.refresh : ""
                MouseArea { anchors.fill: parent }
                Column {
                    id: column
                    x: ScreenUtil.h(24); y: ScreenUtil.h(24)
                    width: parent.width - 2 * ScreenUtil.h(24)
                    AppIcon {
                        visible: popup.iconName.length > 0
                        anchors.horizontalCenter: parent.horizontalCenter
                        width: visible ? 56 : 0; height: visible ? 56 : 0
                        name: popup.iconName
                    }
                    Item { width: 1; height: ScreenUtil.h(12) }
                    Text {
                        textFormat: Text.PlainText
                        objectName: "messagePopupTitle"
                        Accessible.role: Accessible.StaticText; Accessible.name: text
                        width: parent.width
                        text: I18n.t(popup.title) + I18n.refresh
                        font: TextStyles.bold(Theme.fontHeading); color: Theme.textPrimary
                        horizontalAlignment: Text.AlignHCenter; wrapMode: Text.Wrap
                        fontSizeMode: Text.HorizontalFit; minimumPixelSize: 12
                    }
                    Item { visible: popup.description.length > 0; width: 1; height: ScreenUtil.h(16) }
                    Text {
                        textFormat: Text.PlainText
                        objectName: "messagePopupDescription"
                        Accessible.role: Accessible.StaticText; Accessible.name: text
                        visible: popup.description.length > 0
                        width: parent.width
                        text: popup.description.length > 0 ? I18n.t(popup.description) + I18n.refresh : ""
                        font: TextStyles.regular(Theme.fontBody); color: Theme.textQuiet
                        horizontalAlignment: Text.AlignHCenter; wrapMode: Text.Wrap
                    }
                    Item { width: 1; height: ScreenUtil.h(16) }
                    // The agreement through the kit's check list, unticked each time it opens.
                    Item {
                        objectName: "messagePopupAgreement"
                        visible: popup.enableButton
                        width: parent.width; height: agreement.height
                        CheckBoxWidget {
                            id: agreement
                            objectName: "messagePopupCheckBox"
                            width: parent.width
                            options: [{ id: "agreement", text: "terms_delete_account", isChecked: popup.agreed }]
                            onChanged: function(checked) { popup.setAgreed(checked) }
                        }
                    }
                    Item { visible: popup.enableButton; width: 1; height: ScreenUtil.h(16) }
                    Row {
                        visible: popup.doubleButton
                        width: parent.width
                        spacing: Theme.spacingSm
                        ButtonWidget {
                            objectName: "messagePopupNo"
                            width: (parent.width - 10) / 2
                            text: I18n.t("no_text") + I18n.refresh
                            fillColor: Theme.neutral; textColor: Theme.textPrimary
                            onPressed: popup.close()
                        }
                        ButtonWidget {
                            objectName: "messagePopupYes"
                            width: (parent.width - 10) / 2
                            text: I18n.t("yes_text") + I18n.refresh
                            busy: popup.buttonBusy
                            onPressed: {
                                if (popup.buttonBusy) return
                                if (popup.onTap) popup.onTap()
                                popup.close()
                            }
                        }
                    }
                    ButtonWidget {
                        objectName: "messagePopupButton"
                        visible: !popup.doubleButton
                        width: parent.width
                        enabled: popup.singleEnabled
                        text: I18n.t(popup.buttonText.length > 0 ? popup.buttonText : "close") + I18n.refresh
                        fillColor: enabled ? popup.buttonColor : Theme.neutral
                        radius: ScreenUtil.r(100)
                        busy: popup.buttonBusy
                        onPressed: if (popup.onTap && !popup.buttonBusy) popup.onTap()
                    }
                }
                BouncingWidget {
                    objectName: "messagePopupClose"
                    anchors.top: parent.top; anchors.right: parent.right
                    anchors.topMargin: ScreenUtil.h(24); anchors.rightMargin: ScreenUtil.h(24)
                    width: 24; height: 24
                    Accessible.name: I18n.t("close") + I18n.refresh
                    AppIcon { width: 24; height: 24; name: "closeSquare"; color: Theme.textQuiet }
                    onPressed: { if (popup.onCancel) popup.onCancel(); popup.close() }
                }
            }
        }
    }
}
