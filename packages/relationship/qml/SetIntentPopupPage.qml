import QtQuick
import Tarvo.UiKit
import Tarvo.Localization
import Tarvo.Desktop
import Tarvo.Relationship
// How and when the member last caught up with a contact, or the contact's next reminder: the
// recipient, a note, the choice steps and a summary; save needs the summary complete.
Item {
    id: page
    objectName: "setIntentPage"
    property bool handBack: false
    property var intentId: null
    property var intentDate: null
    property string pageType: "reminder"
    property string message
    property var contactId: 0
    property var interactionType: null
    property QtObject done: null
    property SetIntentController controller: SetIntentController {}
    implicitHeight: page.controller.loaded ? column.implicitHeight : 250
    Component.onCompleted: page.controller.init(page.contactId || 0, page.pageType === "reminder", page.intentId,
                                                page.intentDate, page.message, page.interactionType)

    // The note's error goes from the member's next edit until the next save checks it.
    property bool noteEdited: false
    function onSave() { page.noteEdited = false; page.controller.save(note.shownText, page.handBack, page.done) }

    // A choice moves the pager on with a slide; a jump (the summary's chips, a prefilled sheet)
    // does not.
    property bool slideSteps: false
    readonly property var easeIn: [0.42, 0.0, 1.0, 1.0, 1.0, 1.0]
    // Whether a step at `x` in its strip shows in the pager: steps out of view are hidden, so
    // neither a click nor the accessibility tree reaches them.
    function inView(strip, x, width) {
        const left = strip.x + x
        return left < strip.parent.width && left + width > 0
    }

    LoadingIndicatorWidget { anchors.centerIn: parent; visible: !page.controller.loaded; radius: 15 }
    // A prefilled interaction shows its first step, then, 300 ms after its contact came, the
    // summary it was filled to.
    Connections {
        target: page.controller
        function onStepReported(step) { prefilledJump.step = step; prefilledJump.restart() }
    }
    Timer {
        id: prefilledJump
        property int step: 0
        interval: 300
        onTriggered: if (page.visible) { page.slideSteps = false; page.controller.goToStep(prefilledJump.step) }
    }

    Column {
        id: column
        visible: page.controller.loaded
        width: page.width
        spacing: 12
        Rectangle {
            objectName: "recipientRow"
            width: recipient.width + 24; height: 36; radius: 18
            color: Theme.transparent; border.color: Theme.borderSoft
            Row {
                id: recipient
                x: 12; anchors.verticalCenter: parent.verticalCenter; spacing: 8
                UserAvatarWidget { size: 20; fontSize: 9; name: page.controller.contact.name || ""; photoUrl: page.controller.contact.photo || "" }
                Text {
                    textFormat: Text.PlainText
                    text: (page.controller.contact.firstName || "") + "  " + (page.controller.contact.lastName || "")
                    font: TextStyles.medium(Theme.fontBody); color: Theme.textInk
                }
            }
        }
        EditTextRoundedWidget {
            id: note
            objectName: "intentNote"
            width: column.width
            labelKey: "notes"; hintKey: "notes"
            multiLine: true
            isRequired: false
            text: page.controller.initialNote
            errorMessageKey: page.noteEdited ? "" : page.controller.noteError
            onChanged: page.noteEdited = true
        }
        // The reminder kind: the quick choices, then the date they give (a tap picks another).
        // A choice slides the pager on to the next step; only what is in view can be pressed.
        Item {
            id: reminderPager
            objectName: "reminderPager"
            visible: page.controller.isReminder
            width: column.width
            height: 78
            clip: true
            readonly property bool settled: reminderStrip.x === -page.controller.step * width
            // Steps sit side by side at fixed places (a positioner would close the gap of a hidden one).
            Item {
                id: reminderStrip
                x: -page.controller.step * reminderPager.width
                Behavior on x {
                    enabled: page.slideSteps
                    NumberAnimation { duration: 500; easing.type: Easing.BezierSpline; easing.bezierCurve: page.easeIn }
                }
                ChoiceChipsWidget {
                    id: nextChoices
                    objectName: "nextChoices"
                    chooseDelay: 350
                    visible: page.inView(reminderStrip, x, width)
                    width: reminderPager.width
                    titleText: I18n.t("set_reminder") + "?" + I18n.refresh
                    chips: page.controller.nextChips
                    onChosen: function(index) { page.slideSteps = true; page.controller.selectNext(index) }
                }
                Item {
                    id: nextReminderPage
                    visible: page.inView(reminderStrip, x, width)
                    x: reminderPager.width
                    width: reminderPager.width; height: nextReminderRow.height
                    Row {
                        id: nextReminderRow
                        objectName: "nextReminderRow"
                        visible: page.controller.nextReminderText.length > 0
                        spacing: 8
                        AppIcon { objectName: "nextReminderIcon"; width: 24; height: 24; name: "calendar"; color: Theme.textInk }
                        // Our own words with the date as the highlighted part, drawn by the kit's
                        // markup renderer, which escapes both.
                        CustomRichTextWidget {
                            objectName: "nextReminderText"
                            anchors.verticalCenter: parent.verticalCenter
                            wrapMode: Text.NoWrap
                            source: I18n.t("your_next_reminder_value").replace("{}", "%{" + page.controller.nextReminderText + "%}") + I18n.refresh
                            markedColor: Theme.accentGradientBottom
                            onTapIndex: function() { page.controller.pickNextReminder() }
                            font: TextStyles.bold(Theme.fontBody); color: Theme.textInk
                            MouseArea { anchors.fill: parent; onClicked: page.controller.pickNextReminder() }
                        }
                    }
                }
            }
        }
        // The interaction kind: how, then when, then the summary, whose chips jump back to their step.
        Item {
            id: interactionPager
            objectName: "interactionPager"
            visible: !page.controller.isReminder
            width: column.width
            height: Math.max(howChoices.implicitHeight, whenChoices.implicitHeight, summaryChoices.implicitHeight)
            clip: true
            readonly property bool settled: interactionStrip.x === -page.controller.step * width
            // Steps sit side by side at fixed places (a positioner would close the gap of a hidden one).
            Item {
                id: interactionStrip
                x: -page.controller.step * interactionPager.width
                Behavior on x {
                    enabled: page.slideSteps
                    NumberAnimation { duration: 500; easing.type: Easing.BezierSpline; easing.bezierCurve: page.easeIn }
                }
                ChoiceChipsWidget {
                    id: howChoices
                    objectName: "howChoices"
                    chooseDelay: 350
                    visible: page.inView(interactionStrip, x, width)
                    width: interactionPager.width
                    titleText: I18n.t("how_catch_up") + I18n.refresh
                    chips: page.controller.howChips
                    errorKey: page.controller.howError
                    onChosen: function(index) { page.slideSteps = true; page.controller.selectHow(index) }
                }
                ChoiceChipsWidget {
                    id: whenChoices
                    objectName: "whenChoices"
                    chooseDelay: 350
                    visible: page.inView(interactionStrip, x, width)
                    x: interactionPager.width
                    width: interactionPager.width
                    titleText: page.controller.whenTitle
                    chips: page.controller.whenChips
                    errorKey: page.controller.whenError
                    onChosen: function(index) {
                        page.slideSteps = true
                        if (index === 4) page.controller.pickWhenDate(index)
                        else page.controller.selectWhen(index)
                    }
                }
                ChoiceChipsWidget {
                    id: summaryChoices
                    objectName: "summaryChoices"
                    visible: page.inView(interactionStrip, x, width)
                    x: 2 * interactionPager.width
                    width: interactionPager.width
                    titleText: I18n.t("how_did_catch_up") + I18n.refresh
                    chips: page.controller.summary
                    showSelection: false
                    onChosen: function(index) { page.slideSteps = false; page.controller.goToStep(index) }
                }
            }
        }
        Row {
            spacing: 8
            ButtonWidget {
                objectName: "intentCancel"
                width: (column.width - 8) / 2; buttonHeight: 44
                text: "cancel"; fillColor: Theme.neutral; textColor: Theme.textPrimary
                onPressed: Router.pop()
            }
            ButtonWidget {
                objectName: "intentSave"
                width: (column.width - 8) / 2; buttonHeight: 44
                text: "save"
                enabled: page.controller.canSave
                onPressed: page.onSave()
            }
        }
    }
    // Over the sheet while the contact loads or a save is on its way.
    BusyLayer {
        objectName: "setIntentBusy"
        anchors.fill: parent
        pendingIds: ["addReminder", "addInteraction", "getContactDetails"]
        z: 1
    }
}
