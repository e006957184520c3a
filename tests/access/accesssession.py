'''The launcher under an X server of its own with an accessibility bus, for the
tests that use it without a mouse: a fixture of 35 applications (two
fullscreen pages, a folder of three on the first), stand-ins for the dock, the
application manager and the appearance service on the test's private bus, and
at-spi-bus-launcher on that bus so that the launcher and the test meet on the
same accessibility bus.

Run through tests/run-test.sh, which provides the private bus and the
temporary XDG directories.'''

import argparse
import json
import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, os.pardir, 'uitest'))
import desktopentries  # noqa: E402
import uisession  # noqa: E402
from uisession import (SCREEN_H, SCREEN_W, Failure, bus_has, gdbus_call, launcher_call,  # noqa: E402,F401
                       launcher_visible, require_tools, run, terminate_all, wait_for)

STANDINS = os.path.join(HERE, os.pardir)
AM_SERVICE = 'org.desktopspec.ApplicationManager1'
TOOLS = ('Xvfb', 'xdotool', 'gdbus', 'import', 'convert', '/usr/libexec/at-spi-bus-launcher')

# desktop id, name, icon
NAMED_APPS = [
    ('acc-editor.desktop', 'Text Editor', 'accessories-text-editor'),
    ('acc-calculator.desktop', 'Calculator', 'accessories-calculator'),
    ('acc-terminal.desktop', 'Terminal', 'utilities-terminal'),
    ('acc-browser.desktop', 'Browser', 'web-browser'),
    ('acc-zebra.desktop', 'Zebra Notes', 'x-office-document'),
    ('acc-music.desktop', 'Music Box', 'audio-x-generic'),
    ('acc-painter.desktop', 'Kite Painter', 'applications-graphics'),
    ('acc-video.desktop', 'Video Player', 'video-x-generic'),
]
APPS = NAMED_APPS + [('acc-sample%02d.desktop' % i, 'Sample %02d' % i, 'applications-other')
                     for i in range(1, 28)]
FOLDER_APPS = ['acc-music.desktop', 'acc-painter.desktop', 'acc-video.desktop']
FOLDER_NAME = 'Media'


def log(*args):
    print('[access-ui]', *args, flush=True)


def app_name(desktop_id):
    return next(name for i, name, _ in APPS if i == desktop_id)


def object_path(desktop_id):
    stem = desktop_id[:-len('.desktop')]
    return '/org/desktopspec/ApplicationManager1/' + ''.join(
        c if c.isascii() and c.isalnum() else '_%x' % ord(c) for c in stem)


def require_all_tools():
    require_tools(*TOOLS)


