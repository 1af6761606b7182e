import QtQuick
import Tarvo.UiKit
import Tarvo.Localization
import Tarvo.Desktop
import Tarvo.Relationship
// The network's home, the main page's first tab: four progress cards that open the progress page,
// then a pull-to-refresh list of the help row, the reminders in three tabs, suggested people after
// the add-contact card, and the recently contacted people.
Item {
    id: home
    objectName: "networkingHome"
    property HomeController controller: HomeController {}
    Component.onCompleted: Qt.callLater(function() { home.controller.initItems() })

    // The guided tour from the help row: the progress cards, the reminders (on the first tab that
    // lists someone), the relationships row, then the recent people. While a section is empty its
    // step shows an example card of what it will hold instead, and highlights that card.
    function startTour() {
        home.controller.initOnboarding(false)
        Qt.callLater(function() {
            const remindersEmpty = home.controller.missed.length === 0 && home.controller.upcoming.length === 0
                                   && home.controller.thisWeek.length === 0
            const recentEmpty = home.controller.recent.length === 0
            tour.steps = [
                { target: cards, titleKey: "your_progress_key", descriptionKey: "your_progress_description", above: false, radius: 12, margin: 8, skipTop: false },
                remindersEmpty
                    ? { id: "remindersPopUp", key: remindersPopUpKey, titleKey: "", descriptionKey: "", above: false, radius: 38, skipTop: true,
                        example: { titleKey: "reminders_shows", descriptionKey: "reminders_shows_description", picture: "remindersExample" } }
                    : { target: remindersCard, titleKey: "don_t_loose_touch", descriptionKey: "your_reminders_explanation", above: true, radius: 12, margin: 8, skipTop: true },
                { target: relationshipsRow, titleKey: "ready_to_add", descriptionKey: "add_relationship_explanation", above: true, radius: 22, margin: 8, skipTop: true },
                recentEmpty
                    ? { id: "interactionsPopUp", key: interactionsPopUpKey, titleKey: "", descriptionKey: "", above: false, radius: 38, skipTop: true, restart: true,
                        example: { titleKey: "recents_shows", descriptionKey: "recents_shows_description", picture: "interactionsExample" } }
                    : { target: recentCard, titleKey: "recent_catch_up", descriptionKey: "recent_interaction_explanation", above: true, radius: 12, margin: 8, skipTop: true, restart: true }
            ]
            tour.start()
        })
    }
    // The add-contact card: the tap counts as the home step, then the add menu opens.
    function addContact() {
        home.controller.markOnboardingPassed()
        NetworkingPopup.openAddContactMenu()
    }
    // The example card on screen for the current step, closed as the tour moves on.
    property var openExample: null
    function closeExample() {
        if (!home.openExample) return
        home.openExample = null
        Router.pop()
    }
    function showExample(step) {
        home.openExample = step
        step.key.item = null
        NetworkingPopup.openInfoMessage(step.example.descriptionKey, step.key, step.example.picture, step.example.titleKey)
    }
    // The tour's steps highlight the example card once it is on screen.
    QtObject {
        id: remindersPopUpKey
        property Item item: null
        onItemChanged: home.exampleShown(remindersPopUpKey)
    }
    QtObject {
        id: interactionsPopUpKey
        property Item item: null
        onItemChanged: home.exampleShown(interactionsPopUpKey)
    }
    function exampleShown(key) {
        if (!tour.running || tour.step.key !== key || !key.item) return
        tour.step.target = key.item
        Qt.callLater(tour.measure)
    }
    function reveal(item) {
        if (!item || item === cards) { sections.contentY = 0; return }
        const y = item.mapToItem(body, 0, 0).y
        const wanted = Math.max(0, Math.min(y - sections.height / 2, sections.contentHeight - sections.height))
        sections.contentY = wanted
    }

    Rectangle { anchors.fill: parent; color: Theme.backgroundMiniApp }

    // The progress cards stay put above the scrolling sections.
    ListView {
        id: cards
        objectName: "progressCards"
        x: ScreenUtil.w(16); y: ScreenUtil.h(12)
        width: home.width - 2 * x
        height: count > 0 ? ScreenUtil.h(110) : 0
        orientation: ListView.Horizontal
        spacing: ScreenUtil.w(12)
        clip: true
        model: VariantRowsModel { key: "titleKey"; rows: home.controller.progressCards }
        delegate: BouncingWidget {
            id: card
            required property var row
            required property int index
            objectName: "progressCard" + index
            width: Math.max(ScreenUtil.w(150), (cards.width - 3 * cards.spacing) / 4)
            height: cards.height
            Accessible.name: I18n.t(card.row.titleKey) + I18n.refresh
            onPressed: home.controller.openProgress()
            Rectangle {
                width: card.width; height: card.height
                radius: Theme.radiusL; color: Theme.surface; border.color: Theme.borderSoft
                AppIcon { x: 14; y: 14; width: 24; height: 24; name: card.row.icon; color: Theme.accentStrong }
                Row {
                    anchors.right: parent.right; anchors.rightMargin: 14; y: 12
                    spacing: 4
                    Text { id: value; textFormat: Text.PlainText; objectName: "progressValue"; text: card.row.value; font: TextStyles.bold(Theme.fontHeading); color: Theme.textInk }
                    GradientFigure {
                        objectName: "progressCount"
                        visible: card.row.count !== undefined
                        anchors.baseline: value.baseline
                        text: card.row.count ? "+" + card.row.count : " -"
                    }
                }
                Text {
                    textFormat: Text.PlainText
                    x: 14; anchors.bottom: parent.bottom; anchors.bottomMargin: 12
                    width: parent.width - 28; elide: Text.ElideRight
                    text: I18n.t(card.row.titleKey) + I18n.refresh
                    font: TextStyles.medium(Theme.fontSmall); color: Theme.textSecondary
                }
            }
        }
    }

    Flickable {
        id: sections
        objectName: "homeSections"
        anchors.top: cards.bottom; anchors.topMargin: ScreenUtil.h(8)
        anchors.bottom: parent.bottom
        width: home.width
        contentHeight: body.height + home.width / 3
        flickableDirection: Flickable.VerticalFlick
        clip: true
        // The refresh starts the contacts' and the reminders' loads and waits for neither: the
        // header closes at once.
        PullToRefresh { flickable: sections; onRefresh: home.controller.refreshItems() }

        Column {
            id: body
            width: sections.width
            spacing: ScreenUtil.h(8)

            // While the summary loads: three sections' stand-ins under a passing sheen, each a
            // header's title and button bars above a reminders block.
            Repeater {
                model: home.controller.loaded ? 0 : 3
                delegate: Column {
                    objectName: "homePlaceholder"
                    width: body.width
                    spacing: ScreenUtil.h(8)
                    Item {
                        width: parent.width; height: 40
                        LoadingSheen {
                            objectName: "homePlaceholderTitle"
                            x: 24; anchors.verticalCenter: parent.verticalCenter
                            width: 140; height: 16; radius: 8
                        }
                        LoadingSheen {
                            objectName: "homePlaceholderButton"
                            anchors.right: parent.right; anchors.rightMargin: 24
                            anchors.verticalCenter: parent.verticalCenter
                            width: 72; height: 28; radius: 14
                        }
                    }
                    LoadingSheen {
                        objectName: "homePlaceholderBlock"
                        x: 24; width: parent.width - 48; height: 216; radius: 24
                    }
                }
            }

            SupportRowWidget {
                id: helpRow
                objectName: "homeHelpRow"
                visible: home.controller.loaded
                width: body.width
                onTap: function() { home.startTour() }
            }

            SectionHeaderWidget {
                objectName: "remindersHeader"
                visible: home.controller.loaded
                width: body.width
                titleText: I18n.t("your_reminder") + I18n.refresh
                onViewAll: function() { home.controller.viewAll("reminders") }
            }
            Rectangle {
                id: remindersCard
                objectName: "remindersCard"
                visible: home.controller.loaded
                x: ScreenUtil.w(16); width: body.width - 2 * x
                height: remindersSection.height + 16
                radius: Theme.radiusL; color: Theme.surface; border.color: Theme.borderSoft
                YourRemindersSection {
                    id: remindersSection
                    y: 8; width: parent.width
                    animateHeight: true
                    lists: [home.controller.missed, home.controller.upcoming, home.controller.thisWeek]
                    currentIndex: home.controller.selectedTab
                    loading: home.controller.remindersLoading
                    onTabChanged: function(index) {
                        home.controller.changeTabIndex(index)
                        home.controller.markOnboardingPassed()
                    }
                    onItemTap: function() { home.controller.markOnboardingPassed() }
                }
            }

            SectionHeaderWidget {
                objectName: "relationshipsHeader"
                visible: home.controller.loaded
                width: body.width
                titleText: I18n.pluralOf("add_relationships", 3) + I18n.refresh
                onViewAll: function() { home.controller.viewAll("relationships") }
            }
            ListView {
                id: relationshipsRow
                objectName: "relationshipsRow"
                visible: home.controller.loaded
                x: ScreenUtil.w(16); width: body.width - 2 * x
                height: ScreenUtil.h(150)
                orientation: ListView.Horizontal
                spacing: ScreenUtil.w(12)
                clip: true
                header: Item {
                    width: addCard.width + ScreenUtil.w(12); height: ScreenUtil.h(150)
                    // A tap anywhere on the card counts as the home step and opens the add menu, as
                    // the pill does.
                    BouncingWidget {
                        id: addCard
                        objectName: "addContactCard"
                        width: ScreenUtil.w(160); height: parent.height
                        Accessible.name: I18n.t("add_contact") + I18n.refresh
                        onPressed: home.addContact()
                        Rectangle {
                            width: addCard.width; height: addCard.height
                            radius: Theme.radiusL; color: Theme.surface; border.color: Theme.borderSoft
                            Rectangle {
                                anchors.horizontalCenter: parent.horizontalCenter; y: 20
                                width: 48; height: 48; radius: 24; color: Theme.accentTint
                                AppIcon { anchors.centerIn: parent; width: 24; height: 24; name: "scanIcon"; color: Theme.accentStrong }
                            }
                            // Until the member has added someone the pill breathes: two soft rings
                            // grow to 5 and 10 around it and fade back, once a second each way.
                            Item {
                                id: halo
                                objectName: "addContactHalo"
                                property real progress: 0
                                readonly property real value: 5 * (1 - (1 - progress) * (1 - progress))
                                visible: home.controller.addContactPulse
                                anchors.fill: addPill
                                SequentialAnimation {
                                    running: halo.visible
                                    loops: Animation.Infinite
                                    NumberAnimation { target: halo; property: "progress"; from: 0; to: 1; duration: 1000 }
                                    NumberAnimation { target: halo; property: "progress"; from: 1; to: 0; duration: 1000 }
                                }
                                // The two rings, each the pill grown by its spread and blurred
                                // by 5 at its edge.
                                Canvas {
                                    id: rings
                                    readonly property real margin: 16
                                    x: -margin; y: -margin
                                    width: halo.width + 2 * margin; height: halo.height + 2 * margin
                                    opacity: halo.progress / 8
                                    onPaint: {
                                        const ctx = getContext("2d")
                                        ctx.reset()
                                        ctx.fillStyle = Theme.accentBright
                                        ctx.shadowColor = Theme.accentBright
                                        ctx.shadowBlur = 5
                                        for (let i = 2; i >= 1; --i) {
                                            const spread = halo.value * i
                                            const w = halo.width + 2 * spread
                                            const h = halo.height + 2 * spread
                                            const r = h / 2
                                            const left = rings.margin - spread
                                            const top = rings.margin - spread
                                            ctx.beginPath()
                                            ctx.roundedRect(left, top, w, h, r, r)
                                            ctx.fill()
                                        }
                                    }
                                    Connections {
                                        target: halo
                                        function onValueChanged() { rings.requestPaint() }
                                    }
                                }
                            }
                            ButtonWidget {
                                id: addPill
                                anchors.horizontalCenter: parent.horizontalCenter
                                anchors.bottom: parent.bottom; anchors.bottomMargin: 16
                                mainAxisSize: "min"; buttonHeight: 32; fontSize: 14
                                text: "add_contact"
                                backgroundColor: Theme.surface; borderColor: Theme.borderChip; textColor: Theme.textInk
                                objectName: "addContactButton"
                                onPressed: NetworkingPopup.openAddContactMenu()
                            }
                        }
                    }
                }
                model: VariantRowsModel { key: "key"; rows: home.controller.suggestions }
                // No one to suggest: five blank cards under a passing sheen.
                footer: Item {
                    width: relationshipsRow.count === 0 ? placeholders.width : 0
                    height: ScreenUtil.h(150)
                    visible: relationshipsRow.count === 0
                    Row {
                        id: placeholders
                        objectName: "suggestionsPlaceholder"
                        spacing: ScreenUtil.w(12)
                        Repeater {
                            model: 5
                            LoadingSheen {
                                objectName: "suggestionPlaceholder"
                                width: ScreenUtil.w(160); height: ScreenUtil.h(150)
                                radius: Theme.radiusL
                            }
                        }
                    }
                }
                // A suggested person: the tap counts as the home step and opens the add-contact
                // sheet filled with them.
                delegate: BouncingWidget {
                    id: suggestion
                    required property var row
                    required property int index
                    readonly property bool named: (suggestion.row.firstName || "").length > 0
                                                  || (suggestion.row.lastName || "").length > 0
                    objectName: "suggestion" + index
                    width: ScreenUtil.w(160); height: ScreenUtil.h(150)
                    Accessible.name: (suggestion.row.firstName || "-") + " " + (suggestion.row.lastName || "")
                    onPressed: home.controller.openSuggestion(index)
                    Rectangle {
                        width: suggestion.width; height: suggestion.height
                        radius: Theme.radiusL; color: Theme.surface; border.color: Theme.borderSoft
                        Row {
                            objectName: "suggestionBadge"
                            x: 12; y: 10
                            spacing: 4
                            AppIcon {
                                objectName: "suggestionBadgeIcon"
                                anchors.verticalCenter: parent.verticalCenter
                                width: 16; height: 16
                                name: suggestion.row.crm ? "widgetIcon" : "bookMarkIcon"
                                color: Theme.accentStrong
                            }
                            Text {
                                textFormat: Text.PlainText
                                text: I18n.t(suggestion.row.crm ? "crm" : "new_key") + I18n.refresh
                                font: TextStyles.medium(Theme.fontCaption); color: Theme.accentStrong
                            }
                        }
                        UserAvatarWidget {
                            objectName: "suggestionAvatar"
                            visible: suggestion.named
                            anchors.horizontalCenter: parent.horizontalCenter; y: 34
                            size: 48; name: suggestion.row.name; photoUrl: suggestion.row.photo
                        }
                        // No name to take initials from: the person icon on a tinted circle.
                        Rectangle {
                            objectName: "suggestionPersonIcon"
                            visible: !suggestion.named
                            anchors.horizontalCenter: parent.horizontalCenter; y: 34
                            width: 48; height: 48; radius: 24; color: Theme.accentTint
                            AppIcon { anchors.centerIn: parent; width: 24; height: 24; name: "person"; color: Theme.accentStrong }
                        }
                        Column {
                            anchors.bottom: parent.bottom; anchors.bottomMargin: 12
                            x: 12; width: parent.width - 24
                            Text {
                                textFormat: Text.PlainText
                                objectName: "suggestionName"
                                width: parent.width; elide: Text.ElideRight; horizontalAlignment: Text.AlignHCenter
                                text: (suggestion.row.firstName || "-") + " " + (suggestion.row.lastName || "")
                                font: TextStyles.medium(Theme.fontBody); color: Theme.textInk
                            }
                            Text {
                                textFormat: Text.PlainText
                                width: parent.width; elide: Text.ElideRight; horizontalAlignment: Text.AlignHCenter
                                text: suggestion.row.jobTitle.length > 0 ? suggestion.row.jobTitle : I18n.t("no_company_info") + I18n.refresh
                                font: TextStyles.regular(Theme.fontCaption); color: Theme.textSecondary
                            }
                        }
                    }
                }
            }

            SectionHeaderWidget {
                objectName: "recentHeader"
                visible: home.controller.loaded
                width: body.width
                titleText: I18n.t("recent") + I18n.refresh
                onViewAll: function() { home.controller.viewAll("recent") }
            }
            Rectangle {
                id: recentCard
                objectName: "recentCard"
                visible: home.controller.loaded
                x: ScreenUtil.w(16); width: body.width - 2 * x
                height: recentList.height + 16
                radius: Theme.radiusL; color: Theme.surface; border.color: Theme.borderSoft
                CategoryRemindersList {
                    id: recentList
                    objectName: "recentList"
                    rowPrefix: "recentContact"
                    y: 8; width: parent.width
                    contacts: home.controller.recent
                    actionType: 1
                    loading: home.controller.remindersLoading
                    emptyKey: "empty_contacts"
                    onTap: function() { home.controller.markOnboardingPassed() }
                }
            }
        }
    }

    // While a relationship is created or a reminder dismissed, whichever screen started it.
    BusyLayer {
        objectName: "homeBusy"
        anchors.fill: parent
        pendingIds: ["createRelationship", "dismissReminder"]
        z: 1
    }

    CoachMarkOverlay {
        id: tour
        parent: home.Window.contentItem
        onStepShown: function(index) {
            home.closeExample()
            const shown = tour.steps[index]
            if (shown.example) { home.showExample(shown); return }
            // The reminders step shows the first tab that lists someone.
            if (index === 1) {
                const lists = [home.controller.missed, home.controller.upcoming, home.controller.thisWeek]
                for (let i = 0; i < lists.length; ++i)
                    if (lists[i].length > 0) { home.controller.changeTabIndex(i); break }
            }
            home.reveal(tour.steps[index].target)
        }
        onFinished: { home.closeExample(); helpRow.initLoop(); sections.contentY = 0 }
        onSkipped: { home.closeExample(); sections.contentY = 0 }
    }
}
