import QtQuick
import QtTest
import "qrc:/qt/qml/org/tavrin/startgrid/windowplacement.js" as Placement

TestCase {
    name: "Placement"

    // screen 1920 x 1080, frame 680 x 500
    function test_windowedFramePosition_data() {
        return [
            { tag: "bottom", pos: Qt.DownArrow, dock: [0, 1040, 1920, 40], spacing: 10, ratio: 1, x: 0, y: 530 },
            { tag: "bottom, negative top", pos: Qt.DownArrow, dock: [0, -5, 1920, 40], spacing: 10, ratio: 1,
              x: 0, y: 1080 - 40 - 500 - 10 },
            { tag: "left", pos: Qt.LeftArrow, dock: [0, 20, 60, 1000], spacing: 10, ratio: 1, x: 70, y: 20 },
            { tag: "left, negative top", pos: Qt.LeftArrow, dock: [0, -3, 60, 1000], spacing: 10, ratio: 1, x: 70, y: 0 },
            { tag: "top", pos: Qt.UpArrow, dock: [100, 0, 1720, 40], spacing: 10, ratio: 1, x: 100, y: 50 },
            { tag: "right", pos: Qt.RightArrow, dock: [1880, 30, 40, 1000], spacing: 10, ratio: 1, x: 1190, y: 30 },
            { tag: "right, negative left", pos: Qt.RightArrow, dock: [-1, 30, 40, 1000], spacing: 10, ratio: 1,
              x: 1920 - 40 - 680 - 10, y: 30 },
            { tag: "empty width", pos: Qt.DownArrow, dock: [0, 1040, 0, 40], spacing: 10, ratio: 1, x: 0, y: 0 },
            { tag: "empty height", pos: Qt.LeftArrow, dock: [0, 0, 40, 0], spacing: 10, ratio: 1, x: 0, y: 0 },
            { tag: "unknown edge", pos: Qt.NoArrow, dock: [0, 1040, 1920, 40], spacing: 10, ratio: 1, x: 0, y: 0 },
            // the dock speaks device pixels, its spacing is not scaled
            { tag: "ratio 2", pos: Qt.DownArrow, dock: [0, 2080, 3840, 80], spacing: 10, ratio: 2, x: 0, y: 530 },
            { tag: "ratio 2, left", pos: Qt.LeftArrow, dock: [0, 40, 120, 2000], spacing: 10, ratio: 2, x: 70, y: 20 },
        ]
    }

    function test_windowedFramePosition(data) {
        const dock = Qt.rect(data.dock[0], data.dock[1], data.dock[2], data.dock[3])
        const p = Placement.windowedFramePosition(dock, data.pos, data.spacing, 1920, 1080, data.ratio, 680, 500)
        compare(p.x, data.x)
        compare(p.y, data.y)
    }
}
