import QtQuick
import Tarvo.UiKit
import Tarvo.Localization
import Tarvo.Desktop
import Tarvo.Relationship
// A contact's QR code as the relationship service drew it, with the button that offers the link
// the code holds; the dialog stays open after sharing.
Item {
    id: dialog
    objectName: "shareContactPopup"
    property string qrImage
    property QtObject share: null
    implicitHeight: column.height + 64

    Column {
        id: column
        x: 16; y: 32
        width: dialog.width - 32
        spacing: 0
        Image {
            objectName: "shareContactCode"
            anchors.horizontalCenter: parent.horizontalCenter
            width: Math.min(parent.width, 240); height: width
            source: dialog.qrImage
            fillMode: Image.PreserveAspectFit
            smooth: false
            Accessible.role: Accessible.Graphic
            Accessible.name: I18n.t("share_contact") + I18n.refresh
        }
        Text {
            width: parent.width
            horizontalAlignment: Text.AlignHCenter
            text: I18n.t("share_contact") + I18n.refresh
            font: TextStyles.bold(Theme.fontHeading); color: Theme.textInk
        }
        Item { width: 1; height: 24 }
        TwoButtonsRowWidget {
            objectName: "shareContactButtons"
            width: parent.width
            fontSize: 14
            leftTextKey: "share_qr_code"
            leftIcon: "viber"
            rightTextKey: "close"
            onLeftPressed: function() { if (dialog.share) dialog.share.call() }
            onRightPressed: function() { Router.pop() }
        }
    }
}
