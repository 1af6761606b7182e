import QtQuick
import Tarvo.UiKit
import Tarvo.Localization
// An empty list: an icon (in the text's colour unless told otherwise), the translated text and,
// when both a button text and an action are given, a small button under it.
Column {
    id: empty
    objectName: "emptyData"
    property string text
    property real textSize: 16
    property string iconName: "boxIcon"
    property color color: Theme.inactive
    // The picture's own tint and size, for a block whose picture is drawn apart from its text.
    property color iconColor: color
    property real iconSize: 48
    property string buttonText
    property var buttonAction: null
    spacing: Theme.spacingS
    AppIcon { objectName: "emptyDataIcon"; anchors.horizontalCenter: parent.horizontalCenter; width: empty.iconSize; height: empty.iconSize; name: empty.iconName; color: empty.iconColor }
    Text {
        textFormat: Text.PlainText
        objectName: "emptyDataText"
        Accessible.role: Accessible.StaticText; Accessible.name: text;
        anchors.horizontalCenter: parent.horizontalCenter
        text: I18n.t(empty.text) + I18n.refresh; font: TextStyles.medium(empty.textSize); color: empty.color
        horizontalAlignment: Text.AlignHCenter
    }
    ButtonWidget {
        objectName: "emptyDataButton"
        visible: empty.buttonAction !== null && empty.buttonText.length > 0
        anchors.horizontalCenter: parent.horizontalCenter
        buttonHeight: 32; height: ScreenUtil.h(32); mainAxisSize: "min"
        text: empty.buttonText; fillColor: Theme.neutralFaint; textColor: Theme.textSecondary
        onPressed: if (empty.buttonAction) empty.buttonAction()
    }
}
