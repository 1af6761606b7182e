import QtQuick
import Tarvo.UiKit
import Tarvo.Localization
import Tarvo.Call
// The running call: participants on a dark stage (the speaker layout for one or two people, else
// the grid with the people still rung), the top bar with the title and status, and the controls.
// In the "call" window closing asks first; over the main window it can be minimised to the panel.
Rectangle {
    id: page
    objectName: "callPage"
    property string title
    property string conversationId
    property string callId
    property bool video: false
    property bool companion: false
    property bool resumed: false
    property bool inWindow: false
    property bool slideUp: false
    color: Theme.videoBackground

    CallPageState {
        id: pageState
        title: page.title
        conversationId: page.conversationId
        callId: page.callId
        video: page.video
        companion: page.companion
        resumed: page.resumed
        inWindow: page.inWindow
    }
    Component.onCompleted: pageState.open()
    Component.onDestruction: pageState.close()

    readonly property CallLiveKitController controller: pageState.controller
    readonly property var people: controller ? controller.participants : []
    readonly property var ringing: controller ? controller.ringingParticipants : []
    readonly property bool live: controller !== null && controller.connected
    readonly property real topInset: 60
    readonly property real bottomInset: 64 + 32
    readonly property bool useGrid: people.length > 2 || ringing.length > 0

    // The speaker layout: the other member fills the stage, the member sits in the corner.
    Item {
        id: speaker
        objectName: "callSpeakerStage"
        anchors.fill: parent
        visible: page.people.length > 0 && !page.useGrid
        readonly property var main: page.people.length === 2 ? page.people[1] : (page.people.length > 0 ? page.people[0] : ({}))
        readonly property bool mainShares: page.people.length === 2 && main.hasScreenShare === true
        readonly property rect pip: CallLayout.pip(width, page.topInset, page.controller !== null && page.controller.screenSharing)
        ParticipantTile {
            objectName: "callMainTile"
            controller: page.controller
            participant: speaker.main
            x: 0
            y: speaker.mainShares ? page.topInset : 0
            width: speaker.mainShares ? speaker.pip.x - 12 : speaker.width
            height: speaker.mainShares ? speaker.height - page.topInset - page.bottomInset : speaker.height
            edgeToEdge: !speaker.mainShares
            nameBottomInset: speaker.mainShares ? 0 : page.bottomInset
        }
        ParticipantTile {
            objectName: "callPictureInPicture"
            visible: page.people.length === 2
            controller: page.controller
            participant: page.people.length === 2 ? page.people[0] : ({})
            x: speaker.pip.x; y: speaker.pip.y
            width: speaker.pip.width; height: speaker.pip.height
            compact: true
        }
    }

    // The grid: every participant, then the people still rung.
    Item {
        id: grid
        objectName: "callGridStage"
        visible: page.useGrid
        x: 0; y: page.topInset
        width: parent.width; height: parent.height - page.topInset - page.bottomInset
        readonly property int count: page.people.length + page.ringing.length
        readonly property real tileWidth: CallLayout.tileWidth(count, width, height)
        readonly property real tileHeight: tileWidth / (16 / 9)
        readonly property int columns: CallLayout.columns(count, width, height)
        Flow {
            anchors.centerIn: parent
            width: Math.min(grid.width, grid.columns * grid.tileWidth + (grid.columns - 1) * 8 + 1)
            spacing: 8
            Repeater {
                model: page.useGrid ? page.people : []
                ParticipantTile {
                    required property var modelData
                    width: grid.tileWidth; height: grid.tileHeight
                    controller: page.controller
                    participant: modelData
                }
            }
            Repeater {
                model: page.useGrid ? page.ringing : []
                RingingTile {
                    required property var modelData
                    width: grid.tileWidth; height: grid.tileHeight
                    name: modelData.name
                    photoUrl: modelData.photoUrl
                }
            }
        }
    }

    // Shades keep the white texts readable over video.
    Rectangle {
        anchors { left: parent.left; right: parent.right; top: parent.top }
        height: page.topInset + 24
        gradient: Gradient { GradientStop { position: 0; color: Theme.videoShade } GradientStop { position: 1; color: Theme.transparent } }
    }
    Rectangle {
        anchors { left: parent.left; right: parent.right; bottom: parent.bottom }
        height: page.bottomInset + 24
        gradient: Gradient { GradientStop { position: 0; color: Theme.transparent } GradientStop { position: 1; color: Theme.videoShade } }
    }

    // The top bar.
    Item {
        id: topBar
        anchors { left: parent.left; right: parent.right; top: parent.top }
        height: page.topInset
        RoomRoundButton {
            objectName: "callMinimizeButton"
            visible: !page.inWindow
            anchors.left: parent.left; anchors.leftMargin: 12
            anchors.verticalCenter: parent.verticalCenter
            size: 44; look: "onDark"; kitIcon: "arrowUp"; rotation: 180
            label: "call_minimize"
            dimmed: !page.live
            onClicked: pageState.minimize()
        }
        Column {
            anchors.centerIn: parent
            width: Math.min(implicitWidth, parent.width - 2 * 72)
            spacing: 2
            Text {
                objectName: "callTitle"
                anchors.horizontalCenter: parent.horizontalCenter
                width: Math.min(implicitWidth, parent.width)
                text: I18n.t(page.title) + I18n.refresh
                color: Theme.textOnAccent
                font.pixelSize: Theme.fontSubtitle
                font.weight: Font.DemiBold
                elide: Text.ElideRight
                maximumLineCount: 1
            }
            CallStatusText {
                anchors.horizontalCenter: parent.horizontalCenter
                width: Math.min(implicitWidth, parent.width)
                controller: page.controller
            }
        }
        RoomRoundButton {
            objectName: "callAddPeopleButton"
            visible: pageState.canAddPeople
            anchors.right: parent.right; anchors.rightMargin: 12
            anchors.verticalCenter: parent.verticalCenter
            size: 44; look: "onDark"; kitIcon: "profileAdd"
            label: "call_add_people"
            dimmed: !page.live
            onClicked: pageState.addPeople()
        }
    }

    CallControls {
        anchors.horizontalCenter: parent.horizontalCenter
        anchors.bottom: parent.bottom; anchors.bottomMargin: 24
        controller: page.controller
        hangUpAction: () => pageState.hangUp()
    }
}
