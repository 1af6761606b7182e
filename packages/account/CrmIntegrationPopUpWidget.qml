import QtQuick
import Tarvo.UiKit
import Tarvo.Localization
import Tarvo.Desktop
// Offers the CRM call-recorder app: what it does, its version when known, and a confirmation that
// closes the sheet and then runs `done` (an object whose call() runs the caller's action).
Item {
    id: popup
    objectName: "crmIntegrationPopup"
    property string routeName
    property bool inDesktopDialog: false
    property string version
    property QtObject done: null
    width: parent ? parent.width : 420
    implicitHeight: column.implicitHeight + 40
    height: implicitHeight

    Column {
        id: column
        x: 20; y: 20; width: parent.width - 40; spacing: Theme.spacingM
        Rectangle {
            anchors.horizontalCenter: parent.horizontalCenter
            width: 56; height: 56; radius: 28; color: Theme.accentBadge
            AppIcon { anchors.centerIn: parent; width: 28; height: 28; name: "settingsRecorder"; color: Theme.accent }
        }
        Text { width: parent.width; horizontalAlignment: Text.AlignHCenter; text: I18n.t("calls_recorder_key") + I18n.refresh; font: TextStyles.medium(Theme.fontSmall); color: Theme.accent }
        Text { objectName: "crmTitle"; width: parent.width; horizontalAlignment: Text.AlignHCenter; wrapMode: Text.WordWrap; text: I18n.t("download_call_recorder_title") + I18n.refresh; font: TextStyles.bold(Theme.fontHeading); color: Theme.textPrimary }
        Rectangle {
            objectName: "crmVersion"
            visible: popup.version.length > 0
            anchors.horizontalCenter: parent.horizontalCenter
            width: versionText.implicitWidth + 20; height: visible ? 24 : 0; radius: 12; color: Theme.surfaceMuted
            Text { id: versionText; textFormat: Text.PlainText; anchors.centerIn: parent; text: I18n.ta("version_key", [popup.version]) + I18n.refresh; font: TextStyles.medium(Theme.fontCaption); color: Theme.textSecondary }
        }
        Text { width: parent.width; horizontalAlignment: Text.AlignHCenter; wrapMode: Text.WordWrap; text: I18n.t("download_call_recorder_description") + I18n.refresh; font: TextStyles.regular(Theme.fontBody); color: Theme.textTertiary }
        Rectangle {
            width: parent.width; height: rich.height + 24; radius: Theme.radiusM; color: Theme.backgroundAlt
            CustomRichTextWidget { id: rich; x: 12; y: 12; width: parent.width - 24; source: I18n.t("access_request_download") + I18n.refresh }
        }
        Text { width: parent.width; horizontalAlignment: Text.AlignHCenter; text: I18n.t("confirm_download") + I18n.refresh; font: TextStyles.medium(Theme.fontBody); color: Theme.textPrimary }
        Row {
            width: parent.width; spacing: Theme.spacingSm
            ButtonWidget { objectName: "crmCancel"; width: (parent.width - 10) / 2; text: "cancel"; fillColor: Theme.surfaceMuted; textColor: Theme.textPrimary; onPressed: Router.pop() }
            ButtonWidget {
                objectName: "crmConfirm"
                width: (parent.width - 10) / 2; text: "confirm"
                onPressed: {
                    // The sheet (and this item) goes with the pop; the action outlives it.
                    const done = popup.done
                    Router.pop()
                    if (done) done.call()
                }
            }
        }
    }
}
