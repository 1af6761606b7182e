import QtQuick
import Tarvo.UiKit
import Tarvo.Localization

// The teal pill that joins a live call: a white call icon and "join_call".
Rectangle {
    id: pill
    objectName: "liveCallJoinPill"
    signal pressed()
    implicitWidth: row.implicitWidth + 24
    implicitHeight: row.implicitHeight + 12
    radius: height / 2
    color: Theme.liveCallTeal
    opacity: area.pressed ? 0.7 : 1
    Behavior on opacity { NumberAnimation { duration: 200 } }
    Accessible.role: Accessible.Button
    Accessible.name: I18n.t("join_call") + I18n.refresh
    Accessible.onPressAction: pill.pressed()

    Row {
        id: row
        anchors.centerIn: parent
        spacing: 6
        AppIcon {
            name: "phoneIcon"; color: Theme.textOnAccent
            width: 14; height: 14
            anchors.verticalCenter: parent.verticalCenter
        }
        Text {
            textFormat: Text.PlainText
            text: I18n.t("join_call") + I18n.refresh
            color: Theme.textOnAccent
            font: TextStyles.bold(13)
            anchors.verticalCenter: parent.verticalCenter
        }
    }
    MouseArea { id: area; anchors.fill: parent; onClicked: pill.pressed() }
}
