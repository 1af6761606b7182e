import QtQuick
import Tarvo.UiKit
import Tarvo.Localization
import Tarvo.Relationship
// The phone field's country picker: a search over every country (name, dialling code, region,
// example number) and the letter-indexed list of the countries found. A tap marks the country and
// hands it over; the sheet's button confirms it.
Item {
    id: picker
    objectName: "countryPicker"
    property var selectedId
    property QtObject onSelected: null
    property QtObject onConfirmed: null
    property SelectCountryController controller: SelectCountryController {
        onChosen: function(region) { if (picker.onSelected) picker.onSelected.call(region) }
    }
    implicitHeight: ScreenUtil.h(500)
    Component.onCompleted: controller.initItems(picker.selectedId)

    // The sheet's right button.
    function onConfirm() { if (picker.onConfirmed) picker.onConfirmed.call() }

    EditTextRoundedWidget {
        id: search
        objectName: "countrySearchField"
        width: picker.width
        isRequired: false
        hintKey: "search"
        leftIcon: Component { AppIcon { name: "searchNormal"; width: 20; height: 20; color: Theme.textInk } }
        onChanged: function(text) { picker.controller.searchText(text) }
    }
    SortedListWidget {
        objectName: "countryList"
        visible: picker.controller.rows.length > 0
        anchors.top: search.bottom; anchors.topMargin: ScreenUtil.h(8); anchors.bottom: parent.bottom
        width: picker.width
        model: picker.controller.rowModel
        letters: picker.controller.letters
        // The country list's own headers: 40 high each, the letter bold 20 in black; the index
        // letters regular 12 in light grey, the one dragged to medium in the primary green.
        firstHeaderHeight: 40; firstHeaderTop: 0
        dividers: false
        letterFont: TextStyles.bold(Theme.fontHeading); letterColor: Theme.textPrimary
        indexFont: TextStyles.regular(Theme.fontCaption); indexColor: Theme.textHint
        indexCurrentFont: TextStyles.medium(Theme.fontCaption); indexCurrentColor: Theme.accent
        rowDelegate: Component {
            Rectangle {
                property var modelData: ({})
                property int index: 0
                objectName: "countryRow" + index
                height: ScreenUtil.h(48); radius: Theme.radiusM
                color: modelData.selected ? Theme.accentTint : Theme.transparent
                Accessible.role: Accessible.Button
                Accessible.name: modelData.title || ""
                Accessible.description: "+" + (modelData.subtitle || "")
                Accessible.onPressAction: { search.editor.focus = false; picker.controller.tap(index) }
                Row {
                    x: ScreenUtil.w(8); anchors.verticalCenter: parent.verticalCenter
                    spacing: ScreenUtil.w(12)
                    // The flag in a 24 x 24 box with curved corners.
                    AppIcon {
                        objectName: "countryFlag"
                        anchors.verticalCenter: parent.verticalCenter; width: 24; height: 24; flag: true; name: modelData.flag || ""
                        CornerMask { anchors.fill: parent; radius: 4; background: modelData.selected ? Theme.accentTint : Theme.surface }
                    }
                    Text { textFormat: Text.PlainText; anchors.verticalCenter: parent.verticalCenter; text: modelData.title || ""; font: TextStyles.medium(Theme.fontBody); color: Theme.textInk }
                    Text { textFormat: Text.PlainText; anchors.verticalCenter: parent.verticalCenter; text: "+" + (modelData.subtitle || ""); font: TextStyles.regular(Theme.fontBody); color: Theme.textSecondary }
                }
                MouseArea { anchors.fill: parent; onClicked: { search.editor.focus = false; picker.controller.tap(index) } }
            }
        }
    }
}
