import QtQuick
import Tarvo.UiKit
// The pair of equal buttons at the foot of popups and sheets: the left one (default "cancel",
// grey, always enabled) and the right one (teal, enabled as told).
Row {
    id: pair
    objectName: "twoButtonsRow"
    property string leftTextKey
    property string rightTextKey
    property var onLeftPressed: null
    property var onRightPressed: null
    property string leftIcon
    property real fontSize: 16
    property bool rightEnabled: true
    property bool leftLoading: false
    property bool rightLoading: false
    property color leftBackgroundColor: Theme.neutralAlt
    property color leftBorderColor: Theme.transparent
    width: parent ? parent.width : 320
    spacing: Theme.spacingS

    ButtonWidget {
        objectName: "twoButtonsLeft"
        width: (pair.width - pair.spacing) / 2; buttonHeight: 40
        text: pair.leftTextKey.length > 0 ? pair.leftTextKey : "cancel"
        backgroundColor: pair.leftBackgroundColor; borderColor: pair.leftBorderColor; textColor: Theme.textPrimary
        fontSize: pair.fontSize; isLoading: pair.leftLoading
        leading: pair.leftIcon.length > 0 ? leftIconComponent : null
        onPressed: if (pair.onLeftPressed) pair.onLeftPressed()
    }
    ButtonWidget {
        objectName: "twoButtonsRight"
        width: (pair.width - pair.spacing) / 2; buttonHeight: 40
        text: pair.rightTextKey
        backgroundColor: Theme.accent; textColor: Theme.textOnAccent
        fontSize: pair.fontSize; enabled: pair.rightEnabled; isLoading: pair.rightLoading
        onPressed: if (pair.onRightPressed) pair.onRightPressed()
    }
    Component { id: leftIconComponent; AppIcon { name: pair.leftIcon; width: 18; height: 18 } }
}
