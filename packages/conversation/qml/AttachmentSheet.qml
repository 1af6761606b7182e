import QtQuick
import Tarvo.UiKit
import Tarvo.Localization
import Tarvo.Desktop
import Tarvo.Conversation
// What to attach, as a sheet: pictures and videos, documents, a photo from the camera, or a poll.
// A tap closes the sheet, then hands the option ("media", "document", "camera", "poll") to
// `onPicked`; the close button reports nothing.
Item {
    id: sheet
    objectName: "attachmentSheet"
    property string routeName
    property bool inDesktopDialog: false
    property var onPicked: null
    implicitHeight: column.height + 16

    Column {
        id: column
        width: parent.width
        topPadding: sheet.inDesktopDialog ? 12 : 8
        spacing: 4
        Rectangle {
            objectName: "sheetHandle"
            visible: !sheet.inDesktopDialog
            anchors.horizontalCenter: parent.horizontalCenter
            width: 40; height: 4; radius: 2; color: Theme.borderStrong
        }
        Item {
            width: parent.width; height: 48
            Text {
                x: 20; anchors.verticalCenter: parent.verticalCenter
                text: I18n.t("attach_title") + I18n.refresh
                font: TextStyles.bold(Theme.fontTitle); color: Theme.textPrimary
            }
            AppIcon {
                objectName: "attachmentClose"
                anchors.right: parent.right; anchors.rightMargin: 20; anchors.verticalCenter: parent.verticalCenter
                width: 24; height: 24; name: "closeSquare"; color: Theme.textSecondary
                Accessible.role: Accessible.Button
                Accessible.name: I18n.t("close") + I18n.refresh
                Accessible.onPressAction: Router.pop()
                MouseArea { anchors.fill: parent; anchors.margins: -6; onClicked: Router.pop() }
            }
        }
        Repeater {
            model: ChatComponents.attachmentOptions(true)
            delegate: AttachmentOptionRow {
                x: 8; width: column.width - 16
                onChosen: (value) => {
                    const picked = sheet.onPicked
                    Router.pop()
                    if (picked) picked.call(value)
                }
            }
        }
    }
}
