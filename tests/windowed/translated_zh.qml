import QtQuick
import QtTest
import org.tavrin.startgrid 1.0

// Run with STARTGRID_TEST_LOCALE=zh_CN.UTF-8: the frame speaks Chinese.
TestCase {
    id: testCase
    name: "TranslatedZh"
    width: 300
    height: 300
    visible: true
    when: windowShown

    Item { id: anchor; width: 10; height: 10 }

    function test_frameTexts() {
        const scene = Qt.createComponent("qrc:/qt/qml/org/tavrin/startgrid/Main.qml").createObject(testCase)
        verify(scene)
        LauncherController.currentFrame = "WindowedFrame"
        LauncherController.visible = true
        const frame = findChild(scene.windowedFrameWindow.contentItem, "WindowedFrame")
        verify(frame)
        compare(frame.searchEdit.placeholder, "搜索")
        compare(frame.favoriteGrid.placeholderText, "在此添加您喜爱的应用")
        compare(scene.getCategoryName(8), "编程开发")
        compare(findChild(frame, "powerButton").tip, "电源")
        compare(findChild(frame, "controlCenterButton").tip, "控制中心")
        // the fullscreen frame's texts, from the same context
        compare(qsTranslate("WindowedFrame", "Exit fullscreen"), "退出全屏")
        const m = scene.showContextMenu(anchor, { display: "B", desktopId: "browser.desktop", iconName: "" },
                                        false, true, false)
        tryCompare(m, "status", Loader.Ready)
        compare(findChild(m.item.contentItem, "openEntry").text, "打开")
        compare(findChild(m.item.contentItem, "pinEntry").text, "置顶")
        compare(findChild(m.item.contentItem, "uninstallEntry").text, "卸载")
        m.item.close()
        LauncherController.visible = false
        scene.destroy()
    }
}
