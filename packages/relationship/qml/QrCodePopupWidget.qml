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
        // The mode's rows: built anew at each switch, the leaving ones fading and shrinking and
        // the coming ones growing and appearing, over a second.
        AnimatedRowsList {
            objectName: "qrRows"
            width: parent.width
            insertDuration: 1000
            model: VariantRowsModel {
                key: "kind"
                rows: sheet.controller.mode === 0 ? [{ kind: "codeHeader" }, { kind: "code" }]
                                                  : [{ kind: "messageHeader" }, { kind: "email" }, { kind: "notes" }]
            }
            delegate: AnimatedListRow {
                id: qrRow
                required property var row
                objectName: "qrRow_" + row.kind
                rowHeight: rowContent.item ? rowContent.item.implicitHeight : 0
                Loader {
                    id: rowContent
                    width: parent.width
                    sourceComponent: qrRow.row.kind === "code" ? codeRow
                                   : qrRow.row.kind === "email" ? emailRow
                                   : qrRow.row.kind === "notes" ? notesRow : headerRow
                }
                Component {
                    id: headerRow
                    Item {
                        implicitHeight: header.implicitHeight + 48
                        HeaderTextWidget {
                            id: header
                            objectName: "qrHeader"
                            x: 24; y: 24; width: parent.width - 48
                            titleKey: qrRow.row.kind === "codeHeader" ? "personal_card" : "send_personal_card"
                            subtitleKey: qrRow.row.kind === "codeHeader" ? "share_personal_card" : "send_personal_card_description"
                            alignment: Text.AlignHCenter
                            titleSize: Theme.fontTitle
                        }
                    }
                }
                Component {
                    id: codeRow
                    Item {
                        implicitHeight: 220
                        // With the code: the picture inside a 2-wide teal gradient border; without:
                        // the placeholder on pale grey.
                        Rectangle {
                            objectName: "qrCode"
                            readonly property bool hasCode: sheet.controller.qrImage.length > 0
                            anchors.horizontalCenter: parent.horizontalCenter
                            width: 220; height: 220
                            radius: Theme.radiusM
                            gradient: Gradient {
                                GradientStop { position: 0; color: sheet.controller.qrImage.length > 0 ? Theme.accentGradientTop : Theme.borderRest }
                                GradientStop { position: 1; color: sheet.controller.qrImage.length > 0 ? Theme.accentGradientBottom : Theme.borderRest }
                            }
                            Rectangle {
                                anchors.fill: parent; anchors.margins: 2
                                radius: parent.radius - 2
                                color: parent.hasCode ? Theme.surface : Theme.neutral
                                Behavior on color { ColorAnimation { duration: 500 } }
                            }
                            // The code's own quiet margin keeps its modules clear of the corners.
                            Image {
                                objectName: "qrCodeImage"
                                visible: parent.hasCode
                                anchors.fill: parent; anchors.margins: 4
                                source: sheet.controller.qrImage
                                fillMode: Image.PreserveAspectFit
                                smooth: false
                                Accessible.role: Accessible.Graphic
                                Accessible.name: I18n.t("personal_card") + I18n.refresh
                            }
                            AppIcon {
                                visible: !parent.hasCode
                                anchors.centerIn: parent
                                name: "placeholderImageIcon"; width: 48; height: 48; color: Theme.textSecondary
                            }
                        }
                    }
                }
                Component {
                    id: emailRow
                    Item {
                        implicitHeight: email.implicitHeight + 8
                        EditTextRoundedWidget {
                            id: email
                            objectName: "visitCardEmail"
                            x: 16; y: 4; width: parent.width - 32
                            labelKey: "email"; hintKey: "email"; keyId: "email"
                            keyboardType: "email"
                            isRequired: false
                            text: sheet.controller.email
                            errorMessageKey: sheet.controller.emailError
                            rightIconName: "smsIcon"
                            onChanged: function(value) { sheet.controller.email = value }
                        }
                    }
                }
                Component {
                    id: notesRow
                    Item {
                        implicitHeight: notes.implicitHeight + 8
                        EditTextRoundedWidget {
                            id: notes
                            objectName: "visitCardNotes"
                            x: 16; y: 4; width: parent.width - 32
                            labelKey: "notes"; hintKey: "notes"; keyId: "notes"
                            isRequired: false
                            multiLine: true
                            text: sheet.controller.notes
                            onChanged: function(value) { sheet.controller.notes = value }
                        }
                    }
                }
            }
        }
        Item { width: 1; height: 24 + 12 }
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
