import QtQuick
import Tarvo.UiKit
import Tarvo.Localization
// A section's title row with its view-all button (hidden when `empty`); the button is filled when
// `filledStyle` and there is no value text.
Item {
    id: header
    objectName: "sectionHeader"
    property string titleText
    property string valueText
    property bool empty: false
    property bool filledStyle: false
    property var onViewAll: null
    implicitHeight: ScreenUtil.h(48)
    Text {
        textFormat: Text.PlainText
        anchors.verticalCenter: parent.verticalCenter
        x: ScreenUtil.w(20)
        text: header.titleText
        font: TextStyles.bold(Theme.fontHeading); color: Theme.textInk
    }
    ButtonWidget {
        objectName: header.objectName + "ViewAll"
        visible: !header.empty
        anchors.right: parent.right; anchors.rightMargin: ScreenUtil.w(20)
        anchors.verticalCenter: parent.verticalCenter
        mainAxisSize: "min"; buttonHeight: 32; fontSize: 14
        text: header.valueText.length > 0 ? header.valueText : "view_all"
        backgroundColor: header.filledStyle && header.valueText.length === 0 ? Theme.accentStrong : Theme.transparent
        borderColor: header.filledStyle && header.valueText.length === 0 ? Theme.transparent : Theme.borderChip
        textColor: header.filledStyle && header.valueText.length === 0 ? Theme.textOnAccent : Theme.textInk
        onPressed: if (header.onViewAll) header.onViewAll()
    }
}
