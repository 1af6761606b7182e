import QtQuick
import Tarvo.UiKit
import Tarvo.Localization
import Tarvo.Desktop
import Tarvo.Relationship
// The member's own visit card: the card, the share and preview actions, the four social cards and
// the information cards with their copy buttons. The card is made when the page opens.
BasePage {
    id: page
    objectName: "profileCardPage"
    property ProfileCardController controller: ProfileCardController {}
    backgroundColor: Theme.backgroundMiniApp
    bodyColor: Theme.backgroundMiniApp
    Component.onCompleted: controller.initItem()

    appBar: Component {
        SimpleNavBar {
            objectName: "profileCardNavBar"
            titleKey: "account_information"
            textColor: Theme.textInk
            onPressBackButton: function() { Router.pop() }
        }
    }

    builder: Component {
        Flickable {
            objectName: "profileCardScroll"
            contentHeight: column.height + 48
            clip: true
            Column {
                id: column
                x: 24; y: 24
                width: parent.width - 48
                spacing: 0
                SectionHeaderWidget {
                    objectName: "profileCardHeader"
                    width: parent.width
                    titleText: I18n.t("account_information") + I18n.refresh
                    valueText: I18n.t("edit") + I18n.refresh
                    icon: "edit2"; iconColor: Theme.textInk
                    onViewAll: function() { page.controller.editProfile() }
                }
                Item { width: 1; height: 24 }
                PersonalCardWidget {
                    objectName: "personalCard"
                    width: parent.width
                    height: visible ? implicitHeight : 0
                    visible: page.controller.person.fullName !== undefined
                    photoSize: 120
                    name: page.controller.person.fullName || ""
                    photoUrl: page.controller.person.photo || ""
                    logoUrl: page.controller.person.logo || ""
                    companyName: page.controller.person.companyName || ""
                    position: page.controller.person.position || ""
                }
                Item { width: 1; height: 24 }
                Row {
                    width: parent.width
                    spacing: 12
                    ButtonWidget {
                        objectName: "shareCardButton"
                        width: (parent.width - 12) / 2
                        buttonHeight: 44; fontSize: 14
                        text: "share_card"
                        backgroundColor: Theme.transparent; borderColor: Theme.borderChip; textColor: Theme.textInk
                        onPressed: page.controller.shareCard()
                    }
                    ButtonWidget {
                        objectName: "previewCardButton"
                        width: (parent.width - 12) / 2
                        buttonHeight: 44; fontSize: 14
                        text: "preview_card"
                        onPressed: page.controller.previewCard()
                    }
                }
                Item { width: 1; height: 16 }
                Row {
                    objectName: "socialCards"
                    width: parent.width
                    height: 60
                    spacing: 8
                    Repeater {
                        model: page.controller.socialCards
                        delegate: BouncingWidget {
                            required property var modelData
                            required property int index
                            objectName: "socialCard" + index
                            width: (parent.width - 24) / 4; height: 56
                            enabled: modelData.selected
                            Accessible.name: modelData.icon
                            onPressed: page.controller.openSocialCard(modelData.type)
                            Rectangle {
                                anchors.fill: parent
                                objectName: "socialCardBox" + index
                                radius: Theme.radiusM
                                color: Theme.surfaceField
                                border.width: 1
                                // A card with a value is outlined and its icon tinted in half-strength teal.
                                border.color: modelData.selected ? Qt.rgba(Theme.accent.r, Theme.accent.g, Theme.accent.b, 0.5) : Theme.borderChip
                                AppIcon {
                                    anchors.centerIn: parent
                                    name: modelData.icon
                                    width: modelData.iconSize; height: modelData.iconSize
                                    color: modelData.selected ? Theme.accent : Theme.textHint
                                    opacity: modelData.selected ? 0.5 : 1
                                }
                            }
                        }
                    }
                }
                Item { width: 1; height: 12 }
                Repeater {
                    model: page.controller.infoItems
                    delegate: Item {
                        required property var modelData
                        required property int index
                        width: column.width
                        height: infoBox.height + 16
                        Rectangle {
                            id: infoBox
                            objectName: "infoCard" + index
                            y: 8
                            width: parent.width
                            height: infoText.height + 24
                            radius: Theme.radiusM
                            color: Theme.surfaceField
                            Column {
                                id: infoText
                                x: 12; y: 12
                                width: parent.width - 64
                                spacing: 2
                                Text { textFormat: Text.PlainText; text: I18n.t(modelData.label) + I18n.refresh; font: TextStyles.regular(Theme.fontCaption); color: Theme.textHint }
                                Text { textFormat: Text.PlainText; objectName: "infoValue" + index; width: parent.width; text: modelData.value; font: TextStyles.medium(Theme.fontSubtitle); color: Theme.textInk; wrapMode: Text.Wrap }
                            }
                            BouncingWidget {
                                objectName: "infoCopy" + index
                                anchors.right: parent.right; anchors.rightMargin: 12
                                anchors.verticalCenter: parent.verticalCenter
                                width: 32; height: 32
                                Accessible.name: I18n.t("copy") + " " + I18n.t(modelData.label) + I18n.refresh
                                onPressed: page.controller.copy(modelData.value)
                                AppIcon { anchors.centerIn: parent; name: "copy"; width: 16; height: 16; color: Theme.textInk }
                            }
                        }
                    }
                }
            }
        }
    }
}
