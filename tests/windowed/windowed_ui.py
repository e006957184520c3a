#!/usr/bin/python3
'''Drives the windowed frame as a user would: an X server of its own, stand-ins
for the dock and the application manager on the private bus, a fixture of
desktop entries, keys and clicks through xdotool, the launcher's bus service
through gdbus. Saves a screenshot of every state it reaches.

Run through tests/run-test.sh, which provides the private bus and the
temporary XDG directories.'''

import argparse
import configparser
import os
import shutil
import subprocess
import sys
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), os.pardir, 'uitest'))
import desktopentries  # noqa: E402
from uisession import (LAUNCHER, Failure, exit_launcher, gdbus_call, launcher_call,  # noqa: E402
                       launcher_visible, run, terminate_all, wait_for)

HERE = os.path.dirname(os.path.abspath(__file__))
DOCK = ('org.tavrin.kyx.daemon.Dock1', '/org/tavrin/kyx/daemon/Dock1', 'org.tavrin.kyx.daemon.Dock1')
AM_SERVICE = 'org.desktopspec.ApplicationManager1'
FRAME_W, FRAME_H = 680, 500

# desktop id, name, icon, categories
APPS = [
    ('tavrin-editor.desktop', 'Text Editor', 'accessories-text-editor', 'Utility;TextEditor;'),
    ('tavrin-calculator.desktop', 'Calculator', 'accessories-calculator', 'Utility;Calculator;'),
    ('tavrin-terminal.desktop', 'Terminal', 'utilities-terminal', 'System;TerminalEmulator;'),
    ('browser.desktop', 'Browser', 'web-browser', 'Network;WebBrowser;'),
    ('chatter.desktop', 'Chatter', 'user-available', 'Network;InstantMessaging;'),
    ('musicbox.desktop', 'Music Box', 'audio-x-generic', 'AudioVideo;Audio;'),
    ('kitepainter.desktop', 'Kite Painter', 'applications-graphics', 'Graphics;'),
    ('zebranotes.desktop', 'Zebra Notes', 'x-office-document', 'Office;'),
    ('huaban.desktop', '画板', 'image-x-generic', 'Graphics;'),
    ('game2048.desktop', '2048', 'applications-games', 'Game;'),
    ('kyx-calendar.desktop', 'Calendar', 'kyx-calendar-dynamic', 'Office;Calendar;'),
    ('videoplayer.desktop', 'Video Player', 'video-x-generic', 'AudioVideo;Video;'),
    ('devstudio.desktop', 'Dev Studio', 'applications-development', 'Development;'),
    ('reader.desktop', 'Reader', None, 'Office;Viewer;'),
]

# One orange pixel: an Icon key may carry the image itself.
DATA_URL_ICON = ('data:image/png;base64,iVBORw0KGgoAAAANSUhEUgAAAAEAAAABCAYAAAAfFcSJAAAADUlEQVR4'
                 '2mP8z8DwHwAFBQIAX8jx0gAAAABJRU5ErkJggg==')

# Layout of the frame, in window coordinates: sidebar 10..46, list column
# 51..271 with the list 10 inside it; headings 35 high, rows 36.
LIST_X = 150
LIST_TOP = 10
HEADING_H = 35
ROW_H = 36


def log(*args):
    print('[windowed-ui]', *args, flush=True)


def hold(predicate, what, duration=0.8, interval=0.1):
    '''The predicate stays true for the whole duration.'''
    deadline = time.monotonic() + duration
    while time.monotonic() < deadline:
        if not predicate():
            raise Failure('no longer true: ' + what)
        time.sleep(interval)


def object_path(desktop_id):
    stem = desktop_id[:-len('.desktop')]
    return '/org/desktopspec/ApplicationManager1/' + ''.join(
        c if c.isascii() and c.isalnum() else '_%x' % ord(c) for c in stem)


