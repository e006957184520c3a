#!/usr/bin/python3
'''The launcher outlives its dialogs: in both frames, without and with a window
manager, the uninstall confirmation is opened from an item's context menu and
closed each way a user can (Cancel, Confirm, the close button, Escape); after
each the process still runs and still answers on the bus.

Run through tests/run-test.sh, which provides the private bus and the
temporary XDG directories.'''

import argparse
import os
import shutil
import subprocess
import sys
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), os.pardir, 'uitest'))
import desktopentries  # noqa: E402
from uisession import (LAUNCHER, Failure, exit_launcher, gdbus_call, launcher_call,  # noqa: E402
                       launcher_visible, run, terminate_all, wait_for, wait_settled)

SCREEN_W, SCREEN_H = 1920, 1080
WINDOWED_SIZE = (680, 500)
APPS = [('alpha.desktop', 'Alpha'), ('beta.desktop', 'Beta')]
UNINSTALLER = ('org.tavrin.kyx.daemon.Launcher1', '/org/tavrin/kyx/daemon/Launcher1', 'org.tavrin.kyx.daemon.Launcher1')

# Where the first application is, in window coordinates, and how far below
# the click the menu's "Uninstall" entry is centred: padding 6, then 32 per
# entry and 9 per separator ("Display scaling" is hidden at ratio 1).
# windowed: heading "A" (35) over the row (36); Open, separator, favourite,
# desktop, dock, separator, startup.
WINDOWED_ITEM = (150, 10 + 35 + 18)
WINDOWED_UNINSTALL = 6 + 32 + 9 + 3 * 32 + 9 + 32 + 16
# fullscreen: the first cell of 211 in the grid centred below the header;
# Open, separator, desktop, dock, separator, startup.
FULLSCREEN_ITEM = (int((SCREEN_W - 7 * 211) / 2 + 105), int((46 + 1024) / 2 - 2 * 211 + 105))
FULLSCREEN_UNINSTALL = 6 + 32 + 9 + 2 * 32 + 9 + 32 + 16

# The dialog: title bar 50 with the close button 7 from the right edge;
# content 20 from the sides; the buttons 36 high, 20 above the bottom, centred
# in the two halves of the content.
CLOSE_WAYS = ('cancel', 'confirm', 'close button', 'escape')


def log(*args):
    print('[dialogs-ui]', *args, flush=True)


