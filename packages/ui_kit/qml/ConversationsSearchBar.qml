import QtQuick
import Tarvo.UiKit
import Tarvo.Localization
// The search field under a navigation bar (the conversations' and the tasks tab's): a pill with a
// grey search icon and the field, focused as soon as it shows. Every edit reports the whole text; a text set from outside (the query
// cleared elsewhere) replaces the field's, with the cursor at its end.
Item {
    id: bar
    objectName: "conversationsSearchBar"
    property string text
    signal edited(string text)
    width: parent ? parent.width : 360
    height: 52
    onTextChanged: if (field.text !== text) { field.text = text; field.cursorPosition = field.text.length }

    Rectangle {
        x: 16; width: parent.width - 32; height: 40
        anchors.verticalCenter: parent.verticalCenter
        radius: height / 2
        color: Theme.surfaceField
        AppIcon { id: icon; x: 12; anchors.verticalCenter: parent.verticalCenter; width: 18; height: 18; name: "searchNormal"; color: Theme.iconMuted }
        TextInput {
            id: field
            objectName: "conversationsSearchField"
            x: icon.x + icon.width + 8; width: parent.width - x - 12
            anchors.verticalCenter: parent.verticalCenter
            font: TextStyles.regular(Theme.fontBody)
            color: Theme.textPrimary
            clip: true
            focus: true
            Accessible.role: Accessible.EditableText
            Accessible.name: I18n.t("search") + I18n.refresh
            Component.onCompleted: { text = bar.text; forceActiveFocus() }
            onTextEdited: bar.edited(text)
            Text {
                visible: field.text.length === 0
                text: I18n.t("search") + I18n.refresh
                font: field.font; color: Theme.textHint
            }
        }
    }
}
