import QtQuick
import Tarvo.UiKit
import Tarvo.Localization
import Tarvo.Relationship
// A contact's action menu: one pill row per action; a row closes the menu and acts.
Column {
    id: menu
    objectName: "menuPopup"
    property var rows: []
    property var contactId: null
    property string phoneNumber
    property string email
    property string contactName
    property var reminderId: null
    property QtObject onSave: null
    property MethodUtils actions: MethodUtils {}
    spacing: 8
    bottomPadding: 8
    Repeater {
        model: menu.rows
        delegate: Rectangle {
            required property var modelData
            required property int index
            objectName: "menuRow" + index
            width: menu.width; height: 48; radius: 50
            color: Theme.transparent
            border.color: menu.actions.isDanger(modelData.type) ? Theme.danger : Theme.borderSoft
            Accessible.role: Accessible.Button
            Accessible.name: I18n.t(modelData.titleKey) + I18n.refresh
            Accessible.onPressAction: menu.act(modelData.type)
            Text {
                textFormat: Text.PlainText
                x: 20; anchors.verticalCenter: parent.verticalCenter
                text: I18n.t(modelData.titleKey) + I18n.refresh
                font: TextStyles.regular(Theme.fontSubtitle)
                color: menu.actions.isDanger(modelData.type) ? Theme.danger : Theme.textInk
            }
            MouseArea { anchors.fill: parent; onClicked: menu.act(modelData.type) }
        }
    }
    function act(type) { menu.actions.run(type, menu.contactId, menu.phoneNumber, menu.email, menu.reminderId, menu.onSave, menu.contactName) }
}
