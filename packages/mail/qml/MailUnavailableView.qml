import QtQuick
import QtQuick.Controls.Basic
import Tarvo.Mail

// Why mail cannot be shown: a padlock, a title and a message by access error, and "Try again"
// where trying again can help.
Item {
    id: view
    objectName: "mailUnavailable"
    // "notAMember", "noMailbox", "mailboxSuspended", "mailSuspended", "other" or "" (none).
    property string error
    signal retry()
    readonly property var texts: ({
        "notAMember": ["No access", "You are not a member of this workspace."],
        "noMailbox": ["No mailbox yet", "Your workspace admin hasn't created a mailbox for you."],
        "mailboxSuspended": ["Mailbox suspended", "Your mailbox is suspended. Ask your workspace admin."],
        "mailSuspended": ["Mail is off", "Mail is turned off for this workspace."]
    })
    readonly property var chosen: texts[error] || ["Mail couldn't be loaded", "Check your connection and try again."]
    readonly property bool canRetry: texts[error] === undefined
    Column {
        anchors.centerIn: parent
        width: Math.min(parent.width - 32, 360)
        spacing: 8
        MailIcon { anchors.horizontalCenter: parent.horizontalCenter; name: "padlock"; size: 36; color: MailTheme.disabled }
        Text {
            textFormat: Text.PlainText
            objectName: "mailUnavailableTitle"
            width: parent.width
            horizontalAlignment: Text.AlignHCenter
            text: view.chosen[0]
            color: MailTheme.text
            font.family: MailTheme.family; font.pixelSize: 16; font.weight: 600
        }
        Text {
            textFormat: Text.PlainText
            width: parent.width
            horizontalAlignment: Text.AlignHCenter
            wrapMode: Text.WordWrap
            text: view.chosen[1]
            color: MailTheme.muted
            font.family: MailTheme.family; font.pixelSize: 13
        }
        MailOutlinedButton {
            objectName: "mailRetry"
            anchors.horizontalCenter: parent.horizontalCenter
            visible: view.canRetry
            label: "Try again"
            onClicked: view.retry()
        }
    }
}
