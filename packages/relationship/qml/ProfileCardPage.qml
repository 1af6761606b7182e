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
                    onViewAll: function() { page.controller.editProfile() }
                }
                Item { width: 1; height: 24 }
                Rectangle {
                    objectName: "personalCard"
                    width: parent.width
                    height: visible ? Math.max(144, personText.height + 24) : 0
                    visible: page.controller.person.fullName !== undefined
                    radius: Theme.radiusM
                    color: Theme.surface
                    Item {
                        id: photo
                        x: 12; y: 12
                        width: 120; height: 120
                        UserAvatarWidget {
                            objectName: "personalCardPhoto"
                            size: 120; fontSize: 28
                            name: page.controller.person.fullName || ""
                            photoUrl: page.controller.person.photo || ""
                            initialsColor: Theme.neutralAlt
                        }
                        Rectangle {
                            visible: (page.controller.person.logo || "").length > 0
                            width: 42; height: 42; radius: Theme.radiusS
                            anchors.left: parent.left; anchors.bottom: parent.bottom
                            color: Theme.surface; border.width: 1; border.color: Theme.borderRest
                            CustomNetworkImage {
                                anchors.fill: parent; anchors.margins: 4
                                imageUrl: page.controller.person.logo || ""
                                fillMode: Image.PreserveAspectFit
                                placeholder: Component { AppIcon { name: "logoMark"; width: 34; height: 34 } }
                            }
                        }
                    }
                    Column {
                        id: personText
                        anchors.left: photo.right; anchors.leftMargin: 12
                        anchors.right: parent.right; anchors.rightMargin: 12
                        anchors.verticalCenter: parent.verticalCenter
                        spacing: 8
                        Text {
                            textFormat: Text.PlainText
                            objectName: "personalCardName"
                            width: parent.width
                            text: page.controller.person.fullName || ""
                            font: TextStyles.bold(Theme.fontTitle); color: Theme.textInk
                            elide: Text.ElideRight; maximumLineCount: 1
                        }
                        Row {
                            visible: (page.controller.person.companyName || "").length > 0
                            spacing: 8
                            AppIcon { name: "smsPosition"; width: 16; height: 16; color: Theme.textSecondary }
                            Text { textFormat: Text.PlainText; width: personText.width - 24; text: page.controller.person.companyName || ""; font: TextStyles.medium(Theme.fontBody); color: Theme.textInk; wrapMode: Text.Wrap; maximumLineCount: 3; elide: Text.ElideRight }
                        }
                        Row {
                            visible: (page.controller.person.position || "").length > 0
                            spacing: 8
                            AppIcon { name: "building4"; width: 16; height: 16; color: Theme.textSecondary }
                            Text { textFormat: Text.PlainText; width: personText.width - 24; text: page.controller.person.position || ""; font: TextStyles.medium(Theme.fontBody); color: Theme.textInk; wrapMode: Text.Wrap; maximumLineCount: 3; elide: Text.ElideRight }
                        }
                    }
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
                                radius: Theme.radiusM
                                color: Theme.neutral
                                border.width: 1
                                border.color: modelData.selected ? Theme.accentSoft : Theme.borderRest
                                AppIcon {
                                    anchors.centerIn: parent
                                    name: modelData.icon
                                    width: modelData.iconSize; height: modelData.iconSize
                                    color: modelData.selected ? Theme.accent : Theme.textSecondary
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
                            color: Theme.neutral
                            Column {
                                id: infoText
                                x: 12; y: 12
                                width: parent.width - 64
                                spacing: 2
                                Text { textFormat: Text.PlainText; text: I18n.t(modelData.label) + I18n.refresh; font: TextStyles.regular(Theme.fontCaption); color: Theme.textSecondary }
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
