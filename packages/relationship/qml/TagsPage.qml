import QtQuick
import Tarvo.UiKit
import Tarvo.Localization
import Tarvo.Relationship
// The member's tags as stored, shown at once without asking the service; refreshing (the pull),
// a completed add and a deletion ask it again. Each row renames or deletes its tag; a row leaves
// only once the service has confirmed the deletion.
Item {
    id: page
    objectName: "tagsPage"
    property TagsController controller: TagsController {}
    implicitHeight: Math.max(column.height + 24, 200)
    Component.onCompleted: controller.initTags(false)
    function onAdd() { page.controller.openAdd() }

    BaseView {
        anchors.fill: parent
        pendingIds: page.controller.pendingIds.filter(function(id) { return id === "addTag" || id === "removeTag" || id === "getTags" })
        builder: Component { Item {} }
    }
    Flickable {
        id: scroller
        objectName: "tagsScroller"
        anchors.fill: parent
        contentHeight: column.height
        flickableDirection: Flickable.VerticalFlick
        clip: true
        // Pulled, the tags are asked of the service again; the stored ones are shown at once, so
        // the header closes at once and the answer follows in the list.
        PullToRefresh { flickable: scroller; onRefresh: page.controller.initTags(true) }
        Column {
            id: column
            width: page.width
            spacing: 8
            HeaderSyncWidget {
                width: parent.width
                onTap: function() { page.onAdd() }
            }
            AnimatedRowsList {
                objectName: "tagList"
                width: column.width
                spacing: 8
                model: VariantRowsModel { key: "id"; rows: page.controller.tags }
                delegate: AnimatedListRow {
                    id: tagRow
                    required property var row
                    required property int index
                    objectName: "tagRow" + index
                    rowHeight: 44
                    Rectangle {
                        height: 34; width: Math.min(tagTitle.implicitWidth + 28, parent.width - 80)
                        anchors.verticalCenter: parent.verticalCenter
                        radius: height / 2
                        color: Theme.transparent; border.width: 1; border.color: Theme.borderChip
                        Text { id: tagTitle; textFormat: Text.PlainText; objectName: "tagTitle" + index; Accessible.role: Accessible.StaticText; Accessible.name: text; anchors.centerIn: parent; width: Math.min(implicitWidth, parent.width - 28); elide: Text.ElideRight; text: tagRow.row.title; font: TextStyles.medium(Theme.fontBody); color: Theme.textInk }
                    }
                    Row {
                        anchors.right: parent.right; anchors.verticalCenter: parent.verticalCenter
                        spacing: 12
                        BouncingWidget {
                            objectName: "editTag" + index
                            width: 24; height: 24
                            Accessible.name: I18n.t("edit_tag") + I18n.refresh
                            onPressed: page.controller.openEdit(tagRow.row.id)
                            AppIcon { anchors.centerIn: parent; name: "penIcon"; width: 22; height: 22; color: Theme.textInk }
                        }
                        BouncingWidget {
                            objectName: "deleteTag" + index
                            width: 24; height: 24
                            Accessible.name: I18n.t("remove") + I18n.refresh
                            onPressed: if (tagRow.row.id) page.controller.deleteTag(tagRow.row.id)
                            AppIcon { anchors.centerIn: parent; name: "closeCircle"; width: 22; height: 22; color: Theme.textInk }
                        }
                    }
                }
            }
            EmptyDataWidget {
                objectName: "noTags"
                visible: page.controller.tags.length === 0 && page.controller.loaded
                anchors.horizontalCenter: parent.horizontalCenter
                text: "no_tags"
            }
        }
    }
}
