import QtQuick
import Tarvo.UiKit
import Tarvo.Localization
// The tags sheet's header: "tags" on the left and the "add_tag" button on the right.
Item {
    id: header
    objectName: "headerSync"
    property var onTap: null
    implicitHeight: ScreenUtil.h(48)
    Text {
        anchors.verticalCenter: parent.verticalCenter
        text: I18n.t("tags") + I18n.refresh
        font: TextStyles.bold(Theme.fontHeading); color: Theme.textInk
    }
    ButtonWidget {
        objectName: "headerSyncButton"
        anchors.right: parent.right; anchors.verticalCenter: parent.verticalCenter
        mainAxisSize: "min"; buttonHeight: 32; fontSize: 14
        text: "add_tag"
        backgroundColor: Theme.transparent; borderColor: Theme.borderChip; textColor: Theme.textInk
        onPressed: if (header.onTap) header.onTap()
    }
}
