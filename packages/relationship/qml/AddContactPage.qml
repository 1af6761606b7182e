import QtQuick
import Tarvo.UiKit
import Tarvo.Localization
import Tarvo.Relationship
// The add-contact sheet's content: its own title row, the form (and, for a new contact, the
// second step: how to keep in touch), the page dots and the two buttons. The controller goes
// with the sheet.
Item {
    id: sheet
    objectName: "addContactPage"
    property AddContactController controller
    width: parent ? parent.width : 460
    height: content.implicitHeight
    Component.onDestruction: if (sheet.controller) sheet.controller.release()

    Column {
        id: content
        width: parent.width
        spacing: ScreenUtil.h(12)

        Item {
            width: parent.width; height: ScreenUtil.h(40)
            BouncingWidget {
                objectName: "addContactTour"
                visible: sheet.controller.pageIndex === 1
                anchors.left: parent.left; anchors.leftMargin: ScreenUtil.w(16)
                anchors.verticalCenter: parent.verticalCenter
                width: 24; height: 24
                Accessible.role: Accessible.Button
                Accessible.name: I18n.t("how_it_works") + I18n.refresh
                onPressed: relationshipStep.startTour()
                Accessible.onPressAction: relationshipStep.startTour()
                AppIcon { anchors.fill: parent; name: "messageQuestion"; color: Theme.iconMuted }
            }
            Text {
                textFormat: Text.PlainText
                objectName: "addContactTitle"
                anchors.centerIn: parent
                text: sheet.controller.title + I18n.refresh
                font: TextStyles.bold(Theme.fontSubtitle); color: Theme.textInk
            }
            BouncingWidget {
                objectName: "addContactSkip"
                visible: sheet.controller.pageIndex === 1
                anchors.right: parent.right; anchors.rightMargin: ScreenUtil.w(16)
                anchors.verticalCenter: parent.verticalCenter
                width: skipText.implicitWidth; height: skipText.implicitHeight
                Accessible.name: skipText.text
                onPressed: sheet.controller.skip()
                Text {
                    id: skipText
                    textFormat: Text.PlainText
                    topPadding: 12; bottomPadding: 12
                    text: I18n.t("skip") + I18n.refresh
                    font: TextStyles.regular(Theme.fontSubtitle); color: Theme.textSecondary
                }
            }
        }

        // The two steps side by side; moving between them slides the strip (500 ms, ease in and
        // out). A step wholly outside the strip is hidden.
        Item {
            id: pages
            objectName: "addContactPages"
            width: parent.width
            height: ScreenUtil.h(520)
            clip: true
            // 0 on the form, 1 on the second step; the strip follows a resize without sliding.
            property real position: sheet.controller.pageIndex
            readonly property real offset: position * width
            Behavior on position {
                NumberAnimation { duration: ReducedMotion.reduced ? 0 : 500; easing.type: Easing.InOutQuad }
            }
            ContactFormPage {
                objectName: "contactFormPage"
                x: -pages.offset
                visible: pages.offset < pages.width
                width: pages.width
                height: pages.height
                controller: sheet.controller.form
            }
            AddNewRelationshipPage {
                id: relationshipStep
                objectName: "addRelationshipPage"
                x: pages.width - pages.offset
                visible: sheet.controller.twoPages && pages.offset > 0
                width: pages.width
                height: pages.height
                controller: sheet.controller.relationship
            }
        }

        Row {
            objectName: "addContactDots"
            visible: sheet.controller.twoPages
            anchors.horizontalCenter: parent.horizontalCenter
            spacing: 6
            Rectangle { width: 8; height: 8; radius: 4; color: Theme.textInk }
            Rectangle { width: 8; height: 8; radius: 4; color: sheet.controller.pageIndex === 1 ? Theme.textInk : Theme.inactive }
        }
        TwoButtonsRowWidget {
            objectName: "addContactButtons"
            x: ScreenUtil.w(24); width: parent.width - 2 * x
            leftTextKey: sheet.controller.leftKey
            rightTextKey: sheet.controller.rightKey
            rightLoading: sheet.controller.loading
            onLeftPressed: function() { sheet.controller.previous() }
            onRightPressed: function() { sheet.controller.next() }
        }
        Item { width: 1; height: ScreenUtil.h(4) }
    }

    // Over the whole sheet while the contact loads, a picture uploads or a save is on its way,
    // whichever part of the app started it.
    BusyLayer {
        objectName: "addContactBusy"
        anchors.fill: parent
        pendingIds: ["createRelationship", "updateContact", "getContactDetails", "addInteraction",
            "uploadMedia", "uploadFile", "updateProfile"]
        z: 1
    }
}
