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
    // Both sections in one list: a title row, then the members (or the line that nobody read it).
    // Keyed: a member who moves over on a new read mark leaves one section and comes into the
    // other, and the rows who stay keep their photos.
    readonly property var rows: {
        const out = [{ key: "title:read", kind: "title", section: "readBySection", titleKey: "read_by", count: read.length }]
        if (read.length === 0) out.push({ key: "nobody", kind: "nobody" })
        for (const m of read) out.push({ key: "member:" + m.id, kind: "member", id: m.id, name: m.name, photo: m.photo || "" })
        if (notRead.length > 0) {
            out.push({ key: "title:notRead", kind: "title", section: "notReadSection", titleKey: "not_read", count: notRead.length })
            for (const m of notRead) out.push({ key: "member:" + m.id, kind: "member", id: m.id, name: m.name, photo: m.photo || "" })
        }
        return out
    }
    ListView {
        id: body
        objectName: "readersList"
        anchors { top: top.bottom; left: parent.left; right: parent.right; bottom: parent.bottom; bottomMargin: 12 }
        clip: true
        boundsBehavior: Flickable.StopAtBounds
        interactive: contentHeight > height
        model: VariantRowsModel { key: "key"; rows: sheet.rows }
        delegate: Loader {
            id: entry
            required property var row
            required property int index
            objectName: row.kind === "title" ? row.section : row.kind === "member" ? "reader_" + row.id : "readByNobody"
            width: body.width
            sourceComponent: row.kind === "title" ? titleRow : row.kind === "member" ? memberRow : nobodyRow
            Component {
                id: titleRow
                Text {
                    textFormat: Text.PlainText
                    objectName: entry.row.section + "Title"
                    x: 20; topPadding: entry.index > 0 ? 8 : 0
                    text: I18n.t(entry.row.titleKey) + " · " + entry.row.count + I18n.refresh
                    font: TextStyles.medium(Theme.fontCaption); color: Theme.textSecondary
                }
            }
            Component {
                id: nobodyRow
                Text {
                    textFormat: Text.PlainText
                    x: 20; topPadding: 6
                    text: I18n.t("read_by_nobody") + I18n.refresh
                    font: TextStyles.regular(Theme.fontBody); color: Theme.textSecondary
                }
            }
            Component {
                id: memberRow
                Item {
                    width: body.width; height: 52
                    Accessible.role: Accessible.StaticText
                    Accessible.name: entry.row.name
                    UserAvatarWidget { x: 20; anchors.verticalCenter: parent.verticalCenter; size: 36; fontSize: 12; name: entry.row.name; photoUrl: entry.row.photo }
                    Text {
                        textFormat: Text.PlainText
                        x: 68; width: parent.width - x - 20; anchors.verticalCenter: parent.verticalCenter
                        text: entry.row.name; elide: Text.ElideRight; maximumLineCount: 1
                        font: TextStyles.regular(Theme.fontBody); color: Theme.textPrimary
                    }
                }
            }
        }
    }
}