class Session:
    def __init__(self, binary):
        self.binary = binary
        self.top = os.environ.get('STARTGRID_TEST_TOP') or os.environ['TMPDIR']
        self.procs = []
        self.launcher = None
        self.config_dir = os.path.join(os.environ['XDG_CONFIG_HOME'], 'tavrin', 'kyx-startgrid')

    def write_fixture(self):
        desktopentries.install({desktop_id: desktopentries.entry(name, 'true') for desktop_id, name in APPS})
        os.makedirs(self.config_dir, exist_ok=True)

    def start_x(self):
        read_fd, write_fd = os.pipe()
        xvfb = subprocess.Popen(['Xvfb', '-displayfd', str(write_fd), '-screen', '0',
                                 '%dx%dx24' % (SCREEN_W, SCREEN_H), '-nolisten', 'tcp'],
                                pass_fds=(write_fd,), stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        os.close(write_fd)
        self.procs.append(xvfb)
        with os.fdopen(read_fd) as f:
            number = f.readline().strip()
        if not number:
            raise Failure('Xvfb did not start')
        os.environ['DISPLAY'] = ':' + number

    def start_wm(self, wm):
        # its configuration and theme from the system, which the sealed XDG dirs hide
        env = dict(os.environ, XDG_CONFIG_DIRS='/etc/xdg', XDG_DATA_DIRS='/usr/local/share:/usr/share')
        self.procs.append(subprocess.Popen([wm], env=env, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL))
        wait_for(lambda: '_NET_SUPPORTING_WM_CHECK(WINDOW)' in run('xprop', '-root', check=False),
                 'the window manager')

    def start_uninstaller(self):
        '''The legacy uninstall daemon, recording its calls: only Confirm asks it.'''
        self.procs.append(subprocess.Popen(['/usr/bin/python3', '-m', 'dbusmock', '--session', *UNINSTALLER],
                                           stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL))
        wait_for(lambda: self.bus_has(UNINSTALLER[0]), 'the uninstall stand-in')
        gdbus_call(UNINSTALLER[0], UNINSTALLER[1], 'org.freedesktop.DBus.Mock.AddMethod',
                   UNINSTALLER[2], 'RequestUninstall', 'sb', '', '')

    def uninstall_requests(self):
        out = gdbus_call(UNINSTALLER[0], UNINSTALLER[1], 'org.freedesktop.DBus.Mock.GetCalls')
        return out.count("'RequestUninstall'")

    def bus_has(self, name):
        out = gdbus_call('org.freedesktop.DBus', '/org/freedesktop/DBus',
                         'org.freedesktop.DBus.NameHasOwner', name, check=False)
        return out.startswith('(true')

    def start_launcher(self, frame):
        desktopentries.write_settings(self.config_dir, frame)
        env = dict(os.environ, QT_QPA_PLATFORM='xcb')
        self.log_path = os.path.join(self.top, 'launcher-%d.log' % len(self.procs))
        with open(self.log_path, 'w') as out:
            self.launcher = subprocess.Popen([self.binary], env=env, stdout=out, stderr=subprocess.STDOUT)
        self.procs.append(self.launcher)
        wait_for(lambda: self.bus_has(LAUNCHER[0]), 'the launcher on the bus', timeout=30)

    def stop_launcher(self):
        launcher_call('Exit')
        self.launcher.wait(10)
        if self.launcher.returncode != 0:
            raise Failure('Exit ended the launcher with %d' % self.launcher.returncode)
        self.launcher = None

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

    def click(self, x, y, button=1):
        run('xdotool', 'mousemove', '--sync', str(x), str(y))
        time.sleep(0.15)
        run('xdotool', 'click', str(button))

    def alive(self):
        '''Still running and answering: a quitting loop would no longer reply.'''
        return self.launcher.poll() is None and self.bus_has(LAUNCHER[0]) and not launcher_visible()


def open_uninstall_dialog(s, size, item, entry_offset):
    launcher_call('Show')
    wid, wx, wy, _, _ = wait_for(lambda: s.frame_window(size), 'the frame of %dx%d' % size)
    # The menu opens below and right of the click, over what the frame shows there.
    menu = (wx + item[0] + 8, wy + item[1] + 8, 120, entry_offset)
    painted = wait_settled(menu, 'the frame of %dx%d to paint' % size)
    s.click(wx + item[0], wy + item[1], button=3)
    wait_settled(menu, 'the context menu to open', changed_from=painted)
    s.click(wx + item[0] + 40, wy + item[1] + entry_offset)
    dialog = wait_for(s.dialog_window, 'the uninstall dialog')
    wait_for(lambda: not launcher_visible(), 'the launcher to hide behind its dialog')
    time.sleep(0.3)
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


def scenario(s, frame, size, item, entry_offset, label):
    s.start_launcher(frame)
    for way in CLOSE_WAYS:
        log(label, frame, way)
        requests = s.uninstall_requests()
        dialog = open_uninstall_dialog(s, size, item, entry_offset)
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
    for tool in ('Xvfb', 'xdotool', 'xprop', 'gdbus'):
        if not shutil.which(tool):
            log('missing tool', tool)
            return 1
    s = Session(args.binary)
    try:
        s.write_fixture()
        s.start_x()
        s.start_uninstaller()
        rounds = [('no window manager', None)] + ([(os.path.basename(args.wm), args.wm)] if args.wm else [])
        for label, wm in rounds:
            if wm:
                s.start_wm(wm)
            scenario(s, 'WindowedFrame', WINDOWED_SIZE, WINDOWED_ITEM, WINDOWED_UNINSTALL, label)
            scenario(s, 'FullscreenFrame', (SCREEN_W, SCREEN_H), FULLSCREEN_ITEM, FULLSCREEN_UNINSTALL, label)
    except Failure as e:
        log('FAIL:', e)
        if s.launcher is not None:
            log('launcher exit status:', s.launcher.poll())
            with open(s.log_path, encoding='utf-8', errors='replace') as f:
                sys.stdout.write(''.join(l for l in f if 'Warning' in l or 'qml' in l)[-4000:])
        return 1
    finally:
        if s.launcher is not None:
            exit_launcher(s.launcher)
        terminate_all(s.procs)
    log('PASS')
    return 0


if __name__ == '__main__':
    sys.exit(main())
