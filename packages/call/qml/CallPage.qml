import QtQuick
import QtQuick.Controls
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
    property bool microphone: true
    property bool companion: false
    property bool resumed: false
    property bool inWindow: false
    property bool slideUp: false
    color: Theme.videoBackground

    // Over the main window the page comes up from the bottom edge and goes back down.
    readonly property real slideOffset: slide.y
    transform: Translate { id: slide; y: page.slideUp ? 100000 : 0 }
    NumberAnimation {
        id: slideIn
        target: slide; property: "y"
        from: page.height; to: 0
        duration: 350; easing.type: Easing.OutCubic
    }
    NumberAnimation {
        id: slideOut
        target: slide; property: "y"
        to: page.height
        duration: 280; easing.type: Easing.InCubic
        onFinished: pageState.finishLeaving()
    }

    CallPageState {
        id: pageState
        title: page.title
        conversationId: page.conversationId
        callId: page.callId
        video: page.video
        microphone: page.microphone
        companion: page.companion
        resumed: page.resumed
        inWindow: page.inWindow
        slides: page.slideUp
        onSlideOutRequested: { slideIn.stop(); slideOut.start() }
    }
    Component.onCompleted: {
        if (slideUp) Qt.callLater(() => slideIn.start())
        pageState.open()
    }
    Component.onDestruction: pageState.close()

    readonly property CallLiveKitController controller: pageState.controller
    readonly property var people: controller ? controller.participants : []
    readonly property var ringing: controller ? controller.ringingParticipants : []
    readonly property bool live: controller !== null && controller.connected
    readonly property real topInset: 60
    readonly property real bottomInset: 64 + 32
    readonly property bool useGrid: people.length > 2 || ringing.length > 0
    // The participant whose shared screen fills the page ("" for the normal layout).
    property string fullScreenSid: ""
    readonly property var fullScreenParticipant: {
        for (const p of people) if (p.sid === fullScreenSid) return p
        return null
    }
    function showFullScreen(participant) { fullScreenSid = participant.sid }
    function exitFullScreen() { fullScreenSid = "" }

    // The speaker layout: the other member fills the stage, the member sits in the corner.
    Item {
        id: speaker
        objectName: "callSpeakerStage"
        anchors.fill: parent
        visible: page.people.length > 0 && !page.useGrid && page.fullScreenSid.length === 0
        readonly property var main: page.people.length === 2 ? page.people[1] : (page.people.length > 0 ? page.people[0] : ({}))
        readonly property bool mainShares: page.people.length === 2 && main.hasScreenShare === true
        // The main participant shows no shared screen: the tile is the whole stage, edge to edge.
        readonly property bool mainPlain: main.hasScreenShare !== true
        readonly property rect pip: CallLayout.pip(width, page.topInset, page.controller !== null && page.controller.screenSharing)
        ParticipantTile {
            objectName: "callMainTile"
            controller: page.controller
            participant: speaker.main
            x: 0
            y: speaker.mainPlain ? 0 : page.topInset
            width: speaker.mainShares ? speaker.pip.x - 12 : speaker.width
            height: speaker.mainPlain ? speaker.height : speaker.height - page.topInset - page.bottomInset
            edgeToEdge: speaker.mainPlain
            fillScreenShare: speaker.mainShares
            nameBottomInset: speaker.mainPlain ? page.bottomInset : 0
            fullScreenAction: () => page.showFullScreen(speaker.main)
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
        // Under the member's own tile, as wide as it: the other's shared screen full screen.
        BouncingWidget {
            id: openShared
            objectName: "callOpenSharedScreen"
            visible: speaker.mainShares
            x: speaker.pip.x
            y: speaker.pip.y + speaker.pip.height + 8
            width: speaker.pip.width; height: 36
            pressedScale: 0.95
            Accessible.name: I18n.t("call_full_screen") + I18n.refresh
            ToolTip.visible: openSharedHover.hovered
            ToolTip.text: I18n.t("call_full_screen") + I18n.refresh
            ToolTip.delay: 600
            onPressed: page.showFullScreen(speaker.main)
            HoverHandler { id: openSharedHover }
            Rectangle {
                width: openShared.width; height: openShared.height
                radius: 10
                color: Theme.roundGlass
                AppIcon {
                    anchors.centerIn: parent
                    width: 18; height: 18
                    name: "expand"
                    color: Theme.textOnAccent
                }
            }
        }
    }

    // The grid: every participant, then the people still rung.
    Item {
        id: grid
        objectName: "callGridStage"
        visible: page.useGrid && page.fullScreenSid.length === 0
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
                model: VariantRowsModel { key: "sid"; rows: page.useGrid ? page.people : [] }
                ParticipantTile {
                    required property var row
                    width: grid.tileWidth; height: grid.tileHeight
                    controller: page.controller
                    participant: row
                    fullScreenAction: () => page.showFullScreen(row)
                }
            }
            Repeater {
                model: VariantRowsModel { key: "ssoId"; rows: page.useGrid ? page.ringing : [] }
                RingingTile {
                    required property var row
                    width: grid.tileWidth; height: grid.tileHeight
                    name: row.name
                    photoUrl: row.photoUrl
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
            size: 44; onDark: true; highlighted: false; kitIcon: "collapse"
            label: "call_minimize"
            dimmed: !page.live
            onClicked: pageState.minimize()
        }
        CallHeaderRow {
            anchors.centerIn: parent
            room: parent.width - 2 * 72
            controller: page.controller
            title: page.title
            statusSize: 13
        }
        RoomRoundButton {
            objectName: "callAddPeopleButton"
            visible: pageState.canAddPeople
            anchors.right: parent.right; anchors.rightMargin: 12
            anchors.verticalCenter: parent.verticalCenter
            size: 44; onDark: true; highlighted: false; kitIcon: "profileAdd"
            label: "call_add_people"
            dimmed: !page.live
            onClicked: pageState.addPeople()
        }
    }

    CallLobbyBanner {
        id: lobby
        anchors.horizontalCenter: parent.horizontalCenter
        y: page.topInset + 8
        width: Math.min(360, parent.width - 24)
        guests: page.controller ? page.controller.lobbyGuests : []
        answer: (guestId, admit) => pageState.answerLobbyGuest(guestId, admit)
        Connections { target: pageState; function onLobbyAnswered(guestId) { lobby.answered(guestId) } }
    }

    // While the member shares: what the others see, named as the capture names it.
    Text {
        objectName: "callSharedSource"
        textFormat: Text.PlainText
        visible: page.controller !== null && page.controller.screenSharing
        anchors.horizontalCenter: parent.horizontalCenter
        anchors.bottom: controls.top; anchors.bottomMargin: 12
        width: Math.min(implicitWidth, parent.width - 24)
        readonly property string source: page.controller ? page.controller.sharedSourceName : ""
        text: (source.length > 0 ? I18n.ta("call_you_share_source", [source])
               : page.controller && page.controller.sharedSourceIsWindow ? I18n.t("call_you_share_window")
               : I18n.t("call_you_share_screen")) + I18n.refresh
        color: Theme.textOnAccent
        font.pixelSize: Theme.fontBody
        elide: Text.ElideMiddle
        maximumLineCount: 1
    }

    CallControls {
        id: controls
        anchors.horizontalCenter: parent.horizontalCenter
        anchors.bottom: parent.bottom; anchors.bottomMargin: 24
        controller: page.controller
        hangUpAction: () => pageState.hangUp()
    }

    // One participant's shared screen over everything else.
    Loader {
        anchors.fill: parent
        active: page.fullScreenSid.length > 0
        sourceComponent: CallScreenShareView {
            controller: page.controller
            participant: page.fullScreenParticipant
            name: page.fullScreenParticipant ? page.fullScreenParticipant.name : ""
            title: page.title
            exitAction: () => page.exitFullScreen()
            hangUpAction: () => pageState.hangUp()
        }
    }
}
