import QtQuick
import QtQuick.Controls

// Carries a drag of the fullscreen frame for as long as the frame lives,
// while the delegate it started from may go when its page or folder unloads.
Label {
    property string currentlyDraggedId
    property string debugText: "DnD DEBUG"
}
