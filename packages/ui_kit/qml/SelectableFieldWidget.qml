import QtQuick
import Tarvo.Shared 1.0

// The shared picker field: no typing, a down chevron; a press opens the caller's picker. The
// choice is black once something is selected; before that the hint is grey on a light border.
EditTextRoundedWidget {
    property bool hasValue: false
    property string choiceText
    property var onPressedAction: null
    type: "selectable"
    text: choiceText
    textColor: hasValue ? "#000000" : "#b2b8b1"
    inactiveBorderColor: hasValue ? "#dfe0e4" : "#ececed"
    onPressed: if (onPressedAction) onPressedAction()
}
