import QtQuick
import Tarvo.UiKit
import Tarvo.Localization
import Tarvo.Relationship
// The tags field of the contact form: "add_tags" and an add icon while no tag is chosen, else a
// scrolling row of the chosen tags' chips. A tap runs onTap, which opens the tag picker.
Column {
    id: field
    property var tags: []          // [{ id, textKey }]
    property string error
    property var onTap: null
    readonly property bool filled: field.tags.length > 0
    width: parent ? parent.width : 0
    spacing: ScreenUtil.h(6)
    Text { textFormat: Text.PlainText; text: I18n.t("tags") + I18n.refresh; font: TextStyles.medium(Theme.fontBody); color: Theme.textLabel }
    Rectangle {
        objectName: "tagSelectBox"
        width: field.width
        height: Math.max(ScreenUtil.h(46), row.height + 16)
        radius: Theme.radiusL
        color: field.filled ? Theme.surface : Theme.surfaceField
        border.color: field.error.length > 0 ? Theme.danger : field.filled ? Theme.accentStrong : Theme.borderField
        scale: tap.pressed ? 0.9 : 1
        Behavior on scale { NumberAnimation { duration: 100 } }
        Accessible.role: Accessible.Button
        Accessible.name: I18n.t("tags") + I18n.refresh
        Accessible.description: field.tags.map(function(t) { return t.textKey }).join(", ")
        Accessible.onPressAction: if (field.onTap) field.onTap()
        Item {
            id: row
            x: 12; width: parent.width - 24; height: field.filled ? 32 : hint.implicitHeight + 8
            anchors.verticalCenter: parent.verticalCenter
            Text {
                textFormat: Text.PlainText
                id: hint
                visible: !field.filled
                x: 4; anchors.verticalCenter: parent.verticalCenter
                text: I18n.t("add_tags") + I18n.refresh
                font: TextStyles.regular(Theme.fontBody); color: Theme.textHint
            }
            AppIcon { visible: !field.filled; anchors.right: parent.right; anchors.verticalCenter: parent.verticalCenter; width: 24; height: 24; name: "addIcon"; color: Theme.iconMuted }
            Flickable {
                visible: field.filled
                anchors.fill: parent
                contentWidth: chips.width
                flickableDirection: Flickable.HorizontalFlick
                clip: true
                Row {
                    id: chips
                    anchors.verticalCenter: parent.verticalCenter
                    spacing: 6
                    Repeater {
                        model: field.tags
                        // Each chosen tag with its choice mark, corners 16 and a gap after it.
                        delegate: ChipWidget {
                            required property var modelData
                            required property int index
                            objectName: "tagsFieldChip" + index
                            radius: 16; hasGap: true; showSelection: true
                            chip: ({ textKey: modelData.textKey, id: modelData.id, selected: true })
                        }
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
