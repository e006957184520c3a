.pragma library
.import org.tavrin.startgrid 1.0 as Startgrid

// What every part of the scene shares about the launcher: the names of its
// frames, as LauncherController.currentFrame and settings.ini carry them, and
// how it hides.
const windowedFrame = "WindowedFrame"
const fullscreenFrame = "FullscreenFrame"

// The launcher goes away after a launch, on Escape or a click beside the
// items; debugging may keep it up.
function hideLauncher() {
    if (!Startgrid.DebugHelper.avoidHideWindow)
        Startgrid.LauncherController.visible = false
}
