import QtQuick
import Tarvo.UiKit
import Tarvo.Localization
import Tarvo.Desktop
import Tarvo.Conversation
// Picking colleagues to add to a conversation; members show "member" and cannot be picked. From a
// direct chat it makes a new group of the chat's other member and the picks and opens it.
PickerFrame {
    id: page
    objectName: "inviteMembersPage"
    property string routeName
    property bool inDesktopDialog: false
    property string conversationId
    property var memberSsoIds: []
    property bool startsNewGroup: false
    titleKey: "invite_members"
    actionKey: "invite_action"
    actionEnabled: picker.selected.length > 0
    pendingIds: ["inviteMembersPendingId"]
    onAction: { page.forceActiveFocus(); picker.invite() }
    onCloseRequested: Router.pop()

    InviteMembersController {
        id: picker
        conversationId: page.conversationId
        knownMemberIds: page.memberSsoIds
        startsNewGroup: page.startsNewGroup
        onAdded: Router.pop()
        onGroupCreated: (id) => { Router.pop(); pageState.openChat(id) }
    }
    ConversationsPageState { id: pageState }

    ColleaguePickerBody {
        anchors.fill: parent
        controller: picker
        multiSelect: true
        disabledLabel: function(colleague) { return (picker.memberIds, picker.isMember(colleague.ssoId)) ? "member_label" : "" }
        onColleagueTapped: (colleague) => picker.toggle(colleague.id)
    }
}
