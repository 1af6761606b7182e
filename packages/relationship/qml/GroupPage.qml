import QtQuick
import Tarvo.UiKit
import Tarvo.Localization
import Tarvo.Desktop
import Tarvo.Relationship
// The groups sheet: every group as a card that expands to its subgroups, with the group editor for
// new groups, edits and subgroups. Removing takes one tap, without asking.
Item {
    id: page
    objectName: "groupPage"
    property QtObject onClose: null
    property GroupsPageModel controller: GroupsPageModel {}
    implicitHeight: Math.max(column.height + 36, 240)

    BaseView {
        anchors.fill: parent
        pendingIds: page.controller.pendingIds.filter(function(id) { return id === "addGroup" || id === "removeGroup" })
        builder: Component { Item {} }
    }
    Flickable {
        id: scroller
        objectName: "groupScroller"
        anchors.fill: parent
        contentHeight: column.height
        flickableDirection: Flickable.VerticalFlick
        clip: true
        // Pulled, the groups are synchronised with the service again; the stored ones stay shown,
        // so the header closes at once.
        PullToRefresh { flickable: scroller; onRefresh: page.controller.reload(true) }
        Column {
            id: column
            width: page.width
            spacing: 12
            ToolbarWidget {
                objectName: "groupPageToolbar"
                width: parent.width
                titleKey: "groups"
                showBackButton: true
                onBack: function() { if (page.onClose) page.onClose.call() }
                rightWidget: Component {
                    ButtonWidget {
                        objectName: "groupPageAdd"
                        mainAxisSize: "min"; buttonHeight: 32
                        backgroundColor: Theme.transparent; borderColor: Theme.borderChip
                        leading: Component { AppIcon { name: "plusIcon"; width: 16; height: 16; color: Theme.textInk } }
                        Accessible.name: I18n.t("add_group") + I18n.refresh
                        onPressed: page.controller.addGroup()
                    }
                }
            }
            AnimatedRowsList {
                objectName: "groupCards"
                // A card comes and leaves in a second and changes height in half of one.
                insertDuration: 1000; updateDuration: 500
                x: 16
                width: parent.width - 32
                spacing: 8
                visible: page.controller.groups.length > 0 && page.controller.loaded
                model: VariantRowsModel { key: "id"; rows: page.controller.groups }
                delegate: AnimatedListRow {
                    id: cardRow
                    required property var row
                    required property int index
                    rowHeight: card.height
                    Rectangle {
                        id: card
                        readonly property var row: cardRow.row
                        readonly property int index: cardRow.index
                        objectName: "groupCard" + index
                        width: cardRow.width
                        height: cardColumn.height + 16
                        radius: Theme.radiusM
                        color: Theme.neutral
                        border.width: 1; border.color: Theme.borderRest
                        Column {
                            id: cardColumn
                            x: 12; y: 8
                            width: card.width - 24
                            spacing: 8
                            Item {
                                width: parent.width
                                height: 44
                                BouncingWidget {
                                    objectName: "groupMore" + card.index
                                    width: 28; height: 28
                                    anchors.verticalCenter: parent.verticalCenter
                                    Accessible.name: I18n.t("edit_group") + I18n.refresh
                                    onPressed: page.controller.openMenu(card.row.id)
                                    AppIcon { anchors.centerIn: parent; name: "moreSquare"; width: 22; height: 22; color: Theme.textInk }
                                }
                                BouncingWidget {
                                    objectName: "groupExpand" + card.index
                                    x: 36; width: parent.width - 36; height: parent.height
                                    Accessible.name: card.row.title
                                    onPressed: page.controller.toggleExpanded(card.row.id)
                                    Column {
                                        anchors.verticalCenter: parent.verticalCenter
                                        Row {
                                            spacing: 6
                                            Text { textFormat: Text.PlainText; objectName: "groupTitle" + card.index; text: I18n.t(card.row.title) + I18n.refresh; font: TextStyles.bold(Theme.fontSubtitle); color: Theme.textInk }
                                            AppIcon { visible: !card.row.isPublic; name: "lock"; width: 14; height: 14; color: Theme.textSecondary; anchors.verticalCenter: parent.verticalCenter }
                                        }
                                        Row {
                                            spacing: 4
                                            AppIcon { name: "twoPeople"; width: 14; height: 14; color: Theme.textSecondary }
                                            Text { textFormat: Text.PlainText; text: String(card.row.count); font: TextStyles.regular(Theme.fontCaption); color: Theme.textSecondary }
                                        }
                                    }
                                    AppIcon {
                                        anchors.right: parent.right; anchors.verticalCenter: parent.verticalCenter
                                        name: card.row.expanded ? "chevronUp" : "chevronDown"; width: 18; height: 18; color: Theme.textInk
                                    }
                                }
                            }
                            Column {
                                visible: card.row.expanded
                                width: parent.width
                                spacing: 8
                                Rectangle { width: parent.width; height: 1; color: Theme.borderRest }
                                // The add-subgroup button stands 16 below the line.
                                Item { width: 1; height: 8 }
                                ButtonWidget {
                                    objectName: "addSubgroup" + card.index
                                    anchors.horizontalCenter: parent.horizontalCenter
                                    mainAxisSize: "min"; buttonHeight: 32; fontSize: 14
                                    text: "add_subgroup"
                                    backgroundColor: Theme.transparent; borderColor: Theme.borderChip; textColor: Theme.textInk
                                    leading: Component { AppIcon { name: "plusIcon"; width: 14; height: 14; color: Theme.textInk } }
                                    onPressed: page.controller.addSubgroups(card.row.id)
                                }
                                Repeater {
                                    model: VariantRowsModel { key: "id"; rows: card.row.subgroups }
                                    delegate: Item {
                                        id: subgroupRow
                                        required property var row
                                        required property int index
                                        width: parent.width; height: 32
                                        Text { textFormat: Text.PlainText; anchors.verticalCenter: parent.verticalCenter; text: subgroupRow.row.title; font: TextStyles.medium(Theme.fontSubtitle); color: Theme.textInk }
                                        Row {
                                            anchors.right: parent.right; anchors.verticalCenter: parent.verticalCenter
                                            spacing: 12
                                            BouncingWidget {
                                                objectName: "editSubgroup" + card.index + "_" + index
                                                width: 24; height: 24
                                                Accessible.name: I18n.t("edit_subgroup") + I18n.refresh
                                                onPressed: page.controller.editSubgroup(card.row.id, subgroupRow.row.id)
                                                AppIcon { anchors.centerIn: parent; name: "penIcon"; width: 20; height: 20; color: Theme.textInk }
                                            }
                                            BouncingWidget {
                                                objectName: "removeSubgroup" + card.index + "_" + index
                                                width: 24; height: 24
                                                Accessible.name: I18n.t("remove") + I18n.refresh
                                                onPressed: page.controller.remove(subgroupRow.row.id)
                                                AppIcon { anchors.centerIn: parent; name: "closeCircle"; width: 20; height: 20; color: Theme.textInk }
                                            }
                                        }
                                    }
                                }
                            }
                        }
                    }
                }
            }
            EmptyDataWidget {
                objectName: "noGroups"
                visible: page.controller.groups.length === 0 && page.controller.loaded
                anchors.horizontalCenter: parent.horizontalCenter
                text: "no_groups"; textSize: 18; iconSize: 18
            }
            LoadingIndicatorWidget {
                visible: !page.controller.loaded
                anchors.horizontalCenter: parent.horizontalCenter
                width: 30; height: 30
            }
        }
    }
}

