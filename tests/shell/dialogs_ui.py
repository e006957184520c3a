#!/usr/bin/python3
'''The launcher outlives its dialogs: in both frames, without and with a window
manager, the uninstall confirmation is opened from an item's context menu and
closed each way a user can (Cancel, Confirm, the close button, Escape); after
each the process still runs and still answers on the bus.

Run through tests/run-test.sh, which provides the private bus and the
temporary XDG directories.'''

import argparse
import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), os.pardir, 'uitest'))
import desktopentries  # noqa: E402
import uisession  # noqa: E402
from uisession import (LAUNCHER, SCREEN_H, SCREEN_W, Failure, blank_digest, bus_has, gdbus_call,  # noqa: E402
                       launcher_call, launcher_visible, require_tools, run, wait_for, wait_settled)
import atspitree as at  # noqa: E402

WINDOWED_SIZE = (680, 500)
APPS = [('alpha.desktop', 'Alpha'), ('beta.desktop', 'Beta')]
UNINSTALLER = ('org.tavrin.kyx.daemon.Launcher1', '/org/tavrin/kyx/daemon/Launcher1', 'org.tavrin.kyx.daemon.Launcher1')

# Where the first application is, in window coordinates.
# windowed: heading "A" (35) over the row (36).
WINDOWED_ITEM = (150, 10 + 35 + 18)
# fullscreen: the first cell of 211 in the grid centred below the header.
FULLSCREEN_ITEM = (int((SCREEN_W - 7 * 211) / 2 + 105), int((46 + 1024) / 2 - 2 * 211 + 105))

# The dialog: title bar 50 with the close button 7 from the right edge;
# content 20 from the sides; the buttons 36 high, 20 above the bottom, centred
# in the two halves of the content.
CLOSE_WAYS = ('cancel', 'confirm', 'close button', 'escape')


def log(*args):
    print('[dialogs-ui]', *args, flush=True)


class Session(uisession.Session):
    def __init__(self, binary):
        super().__init__(binary, log)
        self.config_dir = os.path.join(os.environ['XDG_CONFIG_HOME'], 'tavrin', 'kyx-startgrid')

    def report(self):
        status = '' if self.launcher is None else 'launcher exit status: %s\n' % self.launcher.poll()
        return status + self.launcher_warnings()[-4000:]

    def write_fixture(self):
        desktopentries.install({desktop_id: desktopentries.entry(name, 'true') for desktop_id, name in APPS})
        os.makedirs(self.config_dir, exist_ok=True)

    def start_wm(self, wm):
        # its configuration and theme from the system, which the sealed XDG dirs hide
        env = dict(os.environ, XDG_CONFIG_DIRS='/etc/xdg', XDG_DATA_DIRS='/usr/local/share:/usr/share')
        self.start([wm], env=env)
        wait_for(lambda: '_NET_SUPPORTING_WM_CHECK(WINDOW)' in run('xprop', '-root', check=False),
                 'the window manager')

    def start_uninstaller(self):
        '''The legacy uninstall daemon, recording its calls: only Confirm asks it.'''
        self.start(['/usr/bin/python3', '-m', 'dbusmock', '--session', *UNINSTALLER])
        wait_for(lambda: bus_has(UNINSTALLER[0]), 'the uninstall stand-in')
        gdbus_call(UNINSTALLER[0], UNINSTALLER[1], 'org.freedesktop.DBus.Mock.AddMethod',
                   UNINSTALLER[2], 'RequestUninstall', 'sb', '', '')

    def uninstall_requests(self):
        out = gdbus_call(UNINSTALLER[0], UNINSTALLER[1], 'org.freedesktop.DBus.Mock.GetCalls')
        return out.count("'RequestUninstall'")

    def start_launcher(self, frame):
        desktopentries.write_settings(self.config_dir, frame)
        super().start_launcher()

    def windows(self):
        '''(id, x, y, width, height) of the launcher's visible windows.'''
        out = run('xdotool', 'search', '--onlyvisible', '--pid', str(self.launcher.pid), check=False)
        found = []
        for wid in out.split():
            geo = run('xdotool', 'getwindowgeometry', '--shell', wid, check=False)
            v = dict(line.split('=', 1) for line in geo.splitlines() if '=' in line)
            if 'WIDTH' in v:
                found.append((wid, int(v['X']), int(v['Y']), int(v['WIDTH']), int(v['HEIGHT'])))
        return found

    def frame_window(self, size):
        return next((w for w in self.windows() if (w[3], w[4]) == size), None)

    def dialog_window(self):
        frames = (WINDOWED_SIZE, (SCREEN_W, SCREEN_H))
        return next((w for w in self.windows() if (w[3], w[4]) not in frames and w[3] > 100), None)

    click = staticmethod(uisession.click)

    def alive(self):
        '''Still running and answering: a quitting loop would no longer reply.'''
        return self.launcher.poll() is None and bus_has(LAUNCHER[0]) and not launcher_visible()


