import QtQuick
import Tarvo.UiKit
import Tarvo.Relationship
// The specific-reminder field: its last pick, with 8 above and below; a press opens the
// set-intent sheet with that pick, and the sheet's answer comes back into the field.
Item {
    id: field
    property SetReminderViewItem item
    implicitHeight: box.implicitHeight + ScreenUtil.h(16)
    SelectableFieldWidget {
        id: box
        objectName: field.objectName + "Field"
        y: ScreenUtil.h(8)
        width: field.width
        labelKey: field.item ? field.item.labelKey : ""
        hintKey: field.item ? field.item.hintKey : ""
        isRequired: false
        rightIconName: "calendar"
        hasValue: field.item ? field.item.valueText.length > 0 : false
        choiceText: field.item ? field.item.valueText : ""
        errorMessageKey: field.item ? field.item.error : ""
        onPressedAction: function() { if (field.item) field.item.open() }
    }
}
