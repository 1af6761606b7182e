import QtQuick
// A list that lays out all its rows without scrolling of its own, whose rows (`AnimatedListRow`)
// come and leave animated. Over a model that tells single changes (`VariantRowsModel.
// setRowsByKey`), a row that stays keeps its item, and only the rows that came or left move.
// `insertDuration` is the length of a row's coming or leaving (its size in the first 70 % of it on
// an ease-in-out curve, its fade in the rest); with `updateDuration` a kept row whose height
// changes slides to it over that time (none by default). The contacts and groups pages' rows come
// and leave in a second and change in half of one: `insertDuration: 1000; updateDuration: 500`.
ListView {
    property int insertDuration: 500
    property int updateDuration: 0
    interactive: false
    height: contentHeight
    // A row added at the end comes in animated too: the list reaches far past its own end, so the
    // row is laid out as it is added instead of being found once the list has grown to it.
    displayMarginEnd: 100000
}
