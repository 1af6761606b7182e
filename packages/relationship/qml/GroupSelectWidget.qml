import QtQuick
import Tarvo.UiKit
import Tarvo.Localization
import Tarvo.Relationship
// The group field of a form: empty, a hint and a chevron; filled, the "selected_groups" caption
// (when the field has no label) over a scrolling row of the chosen groups' chips. A tap runs
// onTap, which opens the group picker; its error text shows under the field.
Column {
    id: field
    property var groups: []        // [{ id, title, subgroups, subgroupsText }]
    property string labelKey
    property string error
    property var onTap: null
    readonly property bool filled: field.groups.length > 0
    width: parent ? parent.width : 0
    spacing: ScreenUtil.h(6)
    Text {
        textFormat: Text.PlainText
        visible: field.labelKey.length > 0
        text: I18n.t(field.labelKey) + I18n.refresh
        font: TextStyles.medium(Theme.fontBody); color: Theme.textLabel
    }
    Rectangle {
        objectName: "groupSelectBox"
        width: field.width
        height: Math.max(ScreenUtil.h(46), content.height + 16)
        radius: Theme.radiusL
        color: field.filled ? Theme.surface : Theme.surfaceField
        border.color: field.error.length > 0 ? Theme.danger : field.filled ? Theme.accent : Theme.borderField
        scale: tap.pressed ? 0.97 : 1
        Behavior on scale { NumberAnimation { duration: 100 } }
        Accessible.role: Accessible.Button
        Accessible.name: I18n.t(field.labelKey.length > 0 ? field.labelKey : "add_group_subgroup") + I18n.refresh
        Accessible.description: field.groups.map(function(g) { return g.title }).join(", ")
        Accessible.onPressAction: if (field.onTap) field.onTap()
        Column {
            id: content
            x: 12; width: parent.width - 24
            anchors.verticalCenter: parent.verticalCenter
            spacing: 4
            Item {
                visible: !field.filled
                width: content.width; height: hint.implicitHeight
                Text {
                    textFormat: Text.PlainText
                    id: hint
                    objectName: "groupSelectHint"
                    text: I18n.t("add_group_subgroup") + I18n.refresh
                    font: TextStyles.regular(Theme.fontBody); color: Theme.textHint
                }
                AppIcon { anchors.right: parent.right; anchors.verticalCenter: parent.verticalCenter; width: 20; height: 20; name: "chevronDown"; color: Theme.iconMuted }
            }
            Text {
                textFormat: Text.PlainText
                objectName: "groupSelectCaption"
                visible: field.filled && field.labelKey.length === 0
                text: I18n.t("selected_groups") + I18n.refresh
                font: TextStyles.regular(Theme.fontCaption); color: Theme.textSecondary
            }
            Flickable {
                visible: field.filled
                width: content.width; height: visible ? 30 : 0
                contentWidth: chips.width
                flickableDirection: Flickable.HorizontalFlick
                clip: true
                Row {
                    id: chips
                    spacing: 6
                    Repeater {
                        model: field.groups
                        delegate: GroupChipWidget { required property var modelData; group: modelData }
                    }
                }
            }
        }
        MouseArea { id: tap; anchors.fill: parent; onClicked: if (field.onTap) field.onTap() }
    }
    Text {
        textFormat: Text.PlainText
        visible: field.error.length > 0
        text: I18n.t(field.error) + I18n.refresh
        font: TextStyles.regular(Theme.fontSmall); color: Theme.danger
    }
}
