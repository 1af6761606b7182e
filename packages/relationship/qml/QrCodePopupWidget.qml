import QtQuick
import Tarvo.UiKit
import Tarvo.Localization
import Tarvo.Desktop
import Tarvo.Relationship
// The member's visit card: the QR code the relationship service made for the member's link,
// shared as that link, or sent by e-mail with the code attached. The switch under the rows
// chooses the mode; the note typed in the e-mail mode stays on this sheet.
Item {
    id: sheet
    objectName: "qrCodePopup"
    property string name
    property QRCodeController controller: QRCodeController { name: sheet.name; onSent: Router.pop() }
    implicitHeight: column.height + 24

    Column {
        id: column
        width: sheet.width
        spacing: 0
        HeaderTextWidget {
            objectName: "qrHeader"
            x: 24; width: parent.width - 48
            titleKey: sheet.controller.mode === 0 ? "personal_card" : "send_personal_card"
            subtitleKey: sheet.controller.mode === 0 ? "share_personal_card" : "send_personal_card_description"
            alignment: Text.AlignHCenter
            titleSize: Theme.fontTitle
        }
        Item { width: 1; height: 24 }
        Rectangle {
            objectName: "qrCode"
            visible: sheet.controller.mode === 0
            anchors.horizontalCenter: parent.horizontalCenter
            width: 220; height: 220
            radius: Theme.radiusM
            color: sheet.controller.qrImage.length > 0 ? Theme.transparent : Theme.neutral
            border.width: 2
            border.color: sheet.controller.qrImage.length > 0 ? Theme.accent : Theme.borderRest
            Behavior on color { ColorAnimation { duration: 500 } }
            Image {
                objectName: "qrCodeImage"
                visible: sheet.controller.qrImage.length > 0
                anchors.fill: parent; anchors.margins: 4
                source: sheet.controller.qrImage
                fillMode: Image.PreserveAspectFit
                smooth: false
                Accessible.role: Accessible.Graphic
                Accessible.name: I18n.t("personal_card") + I18n.refresh
            }
            AppIcon {
                visible: sheet.controller.qrImage.length === 0
                anchors.centerIn: parent
                name: "placeholderImageIcon"; width: 48; height: 48; color: Theme.textSecondary
            }
        }
        Column {
            visible: sheet.controller.mode !== 0
            x: 16; width: parent.width - 32
            spacing: 8
            EditTextRoundedWidget {
                objectName: "visitCardEmail"
                width: parent.width
                labelKey: "email"; hintKey: "email"; keyId: "email"
                keyboardType: "email"
                isRequired: false
                text: sheet.controller.email
                errorMessageKey: sheet.controller.emailError
                rightIconName: "smsIcon"
                onChanged: function(value) { sheet.controller.email = value }
            }
            EditTextRoundedWidget {
                objectName: "visitCardNotes"
                width: parent.width
                labelKey: "notes"; hintKey: "notes"; keyId: "notes"
                isRequired: false
                multiLine: true
                text: sheet.controller.notes
                onChanged: function(value) { sheet.controller.notes = value }
            }
        }
        Item { width: 1; height: 12 }
        Row {
            objectName: "qrModeToggle"
            anchors.horizontalCenter: parent.horizontalCenter
            spacing: 0
            Repeater {
                model: ["gallery", "smsIcon"]
                delegate: BouncingWidget {
                    required property string modelData
                    required property int index
                    objectName: "qrMode" + index
                    width: 64; height: 36
                    Accessible.name: I18n.t(index === 0 ? "share_qr_code" : "send_personal_card") + I18n.refresh
                    Accessible.role: Accessible.RadioButton
                    Accessible.checked: sheet.controller.mode === index
                    onPressed: sheet.controller.setMode(index)
                    Rectangle {
                        anchors.fill: parent
                        radius: height / 2
                        gradient: Gradient {
                            GradientStop { position: 0; color: sheet.controller.mode === index ? Theme.accentGradientTop : Theme.neutral }
                            GradientStop { position: 1; color: sheet.controller.mode === index ? Theme.accentGradientBottom : Theme.neutral }
                        }
                        AppIcon {
                            anchors.centerIn: parent
                            name: modelData; width: 20; height: 20
                            color: sheet.controller.mode === index ? Theme.textOnAccent : Theme.textSecondary
                        }
                    }
                }
            }
        }
        Item { width: 1; height: 48 }
        TwoButtonsRowWidget {
            objectName: "qrButtons"
            x: 16; width: parent.width - 32
            leftTextKey: "close"
            rightTextKey: sheet.controller.rightTitleKey
            onLeftPressed: function() { Router.pop() }
            onRightPressed: function() { sheet.controller.onSave() }
        }
    }
}
