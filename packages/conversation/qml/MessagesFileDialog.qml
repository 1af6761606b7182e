import QtQuick
import QtQuick.Dialogs
// One of the messages page's file pickers (several files at once). A file of its own that the
// page loads by address the first time a picker opens, so that Qt's dialogs, which bring their own
// QML and styles, are neither compiled nor mapped for a chat nobody attaches anything to.
Item {
    id: picker
    readonly property alias dialog: fileDialog
    // The name tests and the accessibility tree find the dialog by.
    property string dialogName
    property alias title: fileDialog.title
    property alias nameFilters: fileDialog.nameFilters
    // The page is made before it is put in a window, so the dialog would find none itself and
    // refuse to open.
    property alias parentWindow: fileDialog.parentWindow
    signal picked(var files)
    FileDialog {
        id: fileDialog
        objectName: picker.dialogName
        fileMode: FileDialog.OpenFiles
        onAccepted: picker.picked(selectedFiles)
    }
}
