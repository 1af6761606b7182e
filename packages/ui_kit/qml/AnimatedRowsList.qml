import QtQuick
// A list that lays out all its rows without scrolling of its own, whose rows (`AnimatedListRow`)
// come and leave animated. Over a model that tells single changes (`VariantRowsModel.
// setRowsByKey`), a row that stays keeps its item, and only the rows that came or left move.
ListView {
    interactive: false
    height: contentHeight
}
