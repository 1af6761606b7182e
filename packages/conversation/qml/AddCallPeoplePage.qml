import QtQuick
import Tarvo.UiKit
import Tarvo.Localization
import Tarvo.Desktop
import Tarvo.Conversation
// Picking colleagues to invite into a running call; people already in it cannot be picked. Closes
// with their sign-on ids in pick order.
PickerFrame {
    id: page
    objectName: "addCallPeoplePage"
    property string routeName
    property bool inDesktopDialog: false
    property var excludedSsoIds: []
    property real boxHeight: 0
    implicitHeight: boxHeight > 0 ? boxHeight : 640
    titleKey: "call_add_people"
    actionKey: "call_add_action"
    actionEnabled: picker.selected.length > 0
    onAction: { page.forceActiveFocus(); Router.pop(picker.pickedSsoIds()) }
    onCloseRequested: Router.pop()

    AddCallPeopleController { id: picker; excludedSsoIds: page.excludedSsoIds }

    ColleaguePickerBody {
        anchors.fill: parent
        controller: picker
        multiSelect: true
        disabledLabel: function(colleague) { return picker.isInCall(colleague.ssoId) ? "call_in_call_label" : "" }
        onColleagueTapped: (colleague) => picker.toggle(colleague.id)
    }
}
