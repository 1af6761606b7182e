import QtQuick
import Tarvo.UiKit
import Tarvo.Localization
import Tarvo.Relationship
// The repetition field of the add-relationship step: empty, its question on pale grey; once a
// series is saved, white with what it repeats, its days (the included ones in teal) and its start,
// and a clear button. The box grows and shrinks with its lines; a tap runs onTap.
Column {
    id: field
    property bool filled: false
    property string repeats
    property var days: []          // [{ code, included }]; empty when the series names no days
    property string startText      // "yyyy-MM-dd"
    property string error
    property var onTap: null
    property var onClear: null
    width: parent ? parent.width : 0
    spacing: ScreenUtil.h(6)

    component InfoLine: Row {
        id: line
        property string icon
        property string labelKey
        property string value
        spacing: 6
        AppIcon { width: 16; height: 16; name: line.icon; color: Theme.iconMuted; anchors.verticalCenter: parent.verticalCenter }
        Text {
            textFormat: Text.PlainText
            text: I18n.t(line.labelKey) + I18n.refresh
            font: TextStyles.regular(Theme.fontSmall); color: Theme.textSecondary
        }
        Text {
            textFormat: Text.PlainText
            text: line.value
            font: TextStyles.medium(Theme.fontSmall); color: Theme.textInk
        }
    }

    Rectangle {
        objectName: "recurrencyBox"
        width: field.width
        height: content.implicitHeight + 24
        radius: Theme.radiusL
        color: field.filled ? Theme.surface : Theme.surfaceField
        border.color: field.error.length > 0 ? Theme.danger : Theme.borderField
        clip: true
        scale: tap.pressed ? 0.97 : 1
        Behavior on scale { NumberAnimation { duration: 100 } }
        Behavior on height { NumberAnimation { duration: 500; easing.type: Easing.InOutQuad } }
        Accessible.role: Accessible.Button
        Accessible.name: I18n.t(field.filled ? "reminder_question_short" : "reminder_question") + I18n.refresh
        Accessible.description: field.filled ? field.repeats : ""
        Accessible.onPressAction: if (field.onTap) field.onTap()
        MouseArea { id: tap; anchors.fill: parent; onClicked: if (field.onTap) field.onTap() }
        Column {
            id: content
            x: 12; y: 12; width: parent.width - 24
            spacing: 6
            Item {
                width: content.width; height: Math.max(label.implicitHeight, 24)
                Row {
                    spacing: 8
                    anchors.verticalCenter: parent.verticalCenter
                    AppIcon { width: 20; height: 20; name: "calendar"; color: Theme.iconMuted; visible: !field.filled }
                    Text {
                        id: label
                        textFormat: Text.PlainText
                        text: I18n.t(field.filled ? "reminder_question_short" : "reminder_question") + I18n.refresh
                        font: TextStyles.medium(Theme.fontBody)
                        color: field.filled ? Theme.textInk : Theme.textHint
                    }
                }
                // Over the box's own tap area, so a press here clears rather than opens.
                Item {
                    objectName: "recurrencyClear"
                    visible: field.filled
                    anchors.right: parent.right; anchors.verticalCenter: parent.verticalCenter
                    width: 24; height: 24
                    Accessible.role: Accessible.Button
                    Accessible.name: I18n.t("clear") + I18n.refresh
                    Accessible.onPressAction: if (field.onClear) field.onClear()
                    AppIcon { anchors.centerIn: parent; name: "closeCircle"; width: 20; height: 20; color: Theme.textInk }
                    MouseArea { anchors.fill: parent; onClicked: if (field.onClear) field.onClear() }
                }
            }
            InfoLine {
                objectName: "recurrencyRepeats"
                visible: field.filled
                icon: "repeat"; labelKey: "repeats"; value: field.repeats
            }
            Row {
                objectName: "recurrencyDays"
                visible: field.filled && field.days.length > 0
                spacing: 6
                Text {
                    textFormat: Text.PlainText
                    text: I18n.t("on_days") + I18n.refresh
                    font: TextStyles.regular(Theme.fontSmall); color: Theme.textSecondary
                }
                Repeater {
                    model: field.days
                    delegate: Text {
                        required property var modelData
                        textFormat: Text.PlainText
                        text: modelData.code
                        font: TextStyles.medium(Theme.fontSmall)
                        color: modelData.included ? Theme.accentStrong : Theme.inactive
                    }
                }
            }
            InfoLine {
                objectName: "recurrencyStart"
                visible: field.filled
                icon: "calendar"; labelKey: "start_date"; value: field.startText
            }
        }
    }
    Text {
        textFormat: Text.PlainText
        visible: field.error.length > 0
        text: I18n.t(field.error) + I18n.refresh
        font: TextStyles.regular(Theme.fontSmall); color: Theme.danger
    }
}