class Session(uisession.Session):
    def __init__(self, binary, shots, name):
        super().__init__(binary, log)
        self.shots = os.path.join(shots, name) if shots else ''
        self.standins = []
        self.config_dir = os.path.join(os.environ['XDG_CONFIG_HOME'], 'tavrin', 'kyx-startgrid')

    # -- fixture ----------------------------------------------------------------

    def write_fixture(self, frame):
        desktopentries.install({desktop_id: desktopentries.entry(name, icon=icon, categories='Utility;')
                                for desktop_id, name, icon in APPS})
        desktopentries.link_icon_themes()
        os.makedirs(self.config_dir, exist_ok=True)
        self.set_frame(frame)
        # the folder first, then the applications in fixture order over two pages
        rest = [a[0] for a in APPS if a[0] not in FOLDER_APPS]
        pages = [['internal/folders/1'] + rest[:27], rest[27:]]
        with open(os.path.join(self.config_dir, 'item-arrangement.ini'), 'w', encoding='utf-8') as f:
            f.write('[fullscreen]\n1\\name=%s\n1\\pageCount=1\n1\\pageItems\\0=%s\n'
                    % (FOLDER_NAME, ', '.join(FOLDER_APPS)))
            f.write('toplevel\\pageCount=2\n')
            for k, page in enumerate(pages):
                f.write('toplevel\\pageItems\\%d=%s\n' % (k, ', '.join(page)))

    def set_frame(self, frame):
        desktopentries.write_settings(self.config_dir, frame)

    def write_wallpaper(self, colour):
        path = os.path.join(self.top, 'wallpaper-%s.png' % colour.strip('#'))
        run('convert', '-size', '%dx%d' % (SCREEN_W, SCREEN_H), 'xc:' + colour, path, timeout=30)
        return path

    # -- processes ----------------------------------------------------------------

    def start_standin(self, path, parameters):
        cmd = ['/usr/bin/python3', '-m', 'dbusmock', '--session', '-t', os.path.join(STANDINS, path),
               '-p', json.dumps(parameters)]
        self.standins.append(self.start(cmd))

    def cleanup_standins(self):
        terminate_all(self.standins)
        self.standins = []
        wait_for(lambda: not bus_has(AM_SERVICE), 'the stand-ins to leave the bus')

    def start_standins(self, wallpaper=None):
        self.start_standin('windowed/standins/dock.py', {'position': 2, 'rect': [0, 1040, 1920, 40], 'margin': 10})
        self.start_standin('windowed/standins/appmanager.py', {'apps': [a[0] for a in APPS]})
        names = ['org.tavrin.kyx.daemon.Dock1', AM_SERVICE]
        if wallpaper:
            self.start_standin('fullscreen/standins/appearance.py', {'wallpaper': 'file://' + wallpaper})
            names.append('org.tavrin.kyx.Appearance1')
        wait_for(lambda: all(bus_has(n) for n in names), 'the stand-ins')

    def report_failure(self, error):
        log('FAIL:', error)
        if self.launcher and self.launcher.poll() is not None:
            log('the launcher ended with', self.launcher.returncode)
        sys.stdout.write(self.launcher_warnings())
        try:
            self.shot('failure')
        except Failure:
            pass

    # -- the launcher's state and what it calls ------------------------------------

    def visible(self):
        return launcher_visible()

    def show(self):
        launcher_call('Show')
        wait_for(self.visible, 'the launcher to show')

    def hide(self):
        launcher_call('Hide')
        wait_for(lambda: not self.visible(), 'the launcher to hide')

    def launches(self, desktop_id):
        out = gdbus_call(AM_SERVICE, object_path(desktop_id), 'org.freedesktop.DBus.Mock.GetCalls',
                         check=False)
        return out.count("'Launch'")

    def wait_launched(self, desktop_id, count=1):
        wait_for(lambda: self.launches(desktop_id) >= count, app_name(desktop_id) + ' launched')

    def app_property(self, desktop_id, name):
        return gdbus_call(AM_SERVICE, object_path(desktop_id), 'org.freedesktop.DBus.Properties.Get',
                          AM_SERVICE + '.Application', name)

    # -- input and pictures -----------------------------------------------------------

    def move_pointer(self, x, y):
        run('xdotool', 'mousemove', '--sync', str(x), str(y))

    def shot(self, name, path=None):
        '''A screenshot of the whole screen; kept under the shots directory when one is given.'''
        if path is None:
            if self.shots:
                os.makedirs(self.shots, exist_ok=True)
                path = os.path.join(self.shots, name + '.png')
            else:
                path = os.path.join(self.top, name + '.png')
        return uisession.shot(path)


def run_script(name, scenario):
    '''The command line and the frame every access script shares: a session on the
    given binary, the scenario, and the exit status (0 when it passed).'''
    parser = argparse.ArgumentParser()
    parser.add_argument('--binary', required=True)
    parser.add_argument('--shots', default='')
    args = parser.parse_args()
    s = Session(args.binary, args.shots, name)
    try:
        require_all_tools()
        scenario(s)
    except Failure as e:
        s.report_failure(e)
        return 1
    finally:
        s.cleanup()
    log('PASS')
    return 0
