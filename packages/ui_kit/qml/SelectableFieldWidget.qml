import QtQuick
import Tarvo.UiKit
// The shared picker field: no typing, a down chevron; a press opens the caller's picker. The
// choice is black once something is selected; before that the hint is grey on a light border.
EditTextRoundedWidget {
    property bool hasValue: false
    property string choiceText
    property var onPressedAction: null
    type: "selectable"
    text: choiceText
    textColor: hasValue ? Theme.textInk : Theme.textDisabled
    inactiveBorderColor: hasValue ? Theme.neutralAlt : Theme.borderRest
    onPressed: if (onPressedAction) onPressedAction()
}
