#!/usr/bin/python3
'''The launcher under a real window manager (openbox, xfwm4 with its
compositor, or openbox with picom) on an X server of its own, beside a
desktop window and a dock window with a strut: the fullscreen frame stacked
and drawn above the dock, both windows out of taskbars and pagers, frame
switches each way without a single sample of bare desktop, and the windowed
frame's look following a compositor that starts and stops while it runs.

Run through tests/run-test.sh, which provides the private bus and the
temporary XDG directories.'''

import argparse
import os
import subprocess
import sys
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), os.pardir, 'uitest'))
import desktopentries  # noqa: E402
import uisession  # noqa: E402
from uisession import (SCREEN_H, SCREEN_W, Failure, bus_has, require_tools, run,  # noqa: E402
                       terminate_all, wait_for)

FRAME_W, FRAME_H = 680, 500
DESKTOP = 0xff00ff  # a colour the launcher never draws
DOCK = 0x20a040
DOCK_RECT = (0, SCREEN_H - 60, SCREEN_W, 60)
# the dock service tells where the dock is; the windowed frame goes above it
DOCK_SPACING = 10
FRAME_POS = (0, DOCK_RECT[1] - FRAME_H - DOCK_SPACING)
# inside the windowed frame: the list column, the favourites area, the search field
FRAME_POINTS = [(FRAME_POS[0] + x, FRAME_POS[1] + y) for x, y in ((150, 250), (520, 300), (150, 470))]
DOCK_POINTS = [(300, SCREEN_H - 30), (1700, SCREEN_H - 10)]
# the fullscreen button at the top of the sidebar, the exit button at the
# right of the fullscreen header
FULLSCREEN_BUTTON = (FRAME_POS[0] + 18, FRAME_POS[1] + 28)
EXIT_BUTTON = (SCREEN_W - 20 - 18, 28)
HERE = os.path.dirname(os.path.abspath(__file__))

APPS = [
    ('tavrin-editor.desktop', 'Text Editor', 'accessories-text-editor'),
    ('tavrin-calculator.desktop', 'Calculator', 'accessories-calculator'),
    ('tavrin-terminal.desktop', 'Terminal', 'utilities-terminal'),
    ('browser.desktop', 'Browser', 'web-browser'),
    ('archiver.desktop', 'Archive Manager', 'package-x-generic'),
]


def log(*args):
    print('[wm-ui]', *args, flush=True)


def rgb(value):
    return (value >> 16) & 0xff, (value >> 8) & 0xff, value & 0xff


def near(a, b, tolerance=24):
    return all(abs(x - y) <= tolerance for x, y in zip(rgb(a), rgb(b)))


def brightness(value):
    return sum(rgb(value)) / 3


