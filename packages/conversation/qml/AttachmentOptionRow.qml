import QtQuick
import Tarvo.UiKit
import Tarvo.Localization
// One kind of attachment: its badge (the option's icon in white on a circle of its colour), its
// title and a one-line description; it highlights while hovered or pressed.
Rectangle {
    id: option
    required property var modelData
    signal chosen(string value)
    objectName: "attachOption_" + modelData.value
    height: 56; radius: Theme.radiusS
    opacity: modelData.enabled === false ? 0.5 : 1
    color: area.pressed || area.containsMouse || activeFocus ? Theme.surfaceNavBar : Theme.transparent
    Accessible.role: Accessible.MenuItem
    Accessible.name: I18n.t(modelData.title) + I18n.refresh
    Accessible.onPressAction: option.chosen(modelData.value)
    function badge(name) {
        return name === "media" ? Theme.hueSky : name === "document" ? Theme.hueIndigo
             : name === "camera" ? Theme.huePink : Theme.accent
    }
    Rectangle {
        x: 8; anchors.verticalCenter: parent.verticalCenter
        width: 36; height: 36; radius: 18
        color: option.badge(option.modelData.value)
        AppIcon { anchors.centerIn: parent; width: 18; height: 18; name: option.modelData.icon; color: Theme.textOnAccent }
    }
    Column {
        x: 56; width: parent.width - 66; anchors.verticalCenter: parent.verticalCenter
        Text { textFormat: Text.PlainText; width: parent.width; text: I18n.t(option.modelData.title) + I18n.refresh; font: TextStyles.medium(Theme.fontBody); color: Theme.textPrimary; elide: Text.ElideRight }
        Text { textFormat: Text.PlainText; width: parent.width; text: I18n.t(option.modelData.description) + I18n.refresh; font: TextStyles.regular(Theme.fontCaption); color: Theme.textSecondary; elide: Text.ElideRight; maximumLineCount: 1 }
    }
    MouseArea { id: area; anchors.fill: parent; hoverEnabled: true; onClicked: option.chosen(option.modelData.value) }
}
