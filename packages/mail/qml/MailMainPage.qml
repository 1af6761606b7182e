import QtQuick
import QtQuick.Controls.Basic
import Tarvo.Mail
import Tarvo.UiKit
import Tarvo.Desktop

// The mail page: from 900 wide the sidebar, the message list and the reader side by side;
// narrower, the list under a top bar with the folders in a drawer and the reader and compose
// pane pushed as pages of their own. An access error replaces it all with its explanation.
Rectangle {
    id: root
    objectName: "mailMainPage"
    // True inside the desktop shell's mail section: no back buttons.
    property bool embedded: false
    property string routeName
    readonly property bool wide: width >= 900
    readonly property MailPageModel page: model
    color: MailTheme.white

    MailPageModel { id: model }

    function reply(id, kind) { model.reply(id, kind) }

    // An access error of the member's own (not "other") shows the explanation alone.
    Item {
        objectName: "mailNotSetUp"
        anchors.fill: parent
        visible: model.accessError.length > 0 && model.accessError !== "other"
        Item {
            id: notSetUpBar
            visible: !root.embedded
            width: parent.width; height: root.embedded ? 0 : 60
            AppNavBarBackButton { objectName: "mailNotSetUpBack"; x: 12; anchors.verticalCenter: parent.verticalCenter }
        }
        MailUnavailableView {
            anchors { left: parent.left; right: parent.right; top: notSetUpBar.bottom; bottom: parent.bottom }
            error: model.accessError
            onRetry: model.loadMailbox()
        }
    }

    Loader {
        objectName: "mailWide"
        anchors.fill: parent
        active: root.wide && !(model.accessError.length > 0 && model.accessError !== "other")
        sourceComponent: Item {
            Item {
                id: sidebarBox
                objectName: "mailSidebarBox"
                width: model.sidebarCollapsed ? 56 : 224
                height: parent.height
                clip: true
                Behavior on width { NumberAnimation { duration: 160; easing.type: Easing.OutCubic } }
                MailSidebar {
                    width: model.sidebarCollapsed ? 56 : 224
                    height: parent.height
                    page: model
                    collapsible: true
                    hasBack: !root.embedded
                    onBack: Router.pop()
                    onCompose: model.startCompose()
                }
            }
            Rectangle { id: line1; x: sidebarBox.width; width: 1; height: parent.height; color: MailTheme.border }
            MailList {
                id: list
                x: line1.x + 1
                width: 360; height: parent.height
                page: model
                draggable: true
                onOpenMessage: id => model.open(id)
            }
            Rectangle { id: line2; x: list.x + list.width; width: 1; height: parent.height; color: MailTheme.border }
            MailReader {
                x: line2.x + 1
                width: parent.width - x; height: parent.height
                page: model
                onReply: (id, kind) => root.reply(id, kind)
            }
        }
    }

    Loader {
        objectName: "mailNarrow"
        anchors.fill: parent
        active: !root.wide && !(model.accessError.length > 0 && model.accessError !== "other")
        sourceComponent: Item {
            id: narrow
            StackView {
                id: stack
                objectName: "mailNarrowStack"
                anchors.fill: parent
                initialItem: Item {
                    Rectangle {
                        id: bar
                        objectName: "mailTopBar"
                        width: parent.width; height: 60
                        color: MailTheme.white
                        Rectangle { anchors.bottom: parent.bottom; width: parent.width; height: 1; color: MailTheme.border }
                        Row {
                            x: 8; anchors.verticalCenter: parent.verticalCenter; spacing: 4
                            AppNavBarBackButton { objectName: "mailNarrowBack"; visible: !root.embedded; anchors.verticalCenter: parent.verticalCenter }
                            Item { visible: !root.embedded; width: 4; height: 1 }
                            MailIconButton { objectName: "mailFoldersButton"; anchors.verticalCenter: parent.verticalCenter; iconName: "menu"; tip: "Folders"; onClicked: drawer.open() }
                            Text {
                                textFormat: Text.PlainText
                                objectName: "mailTitle"
                                anchors.verticalCenter: parent.verticalCenter
                                text: model.title
                                color: MailTheme.text; font.family: MailTheme.family; font.pixelSize: 16; font.weight: 600
                            }
                        }
                        MailAvatar {
                            visible: model.me.email !== undefined
                            anchors { right: parent.right; rightMargin: 12; verticalCenter: parent.verticalCenter }
                            address: model.me; size: 30
                        }
                    }
                    MailList {
                        anchors { left: parent.left; right: parent.right; top: bar.bottom; bottom: parent.bottom }
                        page: model
                        draggable: false
                        onOpenMessage: id => narrow.openOnPage(id)
                    }
                    RoundButton {
                        objectName: "mailComposeFab"
                        anchors { right: parent.right; bottom: parent.bottom; margins: 20 }
                        width: 52; height: 52
                        Accessible.name: "Compose"
                        ToolTip.visible: hovered; ToolTip.text: "Compose"
                        background: Rectangle { radius: 26; color: MailTheme.accent }
                        contentItem: Item { MailIcon { anchors.centerIn: parent; name: "pen"; size: 22; color: MailTheme.white } }
                        onClicked: narrow.composeOnPage()
                    }
                }
            }
            Drawer {
                id: drawer
                objectName: "mailDrawer"
                width: 280
                height: narrow.height
                MailSidebar {
                    anchors.fill: parent
                    page: model
                    collapsible: false
                    onCompose: { drawer.close(); narrow.composeOnPage() }
                    onPicked: drawer.close()
                }
            }
            Component {
                id: readerPage
                MailReader {
                    page: model
                    hasBack: true
                    onBack: if (stack.depth > 1) stack.pop()
                    onReply: (id, kind) => root.reply(id, kind)
                    StackView.onRemoved: model.closeMessage()
                }
            }
            Component {
                id: composePage
                MailCompose {
                    id: composeOnPage
                    property int serial
                    page: model
                    standalone: true
                    onDone: if (stack.depth > 1) stack.pop()
                    StackView.onRemoved: if (model.draftSerial === serial) model.closeCompose()
                }
            }
            function openOnPage(id) {
                model.open(id)
                stack.push(readerPage)
            }
            function composeOnPage() {
                model.startCompose()
                stack.push(composePage, { serial: model.draftSerial })
            }
        }
    }
}
