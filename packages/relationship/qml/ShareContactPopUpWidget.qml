import QtQuick
import Tarvo.UiKit
import Tarvo.Localization
import Tarvo.Desktop
import Tarvo.Relationship
// A contact's QR code as the relationship service drew it, in a white card centred over the
// window, with the button that offers the link the code holds; the dialog stays open after
// sharing and closes by its close button or a tap outside the card.
BaseView {
    id: dialog
    objectName: "shareContactPopup"
    property string routeName
    property bool inDesktopDialog: false
    property string qrImage
    property QtObject share: null
    // The card is the dialog; the rest of the window is outside it.
    passesTapsOutside: true

    builder: Component {
        Item {
            Rectangle {
                id: card
                objectName: "shareContactCard"
                anchors.centerIn: parent
                width: Math.min(parent.width - 64, 420)
                height: Math.min(parent.height - 64, column.implicitHeight + 64)
                radius: 20
                color: Theme.surface
                Accessible.role: Accessible.Dialog
                Accessible.name: I18n.t("share_contact") + I18n.refresh
                // A tap on the card itself is no tap outside.
                MouseArea { anchors.fill: parent }
                Column {
                    id: column
                    x: 32; y: 32
                    width: parent.width - 64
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
                        textFormat: Text.PlainText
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
                        onRightPressed: function() { Router.closeRoute(dialog.routeName) }
                    }
                }
            }
        }
    }
}
