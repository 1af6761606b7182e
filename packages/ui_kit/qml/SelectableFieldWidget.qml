import QtQuick
import Tarvo.UiKit
// The shared picker field: no typing, a down chevron; a press opens the caller's picker. The
// choice is black once something is selected; before that, or while the field is disabled (then a
// press opens nothing), it is grey.
EditTextRoundedWidget {
    property bool hasValue: false
    property string choiceText
    property var onPressedAction: null
    type: "selectable"
    text: choiceText
    textColor: hasValue && enabled ? Theme.textInk : Theme.textDisabled
    inactiveBorderColor: hasValue ? Theme.neutralAlt : Theme.borderRest
    onPressed: if (onPressedAction) onPressedAction()
}
