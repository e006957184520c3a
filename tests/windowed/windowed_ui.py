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
import sys
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), os.pardir, 'uitest'))
import desktopentries  # noqa: E402
import uisession  # noqa: E402
from uisession import (Failure, bus_has, gdbus_call, hold, launcher_call, launcher_visible, region_digest,  # noqa: E402
                       require_tools, run, wait_for, wait_settled)
import atspitree as at  # noqa: E402

HERE = os.path.dirname(os.path.abspath(__file__))
DOCK = ('org.tavrin.kyx.daemon.Dock1', '/org/tavrin/kyx/daemon/Dock1', 'org.tavrin.kyx.daemon.Dock1')
AM_SERVICE = 'org.desktopspec.ApplicationManager1'
FRAME_W, FRAME_H = 680, 500
BLANK = uisession.blank_digest(FRAME_W, FRAME_H)
# the frame's guard against a stale loss of activation runs 1 s from its showing
STALE_GUARD = 1.5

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


def object_path(desktop_id):
    stem = desktop_id[:-len('.desktop')]
    return '/org/desktopspec/ApplicationManager1/' + ''.join(
        c if c.isascii() and c.isalnum() else '_%x' % ord(c) for c in stem)


class Session(uisession.Session):
    def __init__(self, args):
        super().__init__(args.binary, log)
        self.stamps = os.path.join(self.top, 'stamps')
        self.shots = args.shots

    def report(self):
        return self.launcher_warnings()

    # -- fixture --------------------------------------------------------------

    def write_fixture(self):
        os.makedirs(self.stamps, exist_ok=True)
        desktopentries.install({
            desktop_id: desktopentries.entry(name, '/usr/bin/touch %s/launched-%s' % (self.stamps, desktop_id),
                                             icon or DATA_URL_ICON, categories)
            for desktop_id, name, icon, categories in APPS})
        desktopentries.link_icon_themes()

    # -- processes ------------------------------------------------------------

    def start_standin(self, template, parameters=None):
        # ours by file name, dbusmock's own by template name
        if template.endswith('.py'):
            template = os.path.join(HERE, 'standins', template)
        cmd = ['/usr/bin/python3', '-m', 'dbusmock', '--session', '-t', template]
        if parameters:
            import json
            cmd += ['-p', json.dumps(parameters)]
        return self.start(cmd)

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
        self.shown_at = time.monotonic()
        self.wid, self.wx, self.wy = wid, x, y
        # mapped is not yet painted: wait until the frame shows something and holds still
        self.settle(changed_from=BLANK)
        return x, y

    def wait_focused(self):
        '''The frame has the keyboard, and the stale-deactivation guard of its
        showing has run out: for a second after it is shown, the frame ignores
        a loss of activation unless it was activated anew, and shown again
        without a window manager it stays active throughout. Nothing outside
        tells when that timer ends, so this waits past it.'''
        wait_for(lambda: run('xdotool', 'getwindowfocus', check=False) == self.wid, 'the frame to take the focus')
        time.sleep(max(0.0, self.shown_at + STALE_GUARD - time.monotonic()))

    def region(self):
        return self.wx, self.wy, FRAME_W, FRAME_H

    def digest(self):
        return region_digest(*self.region())

    def settle(self, changed_from=None, what='the frame to settle'):
        '''The frame's digest once it has stopped changing (and differs from changed_from).'''
        return wait_settled(self.region(), what, changed_from=changed_from)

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
        '''A click at window coordinates.'''
        uisession.click(self.wx + x, self.wy + y, button)

    def act(self, action, *args, **kwargs):
        '''Does what changes the frame and waits until the change has been drawn.'''
        before = self.digest()
        action(*args, **kwargs)
        return self.settle(changed_from=before, what='the frame to change after ' + action.__name__)

    def open_menu(self, x, y):
        '''A right click at window coordinates; returns once the menu is drawn.'''
        self.click(x, y, button=3)
        wait_for(lambda: at.find(at.app(), 'menu item'), 'the menu to open')
        self.settle(what='the menu to open')

    def menu_item(self, name):
        '''Clicks the context menu's entry of that name, once the menu shows it.'''
        at.click_item('menu item', name)
        wait_for(lambda: at.find(at.app(), 'menu item') is None, 'the menu to close after ' + name)

    def shot(self, name):
        if not self.shots:
            return
        x, y = self.wx - 10, self.wy - 10
        uisession.shot(os.path.join(self.shots, name + '.png'), crop=(x, y, FRAME_W + 20, FRAME_H + 20),
                       settle=self.region())
        log('screenshot', name)

    def row_y(self, headings, rows):
        '''Centre of the row after that many headings and rows from the list's top.'''
        return LIST_TOP + headings * HEADING_H + rows * ROW_H + ROW_H // 2