class Session(uisession.Session):
    def __init__(self, args):
        super().__init__(args.binary, log)
        self.args = args
        self.compositor = None
        self.config_dir = os.path.join(os.environ['XDG_CONFIG_HOME'], 'tavrin', 'kyx-startgrid')

    # -- set-up -------------------------------------------------------------------

    def write_fixture(self):
        desktopentries.install({desktop_id: desktopentries.entry(name, icon=icon, categories='Utility;')
                                for desktop_id, name, icon in APPS})
        desktopentries.link_icon_themes()
        desktopentries.write_settings(self.config_dir, 'FullscreenFrame')

    def start_panel(self, kind, rect, colour):
        proc = self.start([self.args.xhelper, 'panel', kind] + [str(v) for v in rect] + ['%06x' % colour],
                          stdin=subprocess.PIPE, stdout=subprocess.PIPE, text=True)
        return int(proc.stdout.readline(), 16)

    def start_wm(self):
        wm = self.args.wm.split('+')[0]
        if wm == 'openbox':
            cmd = ['openbox', '--sm-disable']
            if os.path.exists('/etc/xdg/openbox/rc.xml'):
                cmd += ['--config-file', '/etc/xdg/openbox/rc.xml']
        else:
            cmd = ['xfwm4', '--compositor=on', '--sm-client-disable']
        # the managers' themes and settings live in the system's XDG dirs,
        # which the sealed environment hides
        env = dict(self.env, XDG_DATA_DIRS='/usr/local/share:/usr/share', XDG_CONFIG_DIRS='/etc/xdg')
        self.wm_log = open(os.path.join(self.top, 'wm.log'), 'w')
        self.start(cmd, env=env, stdout=self.wm_log, stderr=subprocess.STDOUT)

        def managing():
            out = run('xprop', '-root', '_NET_SUPPORTING_WM_CHECK', check=False)
            return 'window id' in out
        wait_for(managing, 'the window manager', timeout=20)
        if wm == 'xfwm4':
            wait_for(self.compositing, 'the compositor of xfwm4', timeout=20)
        log('window manager', wm)

    def compositing(self):
        return run(self.args.xhelper, 'owner', '_NET_WM_CM_S0') != '0x0'

    def start_compositor(self):
        self.compositor = self.start(['picom', '--backend', 'xrender', '--config', '/dev/null'])
        wait_for(self.compositing, 'picom to own the compositing selection', timeout=20)
        log('compositor started')

    def stop_compositor(self):
        terminate_all([self.compositor])
        self.procs.remove(self.compositor)
        self.compositor = None
        wait_for(lambda: not self.compositing(), 'the compositing selection to be free')
        log('compositor stopped')

    def start_dock_service(self):
        template = os.path.join(HERE, os.pardir, 'windowed', 'standins', 'dock.py')
        params = '{"position": 2, "rect": [%d, %d, %d, %d], "margin": %d}' % (DOCK_RECT + (DOCK_SPACING,))
        self.start(['/usr/bin/python3', '-m', 'dbusmock', '--session', '-t', template, '-p', params])
        wait_for(lambda: bus_has('org.tavrin.kyx.daemon.Dock1'), 'the dock service')

    def cleanup(self):
        for proc in self.procs:
            if proc.stdin:
                proc.stdin.close()
        super().cleanup()

    # -- what is on the screen ------------------------------------------------------

    def launcher_windows(self):
        '''{(width, height): (id, x, y, viewable)} of the launcher's two windows.'''
        windows = {}
        for wid in run('xdotool', 'search', '--name', '^kyx-startgrid$', check=False).split():
            info = run('xwininfo', '-id', wid, check=False)
            values = {}
            for line in info.splitlines():
                if ':' in line:
                    key, value = line.split(':', 1)
                    values[key.strip()] = value.strip()
            try:
                size = (int(values['Width']), int(values['Height']))
                windows[size] = (int(wid), int(values['Absolute upper-left X']),
                                 int(values['Absolute upper-left Y']), values['Map State'] == 'IsViewable')
            except (KeyError, ValueError):
                continue
        return windows

    def viewable(self, size):
        w = self.launcher_windows().get(size)
        return w if w and w[3] else None

    def fullscreen(self):
        return self.viewable((SCREEN_W, SCREEN_H))

    def windowed(self):
        return self.viewable((FRAME_W, FRAME_H))

    def states(self, wid):
        return run('xprop', '-id', str(wid), '_NET_WM_STATE', check=False)

    def stacking(self):
        out = run('xprop', '-root', '_NET_CLIENT_LIST_STACKING')
        return [int(v.strip(), 16) for v in out.split('#', 1)[1].split(',')] if '#' in out else []

    def pixels(self, points):
        out = run(self.args.xhelper, 'probe', '1000', *['%d,%d' % p for p in points])
        return [int(v, 16) for v in out.splitlines()[0].split()[1:]]

    def shot(self, name):
        log('screenshot', uisession.shot(os.path.join(self.args.shots, name + '.png')))

    # -- checks ------------------------------------------------------------------------

    def check_above_dock(self, dock_id):
        fs = wait_for(self.fullscreen, 'the fullscreen frame')
        wid, x, y, _ = fs
        if (x, y) != (0, 0):
            raise Failure('the fullscreen frame is at %d,%d, not at the screen origin' % (x, y))

        def stacked_above():
            order = self.stacking()
            return wid in order and dock_id in order and order.index(wid) > order.index(dock_id)
        wait_for(stacked_above, 'the fullscreen frame stacked above the dock (%s)' % self.stacking(), timeout=5)
        # and drawn there: no dock pixel is left on the screen
        wait_for(lambda: not any(near(p, DOCK, 8) for p in self.pixels(DOCK_POINTS)),
                 'the dock covered by the fullscreen frame', timeout=5)
        return wid

    def check_skip_states(self, wid, what):
        states = self.states(wid)
        for state in ('_NET_WM_STATE_SKIP_TASKBAR', '_NET_WM_STATE_SKIP_PAGER'):
            if state not in states:
                raise Failure('%s lacks %s: %s' % (what, state, states))

    def switch(self, button, arrived, left, what):
        '''Clicks the button while sampling the frame's area; no sample may be bare desktop.'''
        points = FRAME_POINTS + DOCK_POINTS
        probe = subprocess.Popen([self.args.xhelper, 'probe', '20000'] + ['%d,%d' % p for p in points],
                                 stdin=subprocess.PIPE, stdout=subprocess.PIPE, text=True)
        self.procs.append(probe)
        before = probe.stdout.readline().split()
        if probe.stdout.readline().strip() != 'ready':
            raise Failure('the probe did not start')
        uisession.click(*button)
        wait_for(arrived, what + ': the new window', timeout=10)
        wait_for(lambda: not left(), what + ': the old window gone', timeout=10)
        # the frames after the old window went are the ones a gap would show in
        time.sleep(0.5)
        probe.stdin.close()
        samples = [before] + [line.split() for line in probe.stdout.read().splitlines() if line != 'end']
        probe.wait(10)
        self.procs.remove(probe)
        frame_samples = [(int(s[0]), [int(v, 16) for v in s[1:1 + len(FRAME_POINTS)]]) for s in samples]
        gaps = [(t, i) for t, values in frame_samples for i, v in enumerate(values) if near(v, DESKTOP)]
        log('%s: %d changes sampled over %.0f ms' % (what, len(samples), frame_samples[-1][0] / 1000))
        if gaps:
            raise Failure('%s shows the bare desktop at %s (micros, point) of %s'
                          % (what, gaps[:5], FRAME_POINTS))

    def check_compositing_look(self, composited, what):
        '''Composited: the windowed frame's corners are see-through; not: the
        frame is opaque to its corners, in its own colour, not black.'''
        wid, x, y, _ = wait_for(self.windowed, 'the windowed frame')
        corner, inside = (x + 2, y + 2), (x + 560, y + 250)

        def looks_right():
            c, i = self.pixels([corner, inside])
            if composited:
                return near(c, DESKTOP)
            return not near(c, DESKTOP) and not near(i, DESKTOP, 60) and brightness(c) > 120 \
                and abs(brightness(c) - brightness(i)) < 40
        wait_for(looks_right, '%s: the frame redrawn (corner, inside: %s)'
                 % (what, ['%06x' % v for v in self.pixels([corner, inside])]), timeout=10)


