import QtQuick
import Tarvo.UiKit
// The signed-in member in the settings list: the round photo (or initials), the full name and the
// e-mail address.
Row {
    id: row
    objectName: "currentUserRow"
    property var item: ({ photo: "", fullName: "", email: "" })
    width: parent ? parent.width : 360
    spacing: Theme.spacingM
    UserAvatarWidget {
        objectName: "currentUserPhoto"
        size: 80; fontSize: 28; initialsColor: Theme.initials
        name: row.item.fullName || ""
        photoUrl: row.item.photo || ""
        anchors.verticalCenter: parent.verticalCenter
    }
    Column {
        width: row.width - 80 - row.spacing
        anchors.verticalCenter: parent.verticalCenter
        spacing: 6
        Text { textFormat: Text.PlainText; objectName: "currentUserName"; width: parent.width; text: row.item.fullName || ""; font: TextStyles.bold(Theme.fontHeading); color: Theme.textPrimary; elide: Text.ElideRight }
        Text { textFormat: Text.PlainText; objectName: "currentUserEmail"; width: parent.width; text: row.item.email || ""; font: TextStyles.regular(Theme.fontBody); color: Theme.textSecondary; elide: Text.ElideRight }
    }
}
