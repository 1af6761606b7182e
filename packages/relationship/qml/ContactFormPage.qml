import QtQuick
import Tarvo.UiKit
import Tarvo.Localization
import Tarvo.Relationship
// The contact form: the photo, the main section (names, phone, e-mail, company, groups), then the
// details and the address. Each field writes its text back to the controller; errors show under
// their fields and the form scrolls to the first section in error.
Flickable {
    id: form
    property ContactFormController controller
    contentHeight: body.height + ScreenUtil.h(24)
    clip: true
    Component.onCompleted: Qt.callLater(function() { if (form.controller) form.controller.initItems() })

    Connections {
        target: form.controller
        function onScrollToSection(index) { form.contentY = index === 0 ? 0 : Math.max(0, Math.min(details.y, form.contentHeight - form.height)) }
    }

    component FieldList: Column {
        id: list
        property var fields: []
        width: parent.width
        spacing: ScreenUtil.h(12)
        Repeater {
            model: list.fields
            delegate: EditTextRoundedWidget {
                required property var modelData
                objectName: "contactField_" + modelData.keyId
                width: list.width
                keyId: modelData.keyId
                labelKey: modelData.labelKey
                hintKey: modelData.hintKey
                text: modelData.text
                errorMessageKey: modelData.error
                enabled: modelData.enabled
                isRequired: modelData.required
                keyboardType: modelData.keyboard
                rightIconName: modelData.rightIcon
                type: modelData.selectable ? "selectable" : "none"
                onChanged: function(text, keyId) { form.controller.setText(keyId, text) }
                onPressed: if (modelData.keyId === "birthday") form.controller.pickBirthday()
            }
        }
    }

    Column {
        id: body
        x: ScreenUtil.w(24); width: form.width - 2 * x
        spacing: ScreenUtil.h(12)
        visible: form.controller && form.controller.ready

        PicturePickerWidget {
            objectName: "contactPhoto"
            anchors.horizontalCenter: parent.horizontalCenter
            name: form.controller ? form.controller.displayName : ""
            photoUrl: form.controller ? form.controller.photoUrl : ""
            onPicked: function(path) { form.controller.onImagePicked(path) }
            onRemoved: function() { form.controller.onDeletePicture() }
        }
        FieldList { objectName: "contactMainFields"; fields: form.controller ? form.controller.mainFields.slice(0, 2) : [] }
        PhoneNumberWidget { objectName: "contactPhone"; width: parent.width; phone: form.controller ? form.controller.phone : null }
        FieldList { fields: form.controller ? form.controller.mainFields.slice(2) : [] }
        GroupSelectWidget {
            objectName: "contactGroupsField"
            visible: form.controller && !form.controller.profileMode
            width: parent.width
            labelKey: "groups"
            groups: form.controller ? form.controller.groups : []
            onTap: function() { form.controller.chooseGroups() }
        }
        TagSelectWidget {
            objectName: "contactTagsField"
            visible: form.controller && !form.controller.profileMode
            width: parent.width
            tags: form.controller ? form.controller.tags : []
            onTap: function() { form.controller.chooseTags() }
        }
        Item {
            id: details
            width: parent.width; height: detailColumn.height
            Column {
                id: detailColumn
                width: parent.width
                spacing: ScreenUtil.h(12)
                FieldList { objectName: "contactDetailFields"; fields: form.controller ? form.controller.detailFields : [] }
                Text { text: I18n.t("address") + I18n.refresh; font: TextStyles.bold(Theme.fontSubtitle); color: Theme.textInk }
                FieldList { objectName: "contactAddressFields"; fields: form.controller ? form.controller.addressFields : [] }
            }
        }
    }
}