class Session:
    def __init__(self, args):
        self.args = args
        self.top = os.environ.get('STARTGRID_TEST_TOP') or os.environ['TMPDIR']
        self.stamps = os.path.join(self.top, 'stamps')
        self.shots = args.shots
        self.procs = []
        self.launcher = None
        self.display = None
        self.env = dict(os.environ)

    # -- fixture --------------------------------------------------------------

    def write_fixture(self):
        os.makedirs(self.stamps, exist_ok=True)
        desktopentries.install({
            desktop_id: desktopentries.entry(name, '/usr/bin/touch %s/launched-%s' % (self.stamps, desktop_id),
                                             icon or DATA_URL_ICON, categories)
            for desktop_id, name, icon, categories in APPS})
        desktopentries.link_icon_themes()

    # -- processes ------------------------------------------------------------

    def start_x(self):
        read_fd, write_fd = os.pipe()
        xvfb = subprocess.Popen(['Xvfb', '-displayfd', str(write_fd), '-screen', '0', '1920x1080x24',
                                 '-nolisten', 'tcp'], pass_fds=(write_fd,),
                                stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        os.close(write_fd)
        self.procs.append(xvfb)
        with os.fdopen(read_fd) as f:
            number = f.readline().strip()
        if not number:
            raise Failure('Xvfb did not start')
        self.display = ':' + number
        self.env['DISPLAY'] = self.display
        os.environ['DISPLAY'] = self.display
        log('X display', self.display)

    def start_standin(self, template, parameters=None):
        # ours by file name, dbusmock's own by template name
        if template.endswith('.py'):
            template = os.path.join(HERE, 'standins', template)
        cmd = ['/usr/bin/python3', '-m', 'dbusmock', '--session', '-t', template]
        if parameters:
            import json
            cmd += ['-p', json.dumps(parameters)]
        proc = subprocess.Popen(cmd, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        self.procs.append(proc)
        return proc

    def bus_has(self, name):
        out = gdbus_call('org.freedesktop.DBus', '/org/freedesktop/DBus',
                         'org.freedesktop.DBus.NameHasOwner', name, check=False)
        return out.startswith('(true')

    def start_launcher(self, extra_env=None):
        env = dict(self.env)
        env['QT_QPA_PLATFORM'] = 'xcb'
        # the generic platform theme then picks the full icon theme
        env['GNOME_DESKTOP_SESSION_ID'] = 'this-is-deprecated'
        env.update(extra_env or {})
        log_path = os.path.join(self.top, 'launcher-%d.log' % len(self.procs))
        self.launcher_log = open(log_path, 'w')
        self.launcher = subprocess.Popen([self.args.binary], env=env, stdout=self.launcher_log,
                                         stderr=subprocess.STDOUT)
        self.procs.append(self.launcher)
        wait_for(lambda: self.bus_has(LAUNCHER[0]), 'the launcher on the bus', timeout=30)

    def stop_launcher(self):
        exit_launcher(self.launcher)
        wait_for(lambda: not self.bus_has(LAUNCHER[0]), 'the launcher to leave the bus')
        self.launcher = None

    def cleanup(self):
        terminate_all(self.procs)

    # -- the launcher's state ---------------------------------------------------

    def visible(self):
        return launcher_visible()

    def toggle(self):
        launcher_call('Toggle')

    def show(self):
        self.toggle()
        wait_for(self.visible, 'the launcher to show')
        return self.wait_window()

    def window_geometry(self):
        out = run('xdotool', 'search', '--onlyvisible', '--name', '^kyx-startgrid$', check=False)
        for wid in out.split():
            geo = run('xdotool', 'getwindowgeometry', '--shell', wid, check=False)
            values = dict(line.split('=', 1) for line in geo.splitlines() if '=' in line)
            if values.get('WIDTH') == str(FRAME_W) and values.get('HEIGHT') == str(FRAME_H):
                return wid, int(values['X']), int(values['Y'])
        return None

    def wait_window(self, where=None):
        def placed():
            g = self.window_geometry()
            return g if g and (where is None or (g[1], g[2]) == where) else None
        wid, x, y = wait_for(placed, 'the windowed frame at %s' % (where,))
        self.wid, self.wx, self.wy = wid, x, y
        # let it paint before anyone looks at it
        time.sleep(0.6)
        return x, y

    def launched_by_manager(self, desktop_id):
        out = gdbus_call(AM_SERVICE, object_path(desktop_id), 'org.freedesktop.DBus.Mock.GetCalls',
                         check=False)
        return out.count("'Launch'")

    def calls(self, desktop_id, method):
        out = gdbus_call(AM_SERVICE, object_path(desktop_id), 'org.freedesktop.DBus.Mock.GetCalls',
                         check=False)
        return out.count("'%s'" % method)

    def app_property(self, desktop_id, name):
        return gdbus_call(AM_SERVICE, object_path(desktop_id), 'org.freedesktop.DBus.Properties.Get',
                          AM_SERVICE + '.Application', name)

    def docked(self):
        return gdbus_call(DOCK[0], DOCK[1], 'org.freedesktop.DBus.Properties.Get', DOCK[2], 'DockedApps')

    def launched_by_gio(self, desktop_id):
        return os.path.exists(os.path.join(self.stamps, 'launched-' + desktop_id))

    def config_path(self, name):
        return os.path.join(os.environ['XDG_CONFIG_HOME'], 'tavrin', 'kyx-startgrid', name)

    def favorites(self):
        path = self.config_path('favorited.ini')
        if not os.path.exists(path):
            return None
        parser = configparser.ConfigParser(interpolation=None)
        parser.read(path, encoding='utf-8')
        value = parser.get('General', 'favorited', fallback='')
        return [v.strip() for v in value.split(',') if v.strip()]

    # -- input and pictures -------------------------------------------------------

    def click(self, x, y, button=1):
        run('xdotool', 'mousemove', '--sync', str(self.wx + x), str(self.wy + y))
        time.sleep(0.15)
        run('xdotool', 'click', str(button))
        time.sleep(0.3)

    def key(self, *keys):
        for k in keys:
            run('xdotool', 'key', '--clearmodifiers', k)
            time.sleep(0.15)
        time.sleep(0.3)

    def type_text(self, text):
        run('xdotool', 'type', '--delay', '80', text)
        time.sleep(0.4)

    def shot(self, name):
        if not self.shots:
            return
        os.makedirs(self.shots, exist_ok=True)
        full = os.path.join(self.top, 'root.png')
        run('import', '-window', 'root', full)
        x, y = max(0, self.wx - 10), max(0, self.wy - 10)
        run('convert', full, '-crop', '%dx%d+%d+%d' % (FRAME_W + 20, FRAME_H + 20, x, y), '+repage',
            os.path.join(self.shots, name + '.png'))
        log('screenshot', name)

    def row_y(self, headings, rows):
        '''Centre of the row after that many headings and rows from the list's top.'''
        return LIST_TOP + headings * HEADING_H + rows * ROW_H + ROW_H // 2


def scenario_full(s, prefix):
    s.start_standin('dock.py', {'position': 2, 'rect': [0, 1040, 1920, 40], 'margin': 10})
    manager = s.start_standin('appmanager.py', {'apps': [a[0] for a in APPS]})
    wait_for(lambda: s.bus_has(DOCK[0]) and s.bus_has(AM_SERVICE), 'the stand-ins')
    s.start_launcher()
    if s.visible():
        raise Failure('the launcher must start hidden')

    log('toggle shows the frame above the bottom dock')
    s.show()
    s.wait_window((0, 1040 - FRAME_H - 10))
    s.shot(prefix + '01-shown')

    log('typing a letter anywhere searches')
    s.type_text('z')
    s.shot(prefix + '02-search')
    # only "Zebra Notes" is left: heading Z, then its row
    s.click(LIST_X, s.row_y(1, 0))
    wait_for(lambda: s.launched_by_manager('zebranotes.desktop') == 1, 'Zebra Notes launched')
    wait_for(lambda: not s.visible(), 'the launcher to hide after launching')

    log('a letter on the focused list jumps to its section')
    s.show()
    s.key('Tab')
    s.key('k')
    s.shot(prefix + '03-letter-jump')
    s.key('Return')
    wait_for(lambda: s.launched_by_manager('kitepainter.desktop') == 1, 'Kite Painter launched')
    wait_for(lambda: not s.visible(), 'the launcher to hide')

    log('a heading opens the letter page with the present letters only')
    s.show()
    s.click(LIST_X, LIST_TOP + HEADING_H // 2)
    time.sleep(0.5)
    s.shot(prefix + '04-letter-page')
    # letter cells of 42 from (256, 103): "Q" absent, "D" present
    s.click(256 + 2 * 42 + 21, 103 + 4 * 42 + 21)
    s.click(LIST_X, LIST_TOP + HEADING_H + ROW_H // 2)
    # still on the letter page: the click did not reach the list's "2048"
    if s.launched_by_manager('game2048.desktop') or not s.visible():
        raise Failure('an absent letter must not be clickable')
    s.click(256 + 1 * 42 + 21, 103 + 1 * 42 + 21)
    time.sleep(0.5)
    s.shot(prefix + '05-after-letter')
    # the first application of the letter sits 35 below the list's top
    s.click(LIST_X, LIST_TOP + HEADING_H + ROW_H // 2)
    wait_for(lambda: s.launched_by_manager('devstudio.desktop') == 1, 'Dev Studio launched')
    wait_for(lambda: not s.visible(), 'the launcher to hide')

    log('right click opens the menu; "Add to favorites" adds')
    s.show()
    before = s.favorites()
    # "#", "2048", "B", "Browser"
    s.click(LIST_X, s.row_y(2, 1), button=3)
    time.sleep(0.6)
    s.shot(prefix + '06-menu')
    # menu padding 6, "Open" 32, separator 9, then the favourite entry
    s.click(LIST_X + 40, s.row_y(2, 1) + 6 + 32 + 9 + 16)
    wait_for(lambda: (s.favorites() or []).count('browser.desktop') == 1, 'browser.desktop in favorited.ini')
    if before is not None and before == s.favorites():
        raise Failure('favorites unchanged')
    time.sleep(0.4)
    s.shot(prefix + '07-favorite-added')
    # the new favourite is the fourth cell of the grid; its menu pins it first
    grid_x0 = 46 + 5 + 220 + 5
    cell = (FRAME_W - 10 - grid_x0) // 4
    s.click(grid_x0 + 3 * cell + cell // 2, 10 + cell // 2, button=3)
    time.sleep(0.6)
    s.shot(prefix + '08-favorite-menu')
    if not s.visible():
        raise Failure('a right click on a favourite must not hide the launcher')
    # the menu is kept inside the window, so it ends near its right edge:
    # "Open", separator, "Pin to Top"
    s.click(FRAME_W - 80, 10 + cell // 2 + 6 + 32 + 9 + 16)
    wait_for(lambda: (s.favorites() or [''])[0] == 'browser.desktop', 'browser.desktop pinned first')
    time.sleep(0.4)
    s.click(grid_x0 + cell // 2, 10 + cell // 2)
    wait_for(lambda: s.launched_by_manager('browser.desktop') == 1, 'Browser launched from favourites')
    wait_for(lambda: not s.visible(), 'the launcher to hide')

    log('the menu sends to the desktop, the dock and startup, and takes back')
    s.show()
    row = s.row_y(2, 1)
    # entries below "Open" and its separator: favourite, desktop, dock, separator, startup
    desktop_y = row + 6 + 32 + 9 + 32 + 16
    dock_y = desktop_y + 32
    startup_y = dock_y + 32 + 9
    s.click(LIST_X, row, button=3)
    time.sleep(0.6)
    s.click(LIST_X + 40, desktop_y)
    wait_for(lambda: s.calls('browser.desktop', 'SendToDesktop') == 1, 'SendToDesktop')
    for state in ('browser.desktop', None):
        s.click(LIST_X, row, button=3)
        time.sleep(0.6)
        s.click(LIST_X + 40, dock_y)
        wait_for(lambda: (state in s.docked()) if state else ('.desktop' not in s.docked()),
                 'docked apps %s' % (state or 'empty'))
    for state in ('true', 'false'):
        s.click(LIST_X, row, button=3)
        time.sleep(0.6)
        s.click(LIST_X + 40, startup_y)
        wait_for(lambda: state in s.app_property('browser.desktop', 'AutoStart'), 'autostart ' + state)
    if not s.visible():
        raise Failure('these entries do not hide the launcher')

    log('by category: headings name the categories and open nothing')
    s.click(18, 66)
    time.sleep(0.4)
    s.shot(prefix + '09-by-category')
    s.click(LIST_X, LIST_TOP + HEADING_H // 2)
    time.sleep(0.4)
    # still the list: its first row, in Internet, launches (which of the two
    # comes first is the order the entries were read in)
    s.click(LIST_X, s.row_y(1, 0))
    wait_for(lambda: s.launched_by_manager('browser.desktop') == 2 or s.launched_by_manager('chatter.desktop') == 1,
             'the first Internet application launched')
    wait_for(lambda: not s.visible(), 'the launcher to hide')
    s.show()
    s.click(18, 104)
    s.key('Escape')
    wait_for(lambda: not s.visible(), 'Escape to hide')

    log('Escape hides')
    s.show()
    s.key('Escape')
    wait_for(lambda: not s.visible(), 'Escape to hide')

    log('losing activation hides; a toggle right after it is swallowed by the guard')
    s.show()
    other = subprocess.Popen(['xmessage', '-geometry', '300x80+1500+100', 'elsewhere'],
                             env=s.env, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    s.procs.append(other)
    other_wid = wait_for(lambda: run('xdotool', 'search', '--name', '^xmessage$', check=False).split(),
                         'the other window')[0]
    time.sleep(0.3)
    run('xdotool', 'windowfocus', '--sync', other_wid)
    wait_for(lambda: not s.visible(), 'focus loss to hide')
    # past the guard of that hide
    time.sleep(0.7)
    s.show()
    run('xdotool', 'windowfocus', '--sync', other_wid)
    s.toggle()
    hold(lambda: not s.visible(), 'hidden while the guard runs')
    # the swallowed toggle stopped the guard: the next one shows
    s.show()
    s.key('Escape')
    wait_for(lambda: not s.visible(), 'Escape to hide')

    log('without an application manager the launch goes through GIO')
    manager.terminate()
    manager.wait(5)
    wait_for(lambda: not s.bus_has(AM_SERVICE), 'the application manager to leave')
    s.show()
    s.type_text('z')
    s.click(LIST_X, s.row_y(1, 0))
    wait_for(lambda: s.launched_by_gio('zebranotes.desktop'), 'Zebra Notes launched through GIO')
    wait_for(lambda: not s.visible(), 'the launcher to hide')

    log('the frame follows the dock to the left edge')
    s.show()
    gdbus_call(DOCK[0], DOCK[1], DOCK[2] + '.MoveTo', '3', '0', '0', '40', '1080')
    s.wait_window((40 + 10, 0))
    s.shot(prefix + '10-dock-left')
    s.stop_launcher()


def scenario_debug(s):
    '''"avoidLaunchApp" in debug.ini: a click posts a notification and launches nothing.'''
    notifications = ('org.freedesktop.Notifications', '/org/freedesktop/Notifications')
    s.start_standin('notification_daemon')
    wait_for(lambda: s.bus_has(notifications[0]), 'the notification stand-in')
    os.makedirs(os.path.dirname(s.config_path('debug.ini')), exist_ok=True)
    with open(s.config_path('debug.ini'), 'w') as f:
        f.write('[General]\navoidLaunchApp=true\n')
    try:
        s.start_launcher()
        s.show()
        s.type_text('dev')
        s.click(LIST_X, s.row_y(1, 0))
        wait_for(lambda: not s.visible(), 'the launcher to hide without launching')

        def notified():
            out = gdbus_call(notifications[0], notifications[1], 'org.freedesktop.DBus.Mock.GetCalls',
                             check=False)
            return ("'kyx-startgrid (debug)'" in out and "'dialog-warning'" in out
                    and "clicked devstudio.desktop but won't attempt to launch it cause it's debug mode" in out)
        wait_for(notified, 'the debug notification')
        time.sleep(0.5)
        if s.launched_by_gio('devstudio.desktop'):
            raise Failure('launched in spite of avoidLaunchApp')
        s.stop_launcher()
    finally:
        os.remove(s.config_path('debug.ini'))


def scenario_look(s, prefix, extra_env):
    '''The main states again, for the look in another palette or language.'''
    if not s.bus_has(DOCK[0]):
        s.start_standin('dock.py', {'position': 2, 'rect': [0, 1040, 1920, 40], 'margin': 10})
        wait_for(lambda: s.bus_has(DOCK[0]), 'the dock stand-in')
    gdbus_call(DOCK[0], DOCK[1], DOCK[2] + '.MoveTo', '2', '0', '1040', '1920', '40')
    s.start_launcher(extra_env)
    s.show()
    s.wait_window((0, 1040 - FRAME_H - 10))
    s.shot(prefix + '01-shown')
    s.click(LIST_X, s.row_y(2, 1), button=3)
    time.sleep(0.6)
    s.shot(prefix + '02-menu')
    s.key('Escape')
    if not s.visible():
        raise Failure('Escape in the menu closes only the menu')
    s.click(LIST_X, LIST_TOP + HEADING_H // 2)
    time.sleep(0.5)
    s.shot(prefix + '03-letter-page')
    s.key('Escape')
    wait_for(lambda: not s.visible(), 'Escape to hide')
    s.show()
    s.type_text('zz')
    s.shot(prefix + '04-no-result')
    s.stop_launcher()


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument('--binary', required=True)
    parser.add_argument('--shots', default='')
    parser.add_argument('--looks', action='store_true', help='also the dark palette and Chinese')
    args = parser.parse_args()
    for tool in ('Xvfb', 'xdotool', 'gdbus', 'import', 'xmessage'):
        if not shutil.which(tool):
            log('missing tool', tool)
            return 1
    s = Session(args)
    try:
        s.write_fixture()
        s.start_x()
        scenario_full(s, 'light-')
        scenario_debug(s)
        if args.looks:
            scenario_look(s, 'dark-', {'YTK_COLOR_SCHEME': 'dark'})
            scenario_look(s, 'zh-', {'LANG': 'zh_CN.UTF-8', 'LC_ALL': 'zh_CN.UTF-8',
                                     'LANGUAGE': 'zh_CN'})
    except Failure as e:
        log('FAIL:', e)
        if getattr(s, 'launcher_log', None):
            s.launcher_log.flush()
            with open(s.launcher_log.name, encoding='utf-8', errors='replace') as f:
                lines = [l for l in f if 'Warning' in l or 'Critical' in l or 'qml' in l]
            sys.stdout.write(''.join(lines[-40:]))
        try:
            s.shot('failure')
        except Failure:
            pass
        return 1
    finally:
        s.cleanup()
    log('PASS')
    return 0


if __name__ == '__main__':
    sys.exit(main())