def scenario_full(s, prefix):
    s.start_standin('dock.py', {'position': 2, 'rect': [0, 1040, 1920, 40], 'margin': 10})
    manager = s.start_standin('appmanager.py', {'apps': [a[0] for a in APPS]})
    wait_for(lambda: bus_has(DOCK[0]) and bus_has(AM_SERVICE), 'the stand-ins')
    s.start_launcher()
    if s.visible():
        raise Failure('the launcher must start hidden')

    log('toggle shows the frame above the bottom dock')
    s.show()
    s.wait_window((0, 1040 - FRAME_H - 10))
    s.shot(prefix + '01-shown')

    log('typing a letter anywhere searches')
    s.act(uisession.type_text, 'z')
    s.shot(prefix + '02-search')
    # only "Zebra Notes" is left: heading Z, then its row
    s.click(LIST_X, s.row_y(1, 0))
    wait_for(lambda: s.launched_by_manager('zebranotes.desktop') == 1, 'Zebra Notes launched')
    wait_for(lambda: not s.visible(), 'the launcher to hide after launching')

    log('a letter on the focused list jumps to its section')
    s.show()
    uisession.key('Tab', 'k')
    s.shot(prefix + '03-letter-jump')
    uisession.key('Return')
    wait_for(lambda: s.launched_by_manager('kitepainter.desktop') == 1, 'Kite Painter launched')
    wait_for(lambda: not s.visible(), 'the launcher to hide')

    log('a heading opens the letter page with the present letters only')
    s.show()
    s.act(s.click, LIST_X, LIST_TOP + HEADING_H // 2)
    s.shot(prefix + '04-letter-page')
    # letter cells of 42 from (256, 103): "Q" absent, "D" present
    s.click(256 + 2 * 42 + 21, 103 + 4 * 42 + 21)
    s.click(LIST_X, LIST_TOP + HEADING_H + ROW_H // 2)
    # events are taken in order: once "D" has been drawn, the two clicks before it were handled
    s.act(s.click, 256 + 1 * 42 + 21, 103 + 1 * 42 + 21)
    # the absent letter kept the letter page, so the click did not reach the list's "2048"
    if s.launched_by_manager('game2048.desktop') or not s.visible():
        raise Failure('an absent letter must not be clickable')
    s.shot(prefix + '05-after-letter')
    # the first application of the letter sits 35 below the list's top
    s.click(LIST_X, LIST_TOP + HEADING_H + ROW_H // 2)
    wait_for(lambda: s.launched_by_manager('devstudio.desktop') == 1, 'Dev Studio launched')
    wait_for(lambda: not s.visible(), 'the launcher to hide')

    log('right click opens the menu; "Add to favorites" adds')
    s.show()
    before = s.favorites()
    # "#", "2048", "B", "Browser"
    s.open_menu(LIST_X, s.row_y(2, 1))
    s.shot(prefix + '06-menu')
    s.menu_item('Add to favorites')
    wait_for(lambda: (s.favorites() or []).count('browser.desktop') == 1, 'browser.desktop in favorited.ini')
    if before is not None and before == s.favorites():
        raise Failure('favorites unchanged')
    s.shot(prefix + '07-favorite-added')
    # the new favourite is the fourth cell of the grid; its menu pins it first
    grid_x0 = 46 + 5 + 220 + 5
    cell = (FRAME_W - 10 - grid_x0) // 4
    s.open_menu(grid_x0 + 3 * cell + cell // 2, 10 + cell // 2)
    s.shot(prefix + '08-favorite-menu')
    if not s.visible():
        raise Failure('a right click on a favourite must not hide the launcher')
    s.menu_item('Pin to Top')
    wait_for(lambda: (s.favorites() or [''])[0] == 'browser.desktop', 'browser.desktop pinned first')
    s.settle(what='the favourites to reorder')
    s.click(grid_x0 + cell // 2, 10 + cell // 2)
    wait_for(lambda: s.launched_by_manager('browser.desktop') == 1, 'Browser launched from favourites')
    wait_for(lambda: not s.visible(), 'the launcher to hide')

    log('the menu sends to the desktop, the dock and startup, and takes back')
    s.show()
    row = s.row_y(2, 1)
    s.open_menu(LIST_X, row)
    s.menu_item('Send to desktop')
    wait_for(lambda: s.calls('browser.desktop', 'SendToDesktop') == 1, 'SendToDesktop')
    for entry, state in (('Send to dock', 'browser.desktop'), ('Remove from dock', None)):
        s.open_menu(LIST_X, row)
        s.menu_item(entry)
        wait_for(lambda: (state in s.docked()) if state else ('.desktop' not in s.docked()),
                 'docked apps %s' % (state or 'empty'))
    for entry, state in (('Add to startup', 'true'), ('Remove from startup', 'false')):
        s.open_menu(LIST_X, row)
        s.menu_item(entry)
        wait_for(lambda: state in s.app_property('browser.desktop', 'AutoStart'), 'autostart ' + state)
    if not s.visible():
        raise Failure('these entries do not hide the launcher')

    log('by category: headings name the categories and open nothing')
    s.act(s.click, 18, 66)
    s.shot(prefix + '09-by-category')
    # the heading's click is handled before the row's: had it opened a page, the row would not launch
    s.click(LIST_X, LIST_TOP + HEADING_H // 2)
    # still the list: its first row, in Internet, launches (which of the two
    # comes first is the order the entries were read in)
    s.click(LIST_X, s.row_y(1, 0))
    wait_for(lambda: s.launched_by_manager('browser.desktop') == 2 or s.launched_by_manager('chatter.desktop') == 1,
             'the first Internet application launched')
    wait_for(lambda: not s.visible(), 'the launcher to hide')
    s.show()
    s.click(18, 104)
    uisession.key('Escape')
    wait_for(lambda: not s.visible(), 'Escape to hide')

    log('Escape hides')
    s.show()
    uisession.key('Escape')
    wait_for(lambda: not s.visible(), 'Escape to hide')

    log('losing activation hides; a toggle right after it is swallowed by the guard')
    s.show()
    s.start(['xmessage', '-geometry', '300x80+1500+100', 'elsewhere'])
    # mapped, or it cannot take the focus
    other_wid = wait_for(lambda: run('xdotool', 'search', '--onlyvisible', '--name', '^xmessage$',
                                     check=False).split(), 'the other window')[0]
    s.wait_focused()
    run('xdotool', 'windowfocus', '--sync', other_wid)
    wait_for(lambda: not s.visible(), 'focus loss to hide')
    # Show is not guarded, unlike Toggle, so it need not wait for that hide's guard to end
    launcher_call('Show')
    wait_for(s.visible, 'the launcher to show')
    s.wait_window()
    s.wait_focused()
    run('xdotool', 'windowfocus', '--sync', other_wid)
    s.toggle()
    hold(lambda: not s.visible(), 'hidden while the guard runs')
    # the swallowed toggle stopped the guard: the next one shows
    s.show()
    uisession.key('Escape')
    wait_for(lambda: not s.visible(), 'Escape to hide')

    log('without an application manager the launch goes through GIO')
    manager.terminate()
    manager.wait(5)
    wait_for(lambda: not bus_has(AM_SERVICE), 'the application manager to leave')
    s.show()
    s.act(uisession.type_text, 'z')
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
    wait_for(lambda: bus_has(notifications[0]), 'the notification stand-in')
    os.makedirs(os.path.dirname(s.config_path('debug.ini')), exist_ok=True)
    with open(s.config_path('debug.ini'), 'w') as f:
        f.write('[General]\navoidLaunchApp=true\n')
    try:
        s.start_launcher()
        s.show()
        s.act(uisession.type_text, 'dev')
        s.click(LIST_X, s.row_y(1, 0))
        wait_for(lambda: not s.visible(), 'the launcher to hide without launching')

        def notified():
            out = gdbus_call(notifications[0], notifications[1], 'org.freedesktop.DBus.Mock.GetCalls',
                             check=False)
            return ("'kyx-startgrid (debug)'" in out and "'dialog-warning'" in out
                    and "clicked devstudio.desktop but won't attempt to launch it cause it's debug mode" in out)
        wait_for(notified, 'the debug notification')
        hold(lambda: not s.launched_by_gio('devstudio.desktop'), 'nothing launched in spite of avoidLaunchApp',
             duration=0.5)
        s.stop_launcher()
    finally:
        os.remove(s.config_path('debug.ini'))


def scenario_look(s, prefix, extra_env):
    '''The main states again, for the look in another palette or language.'''
    if not bus_has(DOCK[0]):
        s.start_standin('dock.py', {'position': 2, 'rect': [0, 1040, 1920, 40], 'margin': 10})
        wait_for(lambda: bus_has(DOCK[0]), 'the dock stand-in')
    gdbus_call(DOCK[0], DOCK[1], DOCK[2] + '.MoveTo', '2', '0', '1040', '1920', '40')
    s.start_launcher(extra_env=extra_env)
    s.show()
    s.wait_window((0, 1040 - FRAME_H - 10))
    s.shot(prefix + '01-shown')
    s.open_menu(LIST_X, s.row_y(2, 1))
    s.shot(prefix + '02-menu')
    uisession.key('Escape')
    wait_for(lambda: at.find(at.app(), 'menu item') is None, 'Escape to close the menu')
    if not s.visible():
        raise Failure('Escape in the menu closes only the menu')
    s.act(s.click, LIST_X, LIST_TOP + HEADING_H // 2)
    s.shot(prefix + '03-letter-page')
    uisession.key('Escape')
    wait_for(lambda: not s.visible(), 'Escape to hide')
    s.show()
    s.act(uisession.type_text, 'zz')
    s.shot(prefix + '04-no-result')
    s.stop_launcher()


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument('--binary', required=True)
    parser.add_argument('--shots', default='')
    parser.add_argument('--looks', action='store_true', help='also the dark palette and Chinese')
    args = parser.parse_args()
    s = Session(args)

    def body():
        require_tools('Xvfb', 'xdotool', 'gdbus', 'import', 'xmessage', '/usr/libexec/at-spi-bus-launcher')
        s.write_fixture()
        s.start_x()
        s.start_accessibility_bus()
        scenario_full(s, 'light-')
        scenario_debug(s)
        if args.looks:
            scenario_look(s, 'dark-', {'YTK_COLOR_SCHEME': 'dark'})
            scenario_look(s, 'zh-', {'LANG': 'zh_CN.UTF-8', 'LC_ALL': 'zh_CN.UTF-8',
                                     'LANGUAGE': 'zh_CN'})
    return s.run_to_end(body)


if __name__ == '__main__':
    sys.exit(main())
