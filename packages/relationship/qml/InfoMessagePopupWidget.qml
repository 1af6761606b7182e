import QtQuick
import Tarvo.UiKit
import Tarvo.Localization
import Tarvo.Desktop
// The tours' example card: a picture of what a section shows once it has people, its title and a
// line of description. It has no buttons; a tap outside closes it. `targetKey` (an object with an
// `item` property) is told the card, so a tour step can highlight the card itself.
BaseView {
    id: popup
    objectName: "infoMessagePopup"
    property string routeName
    property bool inDesktopDialog: false
    // The card is the popup; the rest of the window is outside it.
    passesTapsOutside: true
    property string titleKey
    property string descriptionKey
    property string picture
    property QtObject targetKey: null
    implicitWidth: 420
    implicitHeight: cardHeight + 2 * ScreenUtil.h(16)
    property real cardHeight: 0

    builder: Component {
        Item {
            Rectangle {
                id: card
                objectName: "infoMessageCard"
                anchors.centerIn: parent
                width: Math.min(parent.width - 2 * ScreenUtil.h(16), 420)
                height: column.implicitHeight + ScreenUtil.h(32)
                onHeightChanged: popup.cardHeight = height
                radius: ScreenUtil.r(40)
                color: Theme.surfaceMuted
                Accessible.role: Accessible.Dialog
                Accessible.name: I18n.t(popup.titleKey) + I18n.refresh
                Accessible.description: I18n.t(popup.descriptionKey) + I18n.refresh
                Component.onCompleted: {
                    popup.cardHeight = height
                    if (popup.targetKey) popup.targetKey.item = card
                }
                Component.onDestruction: if (popup.targetKey && popup.targetKey.item === card) popup.targetKey.item = null
                // A tap on the card itself is no tap outside.
                MouseArea { anchors.fill: parent }
                Column {
                    id: column
                    y: ScreenUtil.h(16)
                    x: ScreenUtil.h(16)
                    width: parent.width - 2 * ScreenUtil.h(16)
                    spacing: ScreenUtil.h(12)
                    // The picture keeps clear of the card's curved corners.
                    Rectangle {
                        objectName: "infoMessagePicture"
                        width: parent.width
                        height: picture.height
                        radius: ScreenUtil.r(28)
                        color: Theme.surface
                        visible: popup.picture.length > 0
                        AppIcon { id: picture; anchors.horizontalCenter: parent.horizontalCenter; width: Math.min(parent.width, 245); name: popup.picture }
                    }
                    Text {
                        textFormat: Text.PlainText
                        objectName: "infoMessageTitle"
                        width: parent.width
                        horizontalAlignment: Text.AlignHCenter
                        wrapMode: Text.WordWrap
                        text: I18n.t(popup.titleKey) + I18n.refresh
                        font: TextStyles.bold(22)
                        color: Theme.textPrimary
                    }
                    Text {
                        textFormat: Text.PlainText
                        objectName: "infoMessageDescription"
                        width: parent.width
                        horizontalAlignment: Text.AlignHCenter
                        wrapMode: Text.WordWrap
                        text: I18n.t(popup.descriptionKey) + I18n.refresh
                        font: TextStyles.regular(16)
                        color: Theme.textSecondary
                    }
                    Item { width: 1; height: ScreenUtil.h(8) }
                }
            }
        }
    }
}
