import QtQuick
import Tarvo.UiKit
import Tarvo.Localization
import Tarvo.Relationship
// The pickers' search field: it reports the text 400 ms after the last keystroke; its clear icon
// empties it and takes the focus away; beside it, while it has no focus and `showAdd` is on, the
// add button opens the menu of a new contact or one from the address book.
Row {
    id: search
    property bool showAdd: true
    property var onSearch: null   // (text)
    property var onClear: null
    spacing: ScreenUtil.w(8)
    height: ScreenUtil.h(50)

    function clear() {
        field.reset()
        field.editor.focus = false
        if (search.onClear) search.onClear()
    }

    EditTextRoundedWidget {
        id: field
        objectName: "pickerSearchField"
        width: search.width - (addButton.visible ? addButton.width + search.spacing : 0)
        anchors.verticalCenter: parent.verticalCenter
        debounce: true
        isRequired: false
        hintKey: "search_contacts"
        labelColor: Theme.textLavender
        leftIcon: Component { AppIcon { name: "searchNormal"; width: 22; height: 22; color: Theme.textLavender } }
        rightIconName: "closeSquare"
        onRightIconTap: function() { search.clear() }
        onChanged: function(text) {
            if (text.length === 0) search.clear()
            else if (search.onSearch) search.onSearch(text)
        }
    }
    BouncingWidget {
        id: addButton
        objectName: "pickerAddButton"
        visible: search.showAdd && !field.isFocused
        width: ScreenUtil.h(50); height: width
        anchors.verticalCenter: parent.verticalCenter
        Accessible.role: Accessible.Button
        Accessible.name: I18n.t("add_a_new_contact") + I18n.refresh
        Accessible.onPressAction: NetworkingPopup.openAddMenu()
        onPressed: NetworkingPopup.openAddMenu()
        Rectangle {
            anchors.fill: parent; radius: 18; color: Theme.accent
            AppIcon { anchors.centerIn: parent; width: 24; height: 24; name: "profileAddIcon"; color: Theme.textOnAccent }
        }
    }
}