def open_uninstall_dialog(s, size, item):
    launcher_call('Show')
    wid, wx, wy, w, h = wait_for(lambda: s.frame_window(size), 'the frame of %dx%d' % size)
    wait_settled((wx, wy, w, h), 'the frame of %dx%d to paint' % size, changed_from=blank_digest(w, h))
    # activated first: a change of activation closes an open menu
    wait_for(lambda: run('xdotool', 'getwindowfocus', check=False) == wid, 'the frame to take the focus')
    s.click(wx + item[0], wy + item[1], button=3)
    at.click_item('menu item', 'Uninstall')
    dialog = wait_for(s.dialog_window, 'the uninstall dialog')
    wait_for(lambda: not launcher_visible(), 'the launcher to hide behind its dialog')
    _, x, y, w, h = dialog
    wait_settled((x, y, w, h), 'the dialog to paint', changed_from=blank_digest(w, h))
    return dialog


def close_dialog(s, dialog, way):
    wid, x, y, w, h = dialog
    button_y = y + h - 20 - 18
    if way == 'cancel':
        s.click(x + 20 + (w - 40) // 4, button_y)
    elif way == 'confirm':
        s.click(x + 20 + 3 * (w - 40) // 4, button_y)
    elif way == 'close button':
        s.click(x + w - 7 - 18, y + 25)
    else:
        run('xdotool', 'windowfocus', '--sync', wid)
        run('xdotool', 'key', '--clearmodifiers', 'Escape')
    wait_for(lambda: s.dialog_window() is None, 'the dialog to close by ' + way)


def scenario(s, frame, size, item, label):
    s.start_launcher(frame)
    for way in CLOSE_WAYS:
        log(label, frame, way)
        requests = s.uninstall_requests()
        dialog = open_uninstall_dialog(s, size, item)
        close_dialog(s, dialog, way)
        if not s.alive():
            raise Failure('the launcher did not outlive its dialog (%s, %s, %s)' % (label, frame, way))
        expected = requests + (1 if way == 'confirm' else 0)
        wait_for(lambda: s.uninstall_requests() == expected, 'uninstall requests %d after %s' % (expected, way))
    s.stop_launcher()


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument('--binary', required=True)
    parser.add_argument('--wm', default='', help='window manager for the second round')
    args = parser.parse_args()
    s = Session(args.binary)

    def body():
        require_tools('Xvfb', 'xdotool', 'xprop', 'gdbus', 'import', '/usr/libexec/at-spi-bus-launcher',
                      *([args.wm] if args.wm else []))
        s.write_fixture()
        s.start_x()
        s.start_accessibility_bus()
        s.start_uninstaller()
        rounds = [('no window manager', None)] + ([(os.path.basename(args.wm), args.wm)] if args.wm else [])
        for label, wm in rounds:
            if wm:
                s.start_wm(wm)
            scenario(s, 'WindowedFrame', WINDOWED_SIZE, WINDOWED_ITEM, label)
            scenario(s, 'FullscreenFrame', (SCREEN_W, SCREEN_H), FULLSCREEN_ITEM, label)
    return s.run_to_end(body)


if __name__ == '__main__':
    sys.exit(main())
