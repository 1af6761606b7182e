import QtQuick
import Tarvo.UiKit
import Tarvo.Localization
// One colleague of a picker: the avatar, the name over the grey subtitle, and at the end the
// selection circle, a grey label of why the row cannot be picked, or a chevron. A row that cannot
// be tapped is drawn at half opacity.
Rectangle {
    id: row
    objectName: "colleagueRow"
    property var colleague: ({})
    property bool tappable: true
    property bool multiSelect: false
    property bool selected: false
    property string disabledLabel
    property bool showDivider: false
    signal tapped()
    width: parent ? parent.width : 360
    height: 60
    color: area.containsMouse && row.tappable ? Theme.surfaceAlt : Theme.transparent
    opacity: tappable ? 1 : 0.5
    Accessible.role: Accessible.ListItem
    Accessible.name: colleague.name || ""
    Accessible.checkable: multiSelect
    Accessible.checked: selected
    // Why the row cannot be picked ("member", "in the call"), else the subtitle.
    Accessible.description: (disabledLabel.length > 0 ? I18n.t(disabledLabel) : (colleague.subtitle || "")) + I18n.refresh
    Accessible.onPressAction: if (tappable) tapped()
    Rectangle { visible: row.showDivider; x: avatar.x + avatar.width + 12; width: parent.width - x; height: 1; color: Theme.dividerRow }
    UserAvatarWidget {
        id: avatar
        x: 14; anchors.verticalCenter: parent.verticalCenter
        size: 40; fontSize: 16
        name: row.colleague.name || ""
        photoUrl: row.colleague.photoUrl || ""
    }
    Column {
        x: avatar.x + avatar.width + 12
        width: parent.width - x - trailing.width - 24
        anchors.verticalCenter: parent.verticalCenter
        Text { textFormat: Text.PlainText; width: parent.width; text: row.colleague.name || ""; elide: Text.ElideRight; font: TextStyles.medium(Theme.fontBodyLarge); color: Theme.textPrimary }
        Text { textFormat: Text.PlainText; width: parent.width; text: row.colleague.subtitle || ""; elide: Text.ElideRight; font: TextStyles.regular(Theme.fontSmall); color: Theme.textMuted }
    }
    Item {
        id: trailing
        anchors.right: parent.right; anchors.rightMargin: 12
        anchors.verticalCenter: parent.verticalCenter
        width: row.disabledLabel.length > 0 ? label.implicitWidth : 22; height: 22
        Text { id: label; textFormat: Text.PlainText; visible: row.disabledLabel.length > 0; anchors.verticalCenter: parent.verticalCenter; text: I18n.t(row.disabledLabel) + I18n.refresh; font: TextStyles.regular(Theme.fontSmall); color: Theme.textMuted }
        AppIcon {
            visible: row.disabledLabel.length === 0
            anchors.fill: parent
            name: row.multiSelect ? (row.selected ? "selectCircle" : "unselectCircle") : "chevronRightThin"
            color: row.multiSelect && row.selected ? Theme.accent : Theme.iconMuted
        }
    }
    MouseArea { id: area; anchors.fill: parent; hoverEnabled: true; enabled: row.tappable; cursorShape: Qt.PointingHandCursor; onClicked: row.tapped() }
}
