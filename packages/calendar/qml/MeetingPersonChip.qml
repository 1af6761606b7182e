import QtQuick
import Tarvo.UiKit
import Tarvo.Localization

// A chosen colleague: avatar, the first word of their name and a remove control.
Rectangle {
    id: chip
    property var person: ({})
    objectName: "meetingPerson_" + (person.ssoId || "")
    signal remove()
    width: row.implicitWidth + 12; height: 28; radius: 14
    color: Theme.accentTint
    Accessible.role: Accessible.StaticText
    Accessible.name: person.name || ""
    Row {
        id: row
        anchors.centerIn: parent
        spacing: 6
        MeetingAvatar { anchors.verticalCenter: parent.verticalCenter; person: chip.person; size: 22 }
        Text { textFormat: Text.PlainText; anchors.verticalCenter: parent.verticalCenter; text: chip.person.firstWord || ""; font: TextStyles.medium(Theme.fontSmall); color: Theme.textPrimary }
        AppIcon {
            anchors.verticalCenter: parent.verticalCenter
            width: 12; height: 12; name: "closeX"; color: Theme.textSecondary
            Accessible.role: Accessible.Button
            Accessible.name: I18n.t("remove") + I18n.refresh
            MouseArea { anchors.fill: parent; onClicked: chip.remove() }
        }
    }
}
