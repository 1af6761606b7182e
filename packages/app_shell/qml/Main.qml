import QtQuick
import QtQuick.Window

// The main window: its size rules and title come from the shell.
Window {
    id: mainWindow
    objectName: "mainWindow"
    width: 1280
    height: 820
    minimumWidth: 900
    minimumHeight: 640
    title: "Tarvo"
    visible: true
    color: "#ffffff"
}
