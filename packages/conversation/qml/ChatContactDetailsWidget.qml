import QtQuick
import Tarvo.UiKit
import Tarvo.Localization
// A direct chat's contact card: the e-mail and the phone as written. A tap writes to the person
// (a "mailto:" address) or dials the number's digits and "+"; a long press copies the shown value
// and opens nothing. Nothing shows without either.
Column {
    id: details
    objectName: "chatContactDetails"
    property string email
    property string phone
    // The chat info controller: it opens and copies.
    property var controller: null
    visible: email.length > 0 || phone.length > 0
    spacing: 8

    Text {
        text: I18n.t("contact_details") + I18n.refresh
        font: TextStyles.medium(12); color: Theme.textSecondary
    }
    Rectangle {
        width: details.width; height: rows.height
        radius: 12; color: Theme.surface; border.color: Theme.borderSoft; clip: true
        Column {
            id: rows
            width: parent.width
            Repeater {
                model: [
                    { key: "email", icon: "mailIcon", value: details.email, shown: details.email.length > 0 },
                    { key: "phone_number", icon: "phoneIcon", value: details.phone, shown: details.phone.length > 0 }
                ]
                Item {
                    objectName: "contactRow_" + modelData.key
                    visible: modelData.shown
                    width: rows.width; height: visible ? 56 : 0
                    Accessible.role: Accessible.Button
                    Accessible.name: modelData.value
                    Accessible.onPressAction: area.openRow()
                    Rectangle {
                        visible: index === 1 && details.email.length > 0
                        x: 52; width: parent.width - x; height: 1; color: Theme.dividerRow
                    }
                    AppIcon { x: 16; anchors.verticalCenter: parent.verticalCenter; width: 20; height: 20; name: modelData.icon; color: Theme.iconMuted }
                    Column {
                        x: 52; width: parent.width - x - 16; anchors.verticalCenter: parent.verticalCenter
                        Text { textFormat: Text.PlainText; text: I18n.t(modelData.key) + I18n.refresh; font: TextStyles.regular(12); color: Theme.textSecondary }
                        Text {
                            textFormat: Text.PlainText
                            objectName: "contactValue"
                            width: parent.width; text: modelData.value; elide: Text.ElideRight; maximumLineCount: 1
                            font: TextStyles.medium(15); color: Theme.textPrimary
                        }
                    }
                    MouseArea {
                        id: area
                        anchors.fill: parent; cursorShape: Qt.PointingHandCursor
                        function openRow() {
                            if (!details.controller) return
                            if (modelData.key === "email") details.controller.openContactEmail(modelData.value)
                            else details.controller.openContactPhone(modelData.value)
                        }
                        onClicked: openRow()
                        onPressAndHold: if (details.controller) details.controller.copyContact(modelData.value)
                    }
                }
            }
        }
    }
}
