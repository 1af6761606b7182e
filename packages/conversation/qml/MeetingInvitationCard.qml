import QtQuick
import Tarvo.UiKit
import Tarvo.Localization
import Tarvo.Conversation
// A meeting scheduled in the conversation: its title, next date and time, the guests and their
// answers and, for an invited member, the three answers. A tap on the card opens the meeting's
// event sheet. An answer shows at once and goes back when the service refuses it; an accepted
// answer is handed to `answeredAction` for the conversation to keep.
Rectangle {
    id: card
    objectName: "meetingInvitationCard"
    property var meeting: null
    property var answeredAction: null    // (meeting)
    readonly property alias model: invitation
    implicitWidth: 560
    implicitHeight: column.height + 24
    radius: Theme.radiusL
    color: Theme.surface
    border.color: Theme.border
    Accessible.role: Accessible.Button
    Accessible.name: invitation.title
    Accessible.onPressAction: invitation.open()
    Component.onCompleted: column.forceLayout()

    MeetingInvitationModel {
        id: invitation
        meeting: card.meeting
        onAnswered: (m) => { if (card.answeredAction) card.answeredAction(m) }
        onChanged: column.forceLayout()
    }
    MouseArea { anchors.fill: parent; cursorShape: Qt.PointingHandCursor; onClicked: invitation.open() }

    Column {
        id: column
        x: 14; y: 12; width: (card.width > 0 ? card.width : card.implicitWidth) - 28
        spacing: 6
        Text { text: I18n.t("meeting_invitation") + I18n.refresh; font: TextStyles.medium(Theme.fontCaption); color: Theme.accent }
        Text {
            textFormat: Text.PlainText
            objectName: "invitationTitle"
            width: parent.width; wrapMode: Text.Wrap
            text: invitation.title
            font: TextStyles.bold(Theme.fontBodyLarge); color: Theme.textPrimary
        }
        Row {
            spacing: 6
            AppIcon { width: 16; height: 16; name: "calendar"; color: Theme.textSecondary; anchors.verticalCenter: parent.verticalCenter }
            Text { textFormat: Text.PlainText; objectName: "invitationWhen"; text: invitation.whenText; font: TextStyles.regular(Theme.fontBody); color: Theme.textSecondary }
        }
        Row {
            visible: invitation.avatars.length > 0
            spacing: 8
            Item {
                width: invitation.avatars.length > 0 ? 28 + (invitation.avatars.length - 1) * 28 * 0.65 : 0
                height: 28
                anchors.verticalCenter: parent.verticalCenter
                Repeater {
                    model: invitation.avatars
                    delegate: Rectangle {
                        required property var modelData
                        required property int index
                        objectName: "invitationAvatar"
                        x: index * 28 * 0.65
                        width: 28; height: 28; radius: 14
                        color: Theme.surface
                        UserAvatarWidget { anchors.centerIn: parent; size: 24; fontSize: 10; name: parent.modelData.name; photoUrl: parent.modelData.photo }
                    }
                }
            }
            Text {
                textFormat: Text.PlainText
                objectName: "invitationAnswers"
                anchors.verticalCenter: parent.verticalCenter
                text: invitation.answersText
                font: TextStyles.regular(Theme.fontCaption); color: Theme.textSecondary
            }
        }
        Flow {
            objectName: "invitationButtons"
            visible: invitation.canRespond
            width: parent.width
            spacing: 8
            topPadding: 4
            Repeater {
                model: [{ key: "calendar_rsvp_going", icon: "simpleCheckMark" },
                        { key: "calendar_rsvp_maybe", icon: "questionIcon" },
                        { key: "calendar_rsvp_not_going", icon: "closeX" }]
                delegate: Rectangle {
                    id: answerButton
                    required property var modelData
                    required property int index
                    readonly property bool chosen: invitation.answer === index
                    objectName: "rsvp_" + modelData.key
                    width: answerRow.width + 24; height: 32; radius: 16
                    color: chosen ? Theme.accent : Theme.surface
                    border.color: chosen ? Theme.accent : Theme.border
                    Behavior on color { ColorAnimation { duration: 200 } }
                    Accessible.role: Accessible.Button
                    Accessible.name: answerText.text
                    Accessible.checkable: true
                    Accessible.checked: chosen
                    Accessible.onPressAction: invitation.choose(index)
                    Row {
                        id: answerRow
                        anchors.centerIn: parent
                        spacing: 6
                        AppIcon { width: 14; height: 14; name: answerButton.modelData.icon; color: answerButton.chosen ? Theme.textOnAccent : Theme.textPrimary; anchors.verticalCenter: parent.verticalCenter }
                        Text {
                            id: answerText
                            textFormat: Text.PlainText
                            text: I18n.t(answerButton.modelData.key) + I18n.refresh
                            font: TextStyles.medium(Theme.fontCaption)
                            color: answerButton.chosen ? Theme.textOnAccent : Theme.textPrimary
                            Behavior on color { ColorAnimation { duration: 200 } }
                        }
                    }
                    MouseArea { anchors.fill: parent; cursorShape: Qt.PointingHandCursor; onClicked: invitation.choose(answerButton.index) }
                }
            }
        }
    }
}
