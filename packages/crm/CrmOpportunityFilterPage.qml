import QtQuick
import QtQuick.Controls
import Tarvo.UiKit
import Tarvo.Crm
// The filters of a pipeline: saved views, pipeline, stages, sources, acquisition pages,
// responsible, lost reasons, creation dates, value, tags and products; "Save as view" and
// "Apply". Edits a working copy; Apply hands it back only when something changed.
Rectangle {
    id: page
    objectName: "crmFilterPage"
    property string routeName
    property var filterState: null
    readonly property var fs: filterState
    color: CrmColors.page

    Item {
        id: topBar
        width: parent.width; height: ScreenUtil.r(56)
        MiniAppCloseButton { x: ScreenUtil.r(12); anchors.verticalCenter: parent.verticalCenter; callback: function() { page.fs.close() } }
        Text { anchors.centerIn: parent; text: "Filters"; font: MiniAppText.title(); color: MiniAppText.dark }
        Text {
            objectName: "crmClearAll"
            anchors.right: parent.right; anchors.rightMargin: ScreenUtil.r(16); anchors.verticalCenter: parent.verticalCenter
            text: "Clear all"; font: MiniAppText.small(700)
            color: page.fs && page.fs.count > 0 ? CrmColors.accentText : CrmColors.fallback
            CrmTapArea { name: "Clear all"; enabled: page.fs && page.fs.count > 0; onTapped: page.fs.clearAll() }
        }
    }

    Flickable {
        anchors.top: topBar.bottom; anchors.bottom: bottomBar.top
        width: parent.width
        contentHeight: fields.height + ScreenUtil.r(32)
        clip: true
        Column {
            id: fields
            x: ScreenUtil.r(16); y: ScreenUtil.r(8); width: parent.width - 2 * ScreenUtil.r(16)
            spacing: ScreenUtil.r(14)
            Column {
                visible: page.fs && page.fs.views.length > 0
                width: parent.width; spacing: ScreenUtil.r(6)
                Text { text: "Views"; font: MiniAppText.small(600); color: MiniAppText.dark }
                Flow {
                    width: parent.width; spacing: ScreenUtil.r(8)
                    Repeater {
                        model: page.fs ? page.fs.views : []
                        Rectangle {
                            id: viewChip
                            required property var modelData
                            required property int index
                            objectName: "crmViewChip" + index
                            width: viewRow.width + ScreenUtil.r(20); height: ScreenUtil.r(34); radius: height / 2
                            color: Theme.surface; border.width: 1; border.color: CrmColors.border
                            Row { id: viewRow; anchors.centerIn: parent; spacing: ScreenUtil.r(6)
                                AppIcon { anchors.verticalCenter: parent.verticalCenter; width: ScreenUtil.r(14); height: width; name: "layers"; color: MiniAppText.dark }
                                Text { text: viewChip.modelData.name; textFormat: Text.PlainText; font: MiniAppText.small(600); color: MiniAppText.dark }
                            }
                            CrmTapArea { name: viewChip.modelData.name; onTapped: page.fs.applyView(viewChip.index) }
                        }
                    }
                }
            }
            Repeater {
                model: page.fs ? page.fs.fields : []
                Loader {
                    required property var modelData
                    width: fields.width
                    sourceComponent: modelData.key === "created" ? createdBox : (modelData.key === "value" ? valueBox : fieldBox)
                    property var field: modelData
                }
            }
            Rectangle { width: parent.width; height: 1; color: MiniAppText.divider }
            Item {
                width: parent.width; height: ScreenUtil.r(24)
                Text { anchors.verticalCenter: parent.verticalCenter; text: "Custom fields"; font: MiniAppText.small(600); color: MiniAppText.dark }
                Text { anchors.right: parent.right; anchors.verticalCenter: parent.verticalCenter; text: "0 fields"; font: MiniAppText.tiny(); color: MiniAppText.grey }
            }
            MiniAppDashedBox {
                width: parent.width
                Column {
                    width: parent.width; topPadding: ScreenUtil.r(16); bottomPadding: ScreenUtil.r(16); spacing: ScreenUtil.r(8)
                    Text { anchors.horizontalCenter: parent.horizontalCenter; text: "No custom field filters yet"; font: MiniAppText.small(); color: MiniAppText.grey }
                    Rectangle {
                        anchors.horizontalCenter: parent.horizontalCenter
                        width: addText.width + ScreenUtil.r(20); height: ScreenUtil.r(30); radius: ScreenUtil.r(8); color: Theme.surface; border.width: 1; border.color: CrmColors.border
                        Text { id: addText; anchors.centerIn: parent; text: "+ Add custom field"; font: MiniAppText.small(600); color: MiniAppText.dark }
                        CrmTapArea { name: "+ Add custom field"; onTapped: page.fs.addCustomField() }
                    }
                }
            }
        }
    }

    Component {
        id: fieldBox
        Column {
            readonly property var field: parent ? parent.field : ({})
            spacing: ScreenUtil.r(6)
            Text { textFormat: Text.PlainText; text: field.label; font: MiniAppText.small(600); color: MiniAppText.dark }
            Rectangle {
                objectName: "crmField_" + field.key
                width: parent.width; height: ScreenUtil.r(46); radius: ScreenUtil.r(12)
                color: Theme.surface; border.width: 1; border.color: CrmColors.border
                Text { x: ScreenUtil.r(12); width: parent.width - ScreenUtil.r(48); anchors.verticalCenter: parent.verticalCenter; text: field.text; textFormat: Text.PlainText; elide: Text.ElideRight; maximumLineCount: 1; font: MiniAppText.body(); color: field.hasValue ? MiniAppText.dark : MiniAppText.grey }
                AppIcon { anchors.right: parent.right; anchors.rightMargin: ScreenUtil.r(12); anchors.verticalCenter: parent.verticalCenter; width: ScreenUtil.r(16); height: width; name: "chevronDown"; color: MiniAppText.grey }
                CrmTapArea { name: field.label; enabled: field.tappable; onTapped: page.fs.pickField(field.key) }
            }
        }
    }
    Component {
        id: createdBox
        Column {
            spacing: ScreenUtil.r(6)
            Text { text: "Created At"; font: MiniAppText.small(600); color: MiniAppText.dark }
            Rectangle {
                objectName: "crmField_created"
                width: parent.width; height: ScreenUtil.r(46); radius: ScreenUtil.r(12)
                color: Theme.surface; border.width: 1; border.color: CrmColors.border
                CrmTapArea { name: "Created At"; onTapped: page.fs.pickCreated() }
                Row {
                    x: ScreenUtil.r(12); anchors.verticalCenter: parent.verticalCenter; spacing: ScreenUtil.r(8)
                    Text { textFormat: Text.PlainText; text: page.fs.createdFromText || "From"; font: MiniAppText.body(); color: page.fs.createdFromText ? MiniAppText.dark : MiniAppText.grey }
                    Text { text: "→"; font: MiniAppText.body(); color: MiniAppText.grey }
                    Text { textFormat: Text.PlainText; text: page.fs.createdToText || "To"; font: MiniAppText.body(); color: page.fs.createdToText ? MiniAppText.dark : MiniAppText.grey }
                }
                Item {
                    anchors.right: parent.right; anchors.rightMargin: ScreenUtil.r(6); anchors.verticalCenter: parent.verticalCenter
                    width: ScreenUtil.r(34); height: width
                    AppIcon { anchors.centerIn: parent; width: ScreenUtil.r(18); height: width; name: page.fs.hasCreated ? "closeCircleFilled" : "calendar"; color: MiniAppText.grey }
                    CrmTapArea { name: page.fs.hasCreated ? "Clear dates" : "Pick dates"; onTapped: page.fs.hasCreated ? page.fs.clearCreated() : page.fs.pickCreated() }
                }
            }
        }
    }
    Component {
        id: valueBox
        Column {
            spacing: ScreenUtil.r(6)
            Text { text: "Value"; font: MiniAppText.small(600); color: MiniAppText.dark }
            Item {
                width: parent.width; height: ScreenUtil.r(40)
                Text { id: low; textFormat: Text.PlainText; anchors.verticalCenter: parent.verticalCenter; text: page.fs.valueLowText; font: MiniAppText.small(600); color: MiniAppText.dark }
                RangeSlider {
                    objectName: "crmValueSlider"
                    anchors.left: low.right; anchors.leftMargin: ScreenUtil.r(8); anchors.right: high.left; anchors.rightMargin: ScreenUtil.r(8)
                    anchors.verticalCenter: parent.verticalCenter
                    from: 0; to: 1000000; stepSize: 5000; snapMode: RangeSlider.SnapAlways
                    first.value: page.fs.valueLow
                    second.value: page.fs.valueHigh
                    first.onMoved: page.fs.setValueRange(first.value, second.value)
                    second.onMoved: page.fs.setValueRange(first.value, second.value)
                }
                Text { id: high; textFormat: Text.PlainText; anchors.right: parent.right; anchors.verticalCenter: parent.verticalCenter; text: page.fs.valueHighText; font: MiniAppText.small(600); color: MiniAppText.dark }
            }
        }
    }

    Rectangle {
        id: bottomBar
        anchors.bottom: parent.bottom
        width: parent.width; height: ScreenUtil.r(76)
        color: Theme.surface
        Rectangle { width: parent.width; height: 1; color: MiniAppText.border }
        Row {
            x: ScreenUtil.r(16); anchors.verticalCenter: parent.verticalCenter
            width: parent.width - 2 * ScreenUtil.r(16); spacing: ScreenUtil.r(10)
            Rectangle {
                objectName: "crmSaveView"
                width: (parent.width - parent.spacing) / 2; height: ScreenUtil.r(48); radius: ScreenUtil.r(12)
                color: Theme.surface; border.width: 1; border.color: CrmColors.border
                Row { anchors.centerIn: parent; spacing: ScreenUtil.r(6)
                    AppIcon { anchors.verticalCenter: parent.verticalCenter; width: ScreenUtil.r(16); height: width; name: "bookmark"; color: MiniAppText.dark }
                    Text { textFormat: Text.PlainText; text: page.fs && page.fs.saving ? "Saving…" : "Save as view"; font: MiniAppText.rowTitle(600); color: MiniAppText.dark }
                }
                CrmTapArea { name: "Save as view"; onTapped: if (!page.fs.saving) page.fs.saveView() }
            }
            Rectangle {
                objectName: "crmApply"
                width: (parent.width - parent.spacing) / 2; height: ScreenUtil.r(48); radius: ScreenUtil.r(12)
                color: CrmColors.accent
                Row { anchors.centerIn: parent; spacing: ScreenUtil.r(6)
                    AppIcon { anchors.verticalCenter: parent.verticalCenter; width: ScreenUtil.r(16); height: width; name: "simpleCheckMark"; color: Theme.textOnAccent }
                    Text { textFormat: Text.PlainText; text: page.fs ? page.fs.applyLabel : "Apply"; font: MiniAppText.rowTitle(700); color: Theme.textOnAccent }
                }
                CrmTapArea { name: "Apply"; onTapped: page.fs.apply() }
            }
        }
    }
}
