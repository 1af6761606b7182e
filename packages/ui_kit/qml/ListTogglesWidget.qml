import QtQuick
import Tarvo.UiKit
// The option toggles of a settings section, one row each, as tall as its rows.
Column {
    id: list
    objectName: "listToggles"
    property var toggles: []
    property var onChanged: null
    width: parent ? parent.width : 360
    bottomPadding: ScreenUtil.h(12)
    Repeater {
        model: list.toggles.length
        delegate: OptionToggleWidget {
            required property int index
            objectName: "optionToggle" + index
            width: list.width
            toggle: list.toggles[index]
            onChanged: list.onChanged
        }
    }
}
