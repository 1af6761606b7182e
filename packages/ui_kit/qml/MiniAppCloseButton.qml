import QtQuick
import Tarvo.Shared 1.0

MiniAppRoundAction { objectName: "miniAppCloseButton"; icon: "closeThin"; iconSize: 20 }
