#!/usr/bin/python3
'''Runs the launcher for a few minutes under load on a private bus and an X
server of its own: several clients call Toggle, Show and Hide and read Visible
on connections of their own, desktop entries are added, changed and removed,
and every few seconds the clients pause while the frames are switched with
the pointer, as a user does.

Checks, and the bounds it allows:
- every call is answered, none later than ANSWER_BOUND_S, 5 s: calls queue
  behind the rescans that the entry changes set off (each drops the icon
  cache), and the slowest answer seen on two cores was 1.9 s, on fifteen
  0.7 s; a main thread that hangs or deadlocks exceeds any such bound;
- resident memory and open descriptors, sampled after a warm-up in which both
  frames were shown and every kind of change happened once, stay flat: the
  last sample may exceed the first by at most RSS_DRIFT_KB and FD_DRIFT;
- at the end "item-arrangement.ini" parses and holds every installed
  application exactly once and no removed one, and "favorited.ini" is byte
  for byte what the test wrote (nothing in the run changes favourites).

Run through tests/run-test.sh, which provides the private bus and the
temporary XDG directories.'''

import argparse
import configparser
import os
import random
import sys
import threading
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), os.pardir, 'uitest'))
from uisession import LAUNCHER, Failure, Session, run, wait_for  # noqa: E402

from gi.repository import Gio, GLib  # noqa: E402

ANSWER_BOUND_S = 5.0
RSS_DRIFT_KB = 24 * 1024
FD_DRIFT = 4
WARM_UP_S = 30
CLIENTS = 4
STABLE_APPS = 24
SCREEN_W, SCREEN_H = 1920, 1080
FRAME_W, FRAME_H = 680, 500
# Where the frame switches are: the windowed frame's first sidebar button (in
# window coordinates) and the fullscreen frame's exit button (on the screen).
FULLSCREEN_BUTTON = (28, 28)
EXIT_FULLSCREEN_BUTTON = (SCREEN_W - 38, 28)


def log(*args):
    print('[soak]', *args, flush=True)


class Calls:
    '''Answer times of every call, shared by the clients.'''

    def __init__(self):
        self.lock = threading.Lock()
        self.count = {}
        self.slowest = (0.0, '')
        self.failures = []

    def record(self, method, seconds, error=None):
        with self.lock:
            self.count[method] = self.count.get(method, 0) + 1
            if seconds > self.slowest[0]:
                self.slowest = (seconds, method)
            if error is not None:
                self.failures.append('%s: %s' % (method, error))
            elif seconds > ANSWER_BOUND_S:
                self.failures.append('%s answered after %.2f s' % (method, seconds))


class Client(threading.Thread):
    '''One bus client on its own connection, calling at random.'''

    METHODS = ('Toggle', 'Show', 'Hide', 'Visible')

    def __init__(self, number, calls, gate, stop):
        super().__init__(daemon=True)
        self.random = random.Random(number)
        self.calls, self.gate, self.stop = calls, gate, stop
        self.idle = threading.Event()
        address = os.environ['DBUS_SESSION_BUS_ADDRESS']
        self.bus = Gio.DBusConnection.new_for_address_sync(
            address, Gio.DBusConnectionFlags.AUTHENTICATION_CLIENT
            | Gio.DBusConnectionFlags.MESSAGE_BUS_CONNECTION, None, None)

    def call(self, method):
        name, path, interface = LAUNCHER
        if method == 'Visible':
            args = ('org.freedesktop.DBus.Properties', 'Get', GLib.Variant('(ss)', (interface, 'Visible')))
        else:
            args = (interface, method, None)
        start = time.monotonic()
        try:
            self.bus.call_sync(name, path, args[0], args[1], args[2], None, Gio.DBusCallFlags.NONE,
                               int(ANSWER_BOUND_S * 5000), None)
            self.calls.record(method, time.monotonic() - start)
        except GLib.Error as e:
            self.calls.record(method, time.monotonic() - start, e.message)

    def run(self):
        while not self.stop.is_set():
            if not self.gate.is_set():
                self.idle.set()
                self.gate.wait(1)
                continue
            self.idle.clear()
            self.call(self.random.choice(self.METHODS))
            time.sleep(self.random.uniform(0.005, 0.05))
        self.idle.set()


