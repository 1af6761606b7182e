import QtQuick
import Tarvo.UiKit
// A person's card: the round photo (the initials while there is none) with the company logo as a
// badge at its lower left, then the name on one line, the company and the position. The member's
// own card, and the header of a contact's pages.
Rectangle {
    id: card
    property string name
    property string photoUrl
    property string logoUrl
    property string companyName
    property string position
    property real photoSize: 80
    property real photoInset: 12
    property bool photoBorder: false
    implicitHeight: Math.max(photoSize + 2 * photoInset, texts.height + 2 * photoInset)
    radius: Theme.radiusM
    color: Theme.surface

    Item {
        id: photo
        objectName: "personalCardPhoto"
        x: card.photoInset
        anchors.verticalCenter: parent.verticalCenter
        width: card.photoSize; height: card.photoSize
        UserAvatarWidget {
            objectName: "personalCardAvatar"
            size: card.photoSize; fontSize: 28
            name: card.name; photoUrl: card.photoUrl
            initialsColor: Theme.neutralAlt; initialsTextColor: Theme.accent
        }
        Rectangle {
            visible: card.photoBorder
            anchors.fill: parent; radius: width / 2
            color: Theme.transparent; border.width: 1; border.color: Theme.borderRest
        }
        Rectangle {
            objectName: "personalCardLogo"
            visible: card.logoUrl.length > 0
            width: 42; height: 42; radius: Theme.radiusS
            anchors.left: parent.left; anchors.bottom: parent.bottom
            color: Theme.surface; border.width: 1; border.color: Theme.borderRest
            RoundPhoto {
                id: logo
                anchors.fill: parent; anchors.margins: 4
                radius: Math.max(0, parent.radius - 4)
                fit: "contain"
                showsLoading: true
                address: card.logoUrl
            }
            AppIcon { visible: !logo.ready; anchors.centerIn: parent; name: "logoMark"; width: 34; height: 34 }
        }
    }
    Column {
        id: texts
        anchors.left: photo.right; anchors.leftMargin: 12
        anchors.right: parent.right; anchors.rightMargin: card.photoInset
        anchors.verticalCenter: parent.verticalCenter
        spacing: 8
        Text {
            textFormat: Text.PlainText
            objectName: "personalCardName"
            width: parent.width
            text: card.name
            font: TextStyles.bold(Theme.fontTitle); color: Theme.textInk
            elide: Text.ElideRight; maximumLineCount: 1
        }
        Row {
            visible: card.companyName.length > 0
            spacing: 8
            AppIcon { name: "smsPosition"; width: 16; height: 16; color: Theme.textSecondary }
            Text { textFormat: Text.PlainText; objectName: "personalCardCompany"; width: texts.width - 24; text: card.companyName; font: TextStyles.medium(Theme.fontBody); color: Theme.textInk; wrapMode: Text.Wrap; maximumLineCount: 3; elide: Text.ElideRight }
        }
        Row {
            visible: card.position.length > 0
            spacing: 8
            AppIcon { name: "building4"; width: 16; height: 16; color: Theme.textSecondary }
            Text { textFormat: Text.PlainText; objectName: "personalCardPosition"; width: texts.width - 24; text: card.position; font: TextStyles.medium(Theme.fontBody); color: Theme.textInk; wrapMode: Text.Wrap; maximumLineCount: 3; elide: Text.ElideRight }
        }
    }
}
