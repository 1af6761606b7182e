import QtQuick
import Tarvo.UiKit
import Tarvo.Localization
// A preview over the composer's field: a title (the reply's "Reply to …", or "Editing message"),
// one line of the message and a button that ends the reply or the edit.
Rectangle {
    id: preview
    property string title
    property string body
    property var closeAction: null
    height: visible ? 44 : 0
    radius: Theme.radiusS
    color: Theme.surfaceMuted
    Rectangle { width: 3; height: parent.height - 12; y: 6; x: 6; radius: 1.5; color: Theme.accent }
    Column {
        x: 16; width: parent.width - 56
        anchors.verticalCenter: parent.verticalCenter
        Text { textFormat: Text.PlainText; width: parent.width; text: preview.title; font: TextStyles.bold(Theme.fontCaption); color: Theme.accent; elide: Text.ElideRight }
        Text { textFormat: Text.PlainText; width: parent.width; text: preview.body; font: TextStyles.regular(Theme.fontCaption); color: Theme.textSecondary; elide: Text.ElideRight }
    }
    Item {
        objectName: "previewClose"
        anchors { right: parent.right; rightMargin: 6; verticalCenter: parent.verticalCenter }
        width: 32; height: 32
        Accessible.role: Accessible.Button
        Accessible.name: I18n.t("cancel") + I18n.refresh
        AppIcon { anchors.centerIn: parent; width: 16; height: 16; name: "closeThin"; color: Theme.textSecondary }
        MouseArea { anchors.fill: parent; onClicked: if (preview.closeAction) preview.closeAction() }
    }
}
