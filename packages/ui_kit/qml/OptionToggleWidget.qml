import QtQuick
import Tarvo.UiKit
import Tarvo.Localization
import Tarvo.Desktop
// One settings row: the title of the toggle's kind, an optional explanation under it, and a large
// switch. A locked toggle (`enabled` false) is drawn grey, ignores its switch and, for a press
// elsewhere on the row, says so in an error bar. The two permission kinds (notifications and
// contacts) report the switch's old value and show it on until the owner answers with a new
// toggle; the other kinds flip, store the new value in the toggle and report it. Whenever the
// owner hands a new toggle, the switch shows its value (a change the owner took back goes back).
//
// `toggle`: { value, enabled, type (the kind's position) }.
Item {
    id: row
    objectName: "optionToggle"
    property var toggle: ({ value: false, enabled: true, type: 0 })
    property var onChanged: null
    property bool holder: false
    readonly property bool locked: toggle.enabled === false
    readonly property bool permission: toggle.type === 3 || toggle.type === 4
    readonly property string explanation: FormKit.filterExplanationKey(toggle.type)
    readonly property color textColor: locked ? Theme.textQuiet : Theme.textLabel
    width: parent ? parent.width : 360
    height: texts.height + 2 * ScreenUtil.h(12)

    // After the first frame the switch slides into the toggle's position.
    Component.onCompleted: Qt.callLater(function() { row.holder = row.toggle.value === true })
    // The owner answers a tap with a new toggle: the switch then shows that answer (an access
    // withdrawn, a switch the owner set back, goes off again).
    onToggleChanged: row.holder = row.toggle.value === true

    function tapSwitch() {
        if (locked) return
        Qt.callLater(function() {
            if (row.permission) {
                const before = row.holder
                if (row.onChanged) row.onChanged(before, row.toggle)
                row.holder = true
            } else {
                row.holder = !row.holder
                row.toggle.value = row.holder
                if (row.onChanged) row.onChanged(row.holder, row.toggle)
            }
        })
    }

    MouseArea {
        objectName: "optionToggleRow"
        anchors.fill: parent
        onClicked: if (row.locked) Router.snackBar("error_filter_crm", true, false, "")
    }
    Column {
        id: texts
        y: ScreenUtil.h(12)
        width: row.width - sw.width - 12
        spacing: ScreenUtil.h(4)
        Text { textFormat: Text.PlainText; objectName: "optionToggleTitle"; width: parent.width; text: FormKit.filterTitle(row.toggle.type) + I18n.refresh; font: TextStyles.bold(Theme.fontSubtitle); color: row.textColor; wrapMode: Text.Wrap }
        Text {
            textFormat: Text.PlainText
            objectName: "optionToggleExplanation"
            visible: row.explanation.length > 0
            width: parent.width
            text: row.explanation.length > 0 ? I18n.t(row.explanation) + I18n.refresh : ""
            font: TextStyles.regular(Theme.fontBody); color: row.textColor; wrapMode: Text.Wrap
        }
    }
    TwoStateSwitch {
        id: sw
        objectName: "optionToggleSwitch"
        anchors.right: parent.right; anchors.verticalCenter: parent.verticalCenter
        width: ScreenUtil.h(50); height: ScreenUtil.h(24)
        onColor: Theme.highlight; offColor: Theme.neutralAlt
        enabled: !row.locked
        tappable: false
        checked: row.holder
        Accessible.name: FormKit.filterTitle(row.toggle.type) + I18n.refresh
        Accessible.description: row.explanation.length > 0 ? I18n.t(row.explanation) + I18n.refresh : ""
        Accessible.onPressAction: row.tapSwitch()
        Accessible.onToggleAction: row.tapSwitch()
        BouncingWidget { objectName: "optionToggleTap"; anchors.fill: parent; onPressed: row.tapSwitch() }
    }
}
