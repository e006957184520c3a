import QtQuick
import QtTest
import org.tavrin.startgrid 1.0

// What the scene sees of the launcher's C++ side through its module.
TestCase {
    id: testCase
    name: "QmlModule"

    function test_singletonsAreTheProcessObjects_data() {
        return [
            { tag: "AppsModel", object: AppsModel },
            { tag: "FavoritedProxyModel", object: FavoritedProxyModel },
            { tag: "SearchFilterProxyModel", object: SearchFilterProxyModel },
            { tag: "CategorizedSortProxyModel", object: CategorizedSortProxyModel },
            { tag: "MultipageProxyModel", object: MultipageProxyModel },
            { tag: "DesktopIntegration", object: DesktopIntegration },
            { tag: "LauncherController", object: LauncherController },
            { tag: "DebugHelper", object: DebugHelper },
        ]
    }

    function test_singletonsAreTheProcessObjects(data) {
        verify(data.object === processObjects[data.tag])
    }

    function test_categoryValues() {
        compare(AppItem.Internet, 0)
        compare(AppItem.Development, 8)
        compare(AppItem.Others, 10)
    }

    function test_itemsComeFromCppOnly() {
        let message = ""
        try {
            Qt.createQmlObject("import org.tavrin.startgrid 1.0; AppItem {}", testCase)
        } catch (e) {
            message = JSON.stringify(e.qmlErrors)
        }
        verify(message.indexOf("AppItem should only be created from C++ side") >= 0, message)
    }

    function test_typesOfEachUse() {
        const model = createTemporaryQmlObject("import org.tavrin.startgrid 1.0; MultipageSortFilterProxyModel {}",
                                               testCase)
        const other = createTemporaryQmlObject("import org.tavrin.startgrid 1.0; MultipageSortFilterProxyModel {}",
                                               testCase)
        verify(model && other && model !== other)
        verify(createTemporaryQmlObject("import org.tavrin.startgrid 1.0; FullscreenDropHelper {}", testCase))
    }
}
