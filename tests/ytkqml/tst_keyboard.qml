import QtQuick
import QtQuick.Controls
import QtTest
import org.tavrin.ytk

// The style's controls from the keyboard: Return and Enter act on a focused
// button as Space does, and a menu's arrow keys pass over hidden entries.
Item {
    id: root
    width: 400
    height: 400

    TestCase {
        name: "Keyboard"
        when: windowShown

        function makeButton(type, props) {
            const button = createTemporaryQmlObject("import QtQuick\nimport QtQuick.Controls\n" + type + " { text: \"b\"; "
                                                    + props + " }", root)
            button.forceActiveFocus()
            return button
        }

        function test_keyActivates_data() {
            const cases = []
            for (const type of ["Button", "ToolButton", "ItemDelegate"]) {
                cases.push({ tag: type + " Return", type: type, key: Qt.Key_Return, props: "", clicks: 1 })
                cases.push({ tag: type + " Enter", type: type, key: Qt.Key_Enter, props: "", clicks: 1 })
                cases.push({ tag: type + " Space", type: type, key: Qt.Key_Space, props: "", clicks: 1 })
                cases.push({ tag: type + " disabled", type: type, key: Qt.Key_Return, props: "enabled: false",
                             clicks: 0 })
                cases.push({ tag: type + " checkable", type: type, key: Qt.Key_Return, props: "checkable: true",
                             clicks: 1, checked: true })
            }
            // a handler of the scene's own takes the key instead
            cases.push({ tag: "own Return handler", type: "ToolButton", key: Qt.Key_Return,
                         props: "Keys.onReturnPressed: {}", clicks: 0 })
            return cases
        }

        function test_keyActivates(data) {
            const button = makeButton(data.type, data.props)
            const spy = createTemporaryObject(spyComponent, root, { target: button, signalName: "clicked" })
            keyClick(data.key)
            compare(spy.count, data.clicks)
            compare(button.checked, data.checked === true)
        }

        Component {
            id: spyComponent
            SignalSpy {}
        }

        Component {
            id: menuComponent
            Menu {
                property alias hidden: hiddenItem
                property alias last: lastItem
                MenuItem { text: "first" }
                MenuItem { id: hiddenItem; text: "hidden"; visible: false; height: 0 }
                MenuSeparator {}
                MenuItem { id: lastItem; text: "last" }
            }
        }

        function test_menuSkipsHiddenEntries() {
            const menu = createTemporaryObject(menuComponent, root)
            menu.popup(root, 10, 10)
            tryCompare(menu, "opened", true)
            menu.currentIndex = 0
            keyClick(Qt.Key_Down)
            compare(menu.currentIndex, 3)
            verify(menu.last.highlighted)
            keyClick(Qt.Key_Up)
            compare(menu.currentIndex, 0)
            verify(!menu.hidden.highlighted)
        }
    }
}