def scenario(s):
    wm = s.args.wm
    s.start_panel('desktop', (0, 0, SCREEN_W, SCREEN_H), DESKTOP)
    dock_id = s.start_panel('dock', DOCK_RECT, DOCK)
    s.start_dock_service()
    s.start_wm()
    if wm == 'openbox+picom':
        s.start_compositor()
    s.start_launcher('--show')

    log('the fullscreen frame covers the dock')
    fs_id = s.check_above_dock(dock_id)
    s.check_skip_states(fs_id, 'the fullscreen frame')
    s.shot('01-fullscreen')

    log('fullscreen to windowed')
    s.switch(EXIT_BUTTON, s.windowed, s.fullscreen, 'fullscreen to windowed')
    wid, x, y, _ = s.windowed()
    if (x, y) != FRAME_POS:
        raise Failure('the windowed frame is at %d,%d, not above the dock at %d,%d' % ((x, y) + FRAME_POS))
    s.check_skip_states(wid, 'the windowed frame')
    s.shot('02-windowed')

    log('windowed to fullscreen')
    s.switch(FULLSCREEN_BUTTON, s.fullscreen, s.windowed, 'windowed to fullscreen')
    s.check_above_dock(dock_id)
    s.check_skip_states(s.fullscreen()[0], 'the fullscreen frame again')

    log('fullscreen to windowed once more, now that both have been shown')
    s.switch(EXIT_BUTTON, s.windowed, s.fullscreen, 'fullscreen to windowed again')

    if wm == 'openbox':
        log('a compositor starts after the launcher, then stops')
        s.check_compositing_look(False, 'no compositor')
        s.start_compositor()
        s.check_compositing_look(True, 'compositor started')
        s.shot('03-compositor-started')
        s.stop_compositor()
        s.check_compositing_look(False, 'compositor stopped')
        s.shot('04-compositor-stopped')
    elif wm == 'openbox+picom':
        log('the compositor stops, then starts again')
        s.check_compositing_look(True, 'compositor running')
        s.stop_compositor()
        s.check_compositing_look(False, 'compositor stopped')
        s.shot('03-compositor-stopped')
        s.start_compositor()
        s.check_compositing_look(True, 'compositor back')
        s.shot('04-compositor-back')


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument('--wm', required=True, choices=('openbox', 'xfwm4', 'openbox+picom'))
    parser.add_argument('--binary', required=True)
    parser.add_argument('--xhelper', required=True)
    parser.add_argument('--shots', required=True)
    args = parser.parse_args()
    tools = ['Xvfb', 'xdotool', 'xprop', 'xwininfo', 'gdbus', 'import', args.wm.split('+')[0]]
    if 'picom' in args.wm or args.wm == 'openbox':
        tools.append('picom')
    s = Session(args)

    def body():
        require_tools(*tools)
        s.write_fixture()
        s.start_x()
        scenario(s)
    return s.run_to_end(body)


if __name__ == '__main__':
    sys.exit(main())