class Entries(threading.Thread):
    '''Adds, changes and removes desktop entries next to a stable set.'''

    def __init__(self, apps_dir, stop):
        super().__init__(daemon=True)
        self.apps_dir, self.stop = apps_dir, stop
        self.random = random.Random(7)
        self.churned = set()
        self.next = 0
        self.changes = {'added': 0, 'changed': 0, 'removed': 0}
        self.lock = threading.Lock()

    def write(self, desktop_id, name):
        path = os.path.join(self.apps_dir, desktop_id)
        # written aside and renamed, as package managers do
        with open(path + '.tmp', 'w', encoding='utf-8') as f:
            f.write('[Desktop Entry]\nType=Application\nName=%s\nExec=/bin/true\nIcon=utilities-terminal\n'
                    'Categories=Utility;\n' % name)
        os.rename(path + '.tmp', path)

    def step(self):
        with self.lock:
            kind = self.random.choice(('added', 'changed', 'removed') if self.churned else ('added',))
            if kind == 'added' or len(self.churned) < 3:
                kind = 'added'
                desktop_id = 'soak-%d.desktop' % self.next
                self.next += 1
                self.write(desktop_id, 'Soak %d' % self.next)
                self.churned.add(desktop_id)
            elif kind == 'changed':
                desktop_id = self.random.choice(sorted(self.churned))
                self.write(desktop_id, 'Soak renamed %d' % self.random.randrange(1000))
            else:
                desktop_id = self.random.choice(sorted(self.churned))
                os.remove(os.path.join(self.apps_dir, desktop_id))
                self.churned.discard(desktop_id)
            self.changes[kind] += 1

    def run(self):
        while not self.stop.is_set():
            self.step()
            time.sleep(self.random.uniform(0.2, 1.0))


