import QtQuick
import Tarvo.UiKit
import Tarvo.Localization
import Tarvo.Conversation
// The scrolling body of a people picker: the page's header content, the search field, the picked
// colleagues as chips (multi-select), a caption, the colleague rows and the loaders. Near the end
// of the list it asks for the next page.
Flickable {
    id: body
    objectName: "colleaguePickerBody"
    property ColleaguePickerController controller
    property bool multiSelect: false
    property bool autofocus: true
    property Component header: null
    // Given a colleague, the key of why it cannot be picked, or "".
    property var disabledLabel: null
    signal colleagueTapped(var colleague)
    clip: true
    contentWidth: width
    contentHeight: column.height + 16
    onContentYChanged: if (contentHeight - contentY - height < 300) controller.loadMore()

    Column {
        id: column
        x: 16; width: body.width - 32
        spacing: 12
        topPadding: 8
        Loader { width: parent.width; sourceComponent: body.header; visible: body.header !== null }
        Rectangle {
            width: parent.width; height: 40; radius: 20; color: Theme.surfaceField
            AppIcon { id: icon; x: 12; anchors.verticalCenter: parent.verticalCenter; width: 18; height: 18; name: "searchNormal"; color: Theme.iconMuted }
            TextInput {
                id: field
                objectName: "colleagueSearchField"
                x: icon.x + icon.width + 8; width: parent.width - x - 12
                anchors.verticalCenter: parent.verticalCenter
                font: TextStyles.regular(Theme.fontBody); color: Theme.textPrimary; clip: true
                Accessible.role: Accessible.EditableText
                Accessible.name: I18n.t("search_colleagues") + I18n.refresh
                Component.onCompleted: if (body.autofocus) forceActiveFocus()
                onTextEdited: body.controller.query = text
                Text { visible: field.text.length === 0; text: I18n.t("search_colleagues") + I18n.refresh; font: field.font; color: Theme.textHint }
            }
        }
        Flow {
            objectName: "pickedChips"
            visible: body.multiSelect && body.controller.selected.length > 0
            width: parent.width; spacing: 6
            Repeater {
                // By member: the chips already picked stay as one more is picked or one leaves.
                model: VariantRowsModel { key: "id"; rows: body.controller.selected }
                Rectangle {
                    id: chip
                    required property var row
                    objectName: "chip_" + row.id
                    height: 30; radius: 15; width: chipRow.implicitWidth + 16
                    color: Theme.accentWash
                    Accessible.role: Accessible.Button
                    Accessible.name: chip.row.firstWord
                    Accessible.onPressAction: body.controller.toggle(chip.row.id)
                    Row {
                        id: chipRow
                        x: 4; anchors.verticalCenter: parent.verticalCenter; spacing: 6
                        UserAvatarWidget { size: 24; fontSize: 10; name: chip.row.name; photoUrl: chip.row.photoUrl }
                        Text { textFormat: Text.PlainText; anchors.verticalCenter: parent.verticalCenter; text: chip.row.firstWord; font: TextStyles.medium(Theme.fontSmall); color: Theme.accent }
                        AppIcon { anchors.verticalCenter: parent.verticalCenter; width: 12; height: 12; name: "closeX"; color: Theme.accent }
                    }
                    MouseArea { anchors.fill: parent; cursorShape: Qt.PointingHandCursor; onClicked: body.controller.toggle(chip.row.id) }
                }
            }
        }
        Text {
            textFormat: Text.PlainText
            objectName: "pickerCaption"
            text: body.multiSelect && body.controller.selected.length > 0
                  ? I18n.ta("selected_count", [body.controller.selected.length]) + I18n.refresh
                  : I18n.t("colleagues") + I18n.refresh
            font: TextStyles.bold(Theme.fontSmall); color: Theme.textMuted
        }
        LoadingIndicatorWidget {
            visible: body.controller.isLoading && body.controller.users.length === 0
            anchors.horizontalCenter: parent.horizontalCenter
        }
        Rectangle {
            objectName: "pickerCard"
            visible: body.controller.users.length > 0
            width: parent.width; height: rows.height; radius: Theme.radiusL; color: Theme.surface
            clip: true
            Column {
                id: rows
                width: parent.width
                Repeater {
                    model: VariantRowsModel { key: "id"; rows: body.controller.users }
                    ColleagueRow {
                        required property var row
                        required property int index
                        width: rows.width
                        colleague: row
                        showDivider: index > 0
                        multiSelect: body.multiSelect
                        selected: body.controller.selectedIds.indexOf(row.id) >= 0
                        disabledLabel: body.disabledLabel ? body.disabledLabel(row) : ""
                        tappable: disabledLabel.length === 0
                        onTapped: body.colleagueTapped(row)
                    }
                }
            }
            // The card's thin border, over the rows' hover shades.
            Rectangle { anchors.fill: parent; radius: parent.radius; color: Theme.transparent; border.width: 1; border.color: Theme.border }
        }
        Text {
            objectName: "noColleagues"
            visible: !body.controller.isLoading && body.controller.users.length === 0
            anchors.horizontalCenter: parent.horizontalCenter
            text: I18n.t("no_colleagues_found") + I18n.refresh
            font: TextStyles.regular(Theme.fontBody); color: Theme.textMuted
        }
        LoadingIndicatorWidget { visible: body.controller.isLoadingMore; anchors.horizontalCenter: parent.horizontalCenter }
    }
}
