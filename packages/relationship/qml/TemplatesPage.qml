import QtQuick
import Tarvo.UiKit
import Tarvo.Localization
import Tarvo.Desktop
import Tarvo.Relationship
// The member's message templates, kept on this device, under the card that adds one; a template
// opens its form.
BasePage {
    id: page
    objectName: "templatesPage"
    property TemplatesController controller: TemplatesController {}
    backgroundColor: Theme.backgroundMiniApp
    bodyColor: Theme.backgroundMiniApp
    Component.onCompleted: controller.initItems()

    appBar: Component {
        SimpleNavBar {
            titleKey: "message_templates"
            textColor: Theme.textInk
            onPressBackButton: function() { Router.pop() }
        }
    }
    builder: Component {
        Flickable {
            objectName: "templatesScroll"
            contentHeight: column.height + 32
            clip: true
            Column {
                id: column
                x: 16; y: 8
                width: parent.width - 32
                spacing: 16
                SectionHeaderWidget {
                    objectName: "templatesHeader"
                    width: parent.width
                    sideInset: 0
                    titleText: I18n.t("templates") + I18n.refresh
                    empty: true
                }
                Rectangle {
                    objectName: "addTemplateCard"
                    width: parent.width; height: cardColumn.height + 32
                    radius: Theme.radiusL
                    color: Theme.accent
                    Column {
                        id: cardColumn
                        x: 16; y: 16
                        width: parent.width - 32
                        spacing: 8
                        Text { width: parent.width; text: I18n.t("promo_template") + I18n.refresh; font: TextStyles.bold(Theme.fontTitle); color: Theme.textOnAccent; wrapMode: Text.Wrap }
                        Text { width: parent.width; text: I18n.t("promo_template_description") + I18n.refresh; font: TextStyles.regular(Theme.fontBody); color: Theme.textOnAccent; wrapMode: Text.Wrap }
                        ButtonWidget {
                            objectName: "addTemplateButton"
                            mainAxisSize: "min"; buttonHeight: 36; fontSize: 14
                            text: "add_your_own"
                            backgroundColor: Theme.surface; textColor: Theme.textInk
                            onPressed: page.controller.openTemplate(null)
                        }
                    }
                }
                OptionsListWidget {
                    objectName: "templatesList"
                    width: parent.width
                    list: ({ rows: page.controller.templates.map(function(t) { return { id: t.id, titleKey: t.title, type: -1 } }) })
                    onSelected: function(id) { page.controller.openTemplate(id) }
                }
            }
        }
    }
}
