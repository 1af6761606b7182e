import QtQuick
import Tarvo.UiKit
import Tarvo.Localization
import Tarvo.Desktop
import Tarvo.Relationship
// A template's name, subject and body. "Done" adds a new template or overwrites this one; an
// existing template can be deleted from the menu. Nothing is stored before either.
BasePage {
    id: page
    objectName: "templateDetailsPage"
    property var template: ({})
    property QtObject done: null
    property TemplateDetailsController controller: TemplateDetailsController {}
    pendingIds: controller.pendingIds.filter(function(id) { return id === "updateTemplate" || id === "addTemplate" })
    backgroundColor: Theme.backgroundMiniApp
    bodyColor: Theme.backgroundMiniApp
    Component.onCompleted: controller.open(page.template)
    Component.onDestruction: if (page.done) page.done.release()

    appBar: Component {
        SimpleNavBar {
            titleKey: "edit_template"
            textColor: Theme.textInk
            onPressBackButton: function() { Router.pop() }
            rightWidget: page.controller.existing ? deleteButton : null
        }
    }
    // The three dots open a menu of one entry, "delete", which removes the template.
    Component {
        id: deleteButton
        DesktopPopupMenu {
            objectName: "templateMenu"
            cardWidth: 180
            items: [{ leading: "bin", label: I18n.t("delete") + I18n.refresh, danger: true,
                      onTap: function() { page.controller.remove(page.done) } }]
            anchor: Component {
                BouncingWidget {
                    property bool menuOpen: false
                    property var toggle: null
                    objectName: "templateMenuButton"
                    width: 36; height: 36
                    Accessible.name: I18n.t("more") + I18n.refresh
                    onPressed: if (toggle) toggle()
                    AppIcon { anchors.centerIn: parent; name: "dotsIcon"; width: 22; height: 22; color: Theme.textInk }
                }
            }
        }
    }
    builder: Component {
        Flickable {
            contentHeight: column.height + 32
            clip: true
            Column {
                id: column
                x: 16; y: 8
                width: parent.width - 32
                spacing: 8
                Text { text: I18n.t("template_name") + I18n.refresh; font: TextStyles.regular(Theme.fontTitle); color: Theme.textSecondary }
                EditTextRoundedWidget {
                    objectName: "templateName"
                    width: parent.width
                    hintKey: "template_name_hint"
                    inactiveBorderColor: Theme.borderRest
                    text: page.controller.titleKey
                    onChanged: function(text) { page.controller.titleKey = text }
                }
                Rectangle { width: parent.width; height: 1; color: Theme.borderRest }
                Text { text: I18n.t("template_subject") + I18n.refresh; font: TextStyles.regular(Theme.fontTitle); color: Theme.textSecondary }
                EditTextRoundedWidget {
                    objectName: "templateSubject"
                    width: parent.width
                    hintKey: "template_subject_hint"
                    inactiveBorderColor: Theme.borderRest
                    text: page.controller.subjectKey
                    onChanged: function(text) { page.controller.subjectKey = text }
                }
                Rectangle { width: parent.width; height: 1; color: Theme.borderRest }
                Text { text: I18n.t("body_description") + I18n.refresh; font: TextStyles.regular(Theme.fontTitle); color: Theme.textSecondary }
                EditTextRoundedWidget {
                    objectName: "templateBody"
                    width: parent.width
                    hintKey: "body_description_hint"
                    multiLine: true
                    multiLineHeight: Math.max(120, page.height / 2 - 46)
                    inactiveBorderColor: Theme.borderRest
                    text: page.controller.bodyKey
                    onChanged: function(text) { page.controller.bodyKey = text }
                }
                ButtonWidget {
                    objectName: "templateDone"
                    width: parent.width
                    text: "done"
                    onPressed: page.controller.save(page.done)
                }
            }
        }
    }
}