class Soak(Session):
    def __init__(self, args):
        super().__init__(args.binary, log)
        self.args = args
        self.config = os.path.join(os.environ['XDG_CONFIG_HOME'], 'tavrin', 'kyx-startgrid')
        self.apps_dir = os.path.join(os.environ['XDG_DATA_HOME'], 'applications')
        self.samples = []
        self.missed_clicks = 0

    def fixture(self):
        os.makedirs(self.apps_dir, exist_ok=True)
        os.makedirs(self.config, exist_ok=True)
        self.stable = ['stable-%02d.desktop' % i for i in range(STABLE_APPS)]
        for i, desktop_id in enumerate(self.stable):
            with open(os.path.join(self.apps_dir, desktop_id), 'w', encoding='utf-8') as f:
                f.write('[Desktop Entry]\nType=Application\nName=Stable %d\nExec=/bin/true\n'
                        'Icon=applications-system\nCategories=System;\n' % i)
        self.favorites = ('[General]\nfavorited=stable-03.desktop, soak-gone.desktop, stable-01.desktop\n'
                          .encode())
        with open(self.config_path('favorited.ini'), 'wb') as f:
            f.write(self.favorites)
        with open(self.config_path('settings.ini'), 'w') as f:
            f.write('[General]\ncurrent_frame=WindowedFrame\n')

    def config_path(self, name):
        return os.path.join(self.config, name)

    def launch(self):
        self.start_x()
        self.start_launcher()

    # -- the launcher's state ---------------------------------------------------

    def sample(self):
        pid = self.launcher.pid
        with open('/proc/%d/status' % pid) as f:
            rss = next(int(line.split()[1]) for line in f if line.startswith('VmRSS:'))
        fds = len(os.listdir('/proc/%d/fd' % pid))
        return rss, fds

    def frame(self):
        parser = configparser.ConfigParser(interpolation=None)
        parser.read(self.config_path('settings.ini'), encoding='utf-8')
        return parser.get('General', 'current_frame', fallback='WindowedFrame')

    def windowed_geometry(self):
        out = run('xdotool', 'search', '--onlyvisible', '--name', '^kyx-startgrid$', check=False)
        for wid in out.split():
            geo = run('xdotool', 'getwindowgeometry', '--shell', wid, check=False)
            values = dict(line.split('=', 1) for line in geo.splitlines() if '=' in line)
            if values.get('WIDTH') == str(FRAME_W) and values.get('HEIGHT') == str(FRAME_H):
                return int(values['X']), int(values['Y'])
        return None

    def fullscreen_shown(self):
        out = run('xdotool', 'search', '--onlyvisible', '--name', '^kyx-startgrid$', check=False)
        for wid in out.split():
            geo = run('xdotool', 'getwindowgeometry', '--shell', wid, check=False)
            if 'WIDTH=%d' % SCREEN_W in geo and 'HEIGHT=%d' % SCREEN_H in geo:
                return True
        return False

    def click(self, x, y):
        run('xdotool', 'mousemove', '--sync', str(x), str(y))
        time.sleep(0.2)
        run('xdotool', 'click', '1')

    def switch_frame(self, bus):
        '''Shows the launcher and clicks the current frame's switch. A click the
        scene did not take (the pointer is not a thing this test measures) is
        logged with a screenshot and made once more; a second miss fails.'''
        name, path, interface = LAUNCHER
        before = self.frame()
        after = 'FullscreenFrame' if before == 'WindowedFrame' else 'WindowedFrame'
        for attempt in (1, 2):
            bus.call_sync(name, path, interface, 'Show', None, None, Gio.DBusCallFlags.NONE, 10000, None)
            if before == 'WindowedFrame':
                x, y = wait_for(self.windowed_geometry, 'the windowed frame')
                time.sleep(0.5)  # painted before the click
                self.click(x + FULLSCREEN_BUTTON[0], y + FULLSCREEN_BUTTON[1])
            else:
                wait_for(self.fullscreen_shown, 'the fullscreen frame')
                time.sleep(0.5)
                self.click(*EXIT_FULLSCREEN_BUTTON)
            try:
                wait_for(lambda: self.frame() == after, 'the switch to ' + after, timeout=5)
                return after
            except Failure:
                self.missed_clicks += 1
                log('the click did not switch to %s (attempt %d)' % (after, attempt))
                self.shot('missed-click-%d' % self.missed_clicks)
        raise Failure('two clicks did not switch to ' + after)

    def shot(self, name):
        if self.args.shots:
            os.makedirs(self.args.shots, exist_ok=True)
            run('import', '-window', 'root', os.path.join(self.args.shots, name + '.png'), check=False)

    # -- the run -------------------------------------------------------------------

    def soak(self):
        calls = Calls()
        gate, stop = threading.Event(), threading.Event()
        gate.set()
        clients = [Client(n, calls, gate, stop) for n in range(CLIENTS)]
        entries = Entries(self.apps_dir, stop)
        bus = Gio.bus_get_sync(Gio.BusType.SESSION, None)
        for thread in clients + [entries]:
            thread.start()

        start = time.monotonic()
        switches = 0
        baseline = None
        try:
            while time.monotonic() - start < self.args.duration:
                time.sleep(6)
                gate.clear()
                for client in clients:
                    if not client.idle.wait(ANSWER_BOUND_S * 5):
                        raise Failure('a client did not come back from its call')
                frame = self.switch_frame(bus)
                switches += 1
                gate.set()
                elapsed = time.monotonic() - start
                rss, fds = self.sample()
                self.samples.append((elapsed, rss, fds))
                if baseline is None and elapsed >= WARM_UP_S and switches >= 2:
                    baseline = (rss, fds)
                log('%5.0f s  %-15s  rss %6d kB  fds %3d  calls %s  entries %s' % (
                    elapsed, frame, rss, fds, dict(calls.count), dict(entries.changes)))
                with calls.lock:
                    if calls.failures:
                        raise Failure('; '.join(calls.failures[:5]))
        finally:
            stop.set()
            gate.set()
            for thread in clients + [entries]:
                thread.join(ANSWER_BOUND_S * 5 + 2)

        with calls.lock:
            if calls.failures:
                raise Failure('; '.join(calls.failures[:5]))
            total = sum(calls.count.values())
        log('%d calls answered, slowest %.3f s (%s); %d frame switches (%d clicks repeated); entries %s' % (
            total, calls.slowest[0], calls.slowest[1], switches, self.missed_clicks, entries.changes))
        if total < 1000 or switches < 4 or min(entries.changes.values()) == 0:
            raise Failure('too little happened for a soak')
        if baseline is None:
            raise Failure('the run ended before the warm-up did')
        rss, fds = self.samples[-1][1:]
        log('after warm-up: rss %d -> %d kB (allowed +%d), fds %d -> %d (allowed +%d)' % (
            baseline[0], rss, RSS_DRIFT_KB, baseline[1], fds, FD_DRIFT))
        if rss - baseline[0] > RSS_DRIFT_KB:
            raise Failure('resident memory grew by %d kB' % (rss - baseline[0]))
        if fds - baseline[1] > FD_DRIFT:
            raise Failure('open descriptors grew by %d' % (fds - baseline[1]))
        return set(self.stable) | entries.churned

    # -- the files at the end ---------------------------------------------------

    def arrangement(self):
        '''The ids on the pages of item-arrangement.ini, or None when it does not parse whole.'''
        path = self.config_path('item-arrangement.ini')
        parser = configparser.ConfigParser(interpolation=None, delimiters=('=',))
        parser.optionxform = str
        try:
            with open(path, encoding='utf-8') as f:
                parser.read_file(f)
            group = parser['fullscreen']
            ids = []
            prefixes = {key.split('\\')[0] for key in group}
            for prefix in prefixes:
                count = int(group[prefix + '\\pageCount'])
                for page in range(count):
                    value = group[prefix + '\\pageItems\\%d' % page]
                    ids += [v.strip() for v in value.split(',') if v.strip()]
            return ids
        except (OSError, KeyError, ValueError, configparser.Error):
            return None

    def check_files(self, installed):
        def settled():
            ids = self.arrangement()
            return ids is not None and sorted(ids) == sorted(installed)
        try:
            wait_for(settled, 'the arrangement to hold the installed applications', timeout=20)
        except Failure:
            raise Failure('item-arrangement.ini holds %s, installed are %s' % (self.arrangement(), sorted(installed)))
        # Exit must end it with 0 and give up the name before the files are read
        self.stop_launcher()
        ids = self.arrangement()
        if ids is None or sorted(ids) != sorted(installed):
            raise Failure('item-arrangement.ini after exit holds %s' % ids)
        with open(self.config_path('favorited.ini'), 'rb') as f:
            if f.read() != self.favorites:
                raise Failure('favorited.ini changed')
        log('item-arrangement.ini holds the %d installed applications once each; favorited.ini unchanged'
            % len(installed))


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument('--binary', required=True)
    parser.add_argument('--duration', type=float, default=150)
    parser.add_argument('--shots', default='')
    args = parser.parse_args()
    s = Soak(args)

    def body():
        s.fixture()
        s.launch()
        s.check_files(s.soak())
    return s.run_to_end(body)


if __name__ == '__main__':
    sys.exit(main())
