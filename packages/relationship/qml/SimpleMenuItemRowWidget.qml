import QtQuick
import Tarvo.UiKit
import Tarvo.Localization
// One pill row of a simple menu: the type's icon, its title and, for the edit and dismiss rows,
// a line saying what it does. A selected row is filled; "remove" is drawn in the alert colour.
// Rows naming people carry their own `title` and `description`, shown as they are.
Rectangle {
    id: row
    property var item: ({})
    property bool selected: false
    property var onTap: null
    readonly property bool danger: item.danger === true
    implicitHeight: Math.max(48, texts.implicitHeight + 16)
    radius: 50
    color: selected ? Theme.neutral : Theme.transparent
    border.width: selected ? 0 : 1
    border.color: danger ? Theme.alert : Theme.borderSoft
    scale: mouse.pressed ? 0.97 : 1
    Accessible.role: Accessible.Button
    readonly property string titleText: item.title !== undefined ? item.title : I18n.t(item.titleKey || "") + I18n.refresh
    readonly property string descriptionText: item.description !== undefined ? item.description
        : (item.descriptionKey || "").length > 0 ? I18n.t(item.descriptionKey) + I18n.refresh : ""
    Accessible.name: titleText
    Accessible.onPressAction: if (row.onTap) row.onTap()
    AppIcon {
        id: icon
        x: 20; anchors.verticalCenter: parent.verticalCenter
        width: 20; height: 20
        name: row.item.icon || ""
        color: row.item.redIcon === true ? Theme.alert : Theme.iconMuted
    }
    Column {
        id: texts
        x: (row.item.icon || "").length > 0 ? icon.x + icon.width + 12 : 20
        width: row.width - x - 20
        anchors.verticalCenter: parent.verticalCenter
        spacing: 2
        Text {
            textFormat: Text.PlainText
            text: row.titleText
            font: TextStyles.regular(Theme.fontSubtitle)
            color: row.danger ? Theme.alert : Theme.textInk
        }
        Text {
            textFormat: Text.PlainText
            visible: row.descriptionText.length > 0
            width: parent.width; wrapMode: Text.Wrap
            text: row.descriptionText
            font: TextStyles.regular(Theme.fontBody)
            color: Theme.textSecondary
        }
    }
    MouseArea { id: mouse; anchors.fill: parent; onClicked: if (row.onTap) row.onTap() }
}
