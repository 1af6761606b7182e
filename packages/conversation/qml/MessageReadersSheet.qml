import QtQuick
import Tarvo.UiKit
import Tarvo.Localization
import Tarvo.Desktop
import Tarvo.Conversation
// Who has read a message and who has not. It asks `loadReaders` again whenever the conversation's
// read marks or members change (`readerCount.readsRevision`), so members move over while it is open.
Item {
    id: sheet
    objectName: "messageReadersSheet"
    property string routeName
    property bool inDesktopDialog: false
    property var loadReaders: null       // an action answering {read, notRead}
    property var readerCount: null       // observable: readsRevision
    property var read: []
    property var notRead: []
    readonly property int revision: readerCount ? readerCount.readsRevision : 0
    implicitHeight: Math.min(Window.height * (inDesktopDialog ? 0.7 : 0.75), top.height + body.contentHeight + 24)

    function reload() { if (loadReaders) loadReaders.call() }
    onRevisionChanged: reload()
    Component.onCompleted: reload()
    Connections {
        target: sheet.loadReaders
        ignoreUnknownSignals: true
        function onFinished(result) {
            sheet.read = result && result.read ? result.read : []
            sheet.notRead = result && result.notRead ? result.notRead : []
        }
    }

    Column {
        id: top
        width: parent.width
        topPadding: sheet.inDesktopDialog ? 12 : 8
        Rectangle {
            objectName: "sheetHandle"
            visible: !sheet.inDesktopDialog
            anchors.horizontalCenter: parent.horizontalCenter
            width: 40; height: 4; radius: 2; color: Theme.borderStrong
        }
        Item {
            width: parent.width; height: 48
            Text {
                x: 20; anchors.verticalCenter: parent.verticalCenter
                text: I18n.t("message_info") + I18n.refresh
                font: TextStyles.bold(Theme.fontTitle); color: Theme.textPrimary
            }
            AppIcon {
                objectName: "readersClose"
                anchors.right: parent.right; anchors.rightMargin: 20; anchors.verticalCenter: parent.verticalCenter
                width: 24; height: 24; name: "closeSquare"; color: Theme.textSecondary
                Accessible.role: Accessible.Button
                Accessible.name: I18n.t("close") + I18n.refresh
                Accessible.onPressAction: Router.pop()
                MouseArea { anchors.fill: parent; anchors.margins: -6; onClicked: Router.pop() }
            }
        }
    }
    Flickable {
        id: body
        anchors { top: top.bottom; left: parent.left; right: parent.right; bottom: parent.bottom; bottomMargin: 12 }
        contentHeight: sections.height
        clip: true
        boundsBehavior: Flickable.StopAtBounds
        Column {
            id: sections
            width: body.width
            spacing: 8
            ReaderSection { objectName: "readBySection"; titleKey: "read_by"; members: sheet.read }
            ReaderSection { objectName: "notReadSection"; visible: sheet.notRead.length > 0; titleKey: "not_read"; members: sheet.notRead }
        }
    }

    component ReaderSection: Column {
        id: section
        property string titleKey
        property var members: []
        width: parent ? parent.width : 0
        Text {
            textFormat: Text.PlainText
            objectName: section.objectName + "Title"
            x: 20
            text: I18n.t(section.titleKey) + " · " + section.members.length + I18n.refresh
            font: TextStyles.medium(Theme.fontCaption); color: Theme.textSecondary
        }
        Text {
            visible: section.members.length === 0
            x: 20; topPadding: 6
            text: I18n.t("read_by_nobody") + I18n.refresh
            font: TextStyles.regular(Theme.fontBody); color: Theme.textSecondary
        }
        // Kept by id: a member who moves over on a new read mark leaves one section and comes
        // into the other, and the rows who stay keep their photos.
        Repeater {
            model: VariantRowsModel { key: "id"; rows: section.members }
            delegate: Item {
                id: member
                required property var row
                objectName: "reader_" + row.id
                width: section.width; height: 52
                Accessible.role: Accessible.StaticText
                Accessible.name: row.name
                UserAvatarWidget { x: 20; anchors.verticalCenter: parent.verticalCenter; size: 36; fontSize: 12; name: member.row.name; photoUrl: member.row.photo || "" }
                Text {
                    textFormat: Text.PlainText
                    x: 68; width: parent.width - x - 20; anchors.verticalCenter: parent.verticalCenter
                    text: member.row.name; elide: Text.ElideRight; maximumLineCount: 1
                    font: TextStyles.regular(Theme.fontBody); color: Theme.textPrimary
                }
            }
        }
    }
}
