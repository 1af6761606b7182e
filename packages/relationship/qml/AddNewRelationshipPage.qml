import QtQuick
import QtQuick.Controls
import Tarvo.UiKit
import Tarvo.Localization
import Tarvo.Relationship
// The add-contact sheet's second step: the person's card, how often to keep in touch (required),
// one specific reminder, the groups (required) and general notes, with a four-step tour.
Flickable {
    id: step
    property AddRelationshipController controller
    contentHeight: body.height + ScreenUtil.h(24)
    clip: true
    property bool tourWaits: false
    onXChanged: if (step.tourWaits && step.x === 0) step.startTour()

    // The four-step tour over the fields: by itself half a second after the contact loaded for a
    // member who has not passed it, or from the sheet's help button.
    function startTour() {
        if (!step.controller || !step.controller.loaded) return
        // While the sheet still slides the step in, the tour waits for it to stand.
        if (step.x !== 0) { step.tourWaits = true; return }
        step.tourWaits = false
        tour.steps = [
            { target: recurrence, titleKey: "onboarding_recurrent_reminder_title", descriptionKey: "onboarding_recurrent_reminder_description", picture: repeatPicture, above: false, radius: 16, margin: 12, skipTop: false },
            { target: reminder, titleKey: "onboarding_specific_reminder_title", descriptionKey: "onboarding_specific_reminder_description", picture: notificationPicture, above: false, radius: 16, margin: 12, skipTop: false },
            { target: groupsField, titleKey: "onboarding_group_subgroup_title", descriptionKey: "onboarding_group_subgroup_description", picture: groupsPicture, above: true, radius: 16, margin: 12, skipTop: false },
            { target: notes, titleKey: "onboarding_notes_title", descriptionKey: "onboarding_notes_description", picture: notesPicture, above: true, radius: 16, margin: 12, skipTop: false, restart: true }
        ]
        tour.start()
    }
    Component { id: repeatPicture; AppIcon { name: "repeat"; width: 32; height: 32; color: Theme.textOnAccent } }
    Component { id: notificationPicture; AppIcon { name: "notification"; width: 32; height: 32; color: Theme.textOnAccent } }
    Component { id: groupsPicture; AppIcon { name: "twoPeople"; width: 32; height: 32; color: Theme.textOnAccent } }
    Component { id: notesPicture; AppIcon { name: "penUnderline"; width: 32; height: 32; color: Theme.textOnAccent } }
    Connections {
        target: step.controller
        function onTourWanted() { tourDelay.restart() }
    }
    Timer { id: tourDelay; interval: 500; onTriggered: step.startTour() }

    Column {
        id: body
        x: ScreenUtil.w(24); width: step.width - 2 * x
        spacing: ScreenUtil.h(12)
        visible: step.controller && step.controller.loaded

        PersonalCardWidget {
            objectName: "relationshipPerson"
            width: parent.width; height: ScreenUtil.h(80)
            color: Theme.transparent
            photoSize: 48; photoInset: 0
            name: step.controller ? step.controller.name : ""
            photoUrl: step.controller ? step.controller.photo : ""
            companyName: step.controller ? step.controller.companyName : ""
            position: step.controller ? step.controller.position : ""
        }
        SetRecurrencyFieldWidget {
            id: recurrence
            objectName: "relationshipRecurrence"
            width: parent.width
            filled: step.controller ? step.controller.recurrenceSet : false
            repeats: step.controller ? step.controller.recurrenceRepeats : ""
            days: step.controller ? step.controller.recurrenceDays : []
            startText: step.controller ? step.controller.recurrenceStart : ""
            error: step.controller ? step.controller.recurrenceError : ""
            onTap: function() { step.controller.chooseRecurrence() }
            onClear: function() { step.controller.clearRecurrence() }
        }
        SetReminderWidget {
            id: reminder
            objectName: step.controller ? step.controller.reminderItem.externalKey : ""
            width: parent.width
            item: step.controller ? step.controller.reminderItem : null
        }
        GroupSelectWidget {
            id: groupsField
            objectName: "relationshipGroups"
            width: parent.width
            // No label here: once filled, the field names its chips "selected_groups".
            groups: step.controller ? step.controller.groups : []
            error: step.controller ? step.controller.groupsError : ""
            onTap: function() { step.controller.chooseGroups() }
        }
        EditTextRoundedWidget {
            id: notes
            objectName: "relationshipNotes"
            width: parent.width
            labelKey: "notes"; hintKey: "general_note_desc"
            multiLine: true; multiLineHeight: ScreenUtil.h(160)
            isRequired: false
            text: step.controller ? step.controller.notes : ""
            onChanged: function(text) { step.controller.notes = text }
        }
    }

    CoachMarkOverlay {
        id: tour
        objectName: "relationshipStepCoachMarks"
        // Over the sheet inside the window's overlay: the modal sheet takes every press outside
        // the overlay's own items.
        parent: Overlay.overlay
        onFinished: tour.steps = []
        onSkipped: tour.steps = []
    }
}
