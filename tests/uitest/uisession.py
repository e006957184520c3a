'''The X server, the launcher, input, screenshots, bounded waits and process
clean-up shared by the tests that drive the launcher under Xvfb.'''
import hashlib
import os
import shutil
import signal
import subprocess
import sys
import time

LAUNCHER = ('org.tavrin.kyx.Launcher1', '/org/tavrin/kyx/Launcher1', 'org.tavrin.kyx.Launcher1')
A11Y_BUS = 'org.a11y.Bus'
SCREEN_W, SCREEN_H = 1920, 1080


class Failure(Exception):
    pass


def wait_for(predicate, what, timeout=15.0, interval=0.1):
    '''The first true value of predicate, polled until timeout seconds have passed.'''
    deadline = time.monotonic() + timeout
    while True:
        value = predicate()
        if value:
            return value
        if time.monotonic() > deadline:
            raise Failure('timed out waiting for ' + what)
        time.sleep(interval)


def hold(predicate, what, duration=0.8, interval=0.1):
    '''The predicate stays true for the whole duration: for what must not happen.'''
    deadline = time.monotonic() + duration
    while time.monotonic() < deadline:
        if not predicate():
            raise Failure('no longer true: ' + what)
        time.sleep(interval)


def run(*cmd, check=True, env=None, timeout=20):
    '''The command's standard output; a failing command raises Failure unless check is false.'''
    result = subprocess.run(cmd, stdout=subprocess.PIPE, stderr=subprocess.PIPE, text=True,
                            timeout=timeout, env=env)
    if check and result.returncode != 0:
        raise Failure('%s failed: %s' % (' '.join(cmd), result.stderr.strip()))
    return result.stdout.strip()


def region_digest(x, y, w, h):
    '''A digest of the screen's pixels in the rectangle, to tell when what is shown there changes.'''
    data = subprocess.run(['import', '-window', 'root', '-crop', '%dx%d+%d+%d' % (w, h, x, y),
                           '-depth', '8', 'rgb:-'],
                          stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, timeout=20).stdout
    return hashlib.sha1(data).hexdigest()


def blank_digest(w, h):
    '''The digest of a rectangle nothing has drawn on yet: the server's root is black.'''
    return hashlib.sha1(bytes(w * h * 3)).hexdigest()


def wait_settled(region, what, changed_from=None, timeout=15.0):
    '''Waits until the rectangle shows something other than changed_from (when given) and two
    grabs in a row agree, that is an opening animation has ended; returns that digest.'''
    last = [None]

    def settled():
        now = region_digest(*region)
        done = now == last[0] and now != changed_from
        last[0] = now
        return now if done else None
    return wait_for(settled, what, timeout=timeout, interval=0.05)


def require_tools(*tools):
    '''The install script provides every tool the tests use: a missing one is a failure, not a skip.'''
    missing = [t for t in tools if not (shutil.which(t) or os.access(t, os.X_OK))]
    if missing:
        raise Failure('missing tools: ' + ' '.join(missing))


def gdbus_call(dest, path, method, *args, check=True):
    return run('gdbus', 'call', '--session', '-d', dest, '-o', path, '-m', method, *args, check=check)


def bus_has(name):
    out = gdbus_call('org.freedesktop.DBus', '/org/freedesktop/DBus',
                     'org.freedesktop.DBus.NameHasOwner', name, check=False)
    return out.startswith('(true')


def launcher_call(method, check=True):
    return gdbus_call(LAUNCHER[0], LAUNCHER[1], LAUNCHER[2] + '.' + method, check=check)


def launcher_visible():
    out = gdbus_call(LAUNCHER[0], LAUNCHER[1], 'org.freedesktop.DBus.Properties.Get', LAUNCHER[2], 'Visible')
    return 'true' in out


def exit_launcher(proc):
    '''Asks a running launcher to exit over the bus; kills it when it doesn't within 10 s.'''
    if proc and proc.poll() is None:
        launcher_call('Exit', check=False)
        try:
            proc.wait(10)
        except subprocess.TimeoutExpired:
            proc.kill()
            proc.wait()


def terminate_all(procs):
    '''Ends the helper processes, the last started first; kills those that linger.'''
    for proc in reversed(procs):
        if proc.poll() is None:
            proc.send_signal(signal.SIGTERM)
            try:
                proc.wait(5)
            except subprocess.TimeoutExpired:
                proc.kill()
                proc.wait()


def click(x, y, button=1):
    '''Moves the pointer there, waiting until it is, and clicks.'''
    run('xdotool', 'mousemove', '--sync', str(int(x)), str(int(y)))
    run('xdotool', 'click', str(button))


def key(*keys):
    for k in keys:
        run('xdotool', 'key', '--clearmodifiers', k)


def type_text(text, delay=80):
    run('xdotool', 'type', '--delay', str(delay), text)


def shot(path, crop=None, settle=None):
    '''A screenshot of the screen, or of the rectangle crop (x, y, w, h) of it;
    after the rectangle settle (x, y, w, h) has stopped changing, when given.'''
    if settle:
        wait_settled(settle, 'the screen to settle before ' + os.path.basename(path))
    os.makedirs(os.path.dirname(path) or '.', exist_ok=True)
    if crop:
        x, y, w, h = crop
        run('import', '-window', 'root', '-crop', '%dx%d+%d+%d' % (w, h, max(0, x), max(0, y)), '+repage', path,
            timeout=30)
    else:
        run('import', '-window', 'root', path, timeout=30)
    return path


class Session:
    '''The processes of one UI test: its X server, the launcher and the helpers,
    all ended by cleanup(), the last started first.'''

    def __init__(self, binary, log=print):
        self.binary = binary
        self.log = log
        self.top = os.environ.get('STARTGRID_TEST_TOP') or os.environ['TMPDIR']
        self.procs = []
        self.launcher = None
        self.launcher_log = None
        self.env = dict(os.environ)

    key = staticmethod(key)
    type_text = staticmethod(type_text)

    def start(self, cmd, env=None, **kwargs):
        kwargs.setdefault('stdout', subprocess.DEVNULL)
        kwargs.setdefault('stderr', subprocess.DEVNULL)
        proc = subprocess.Popen(cmd, env=env or self.env, **kwargs)
        self.procs.append(proc)
        return proc

    def start_x(self, width=SCREEN_W, height=SCREEN_H):
        '''An X server of its own, on the display number it picks itself.'''
        read_fd, write_fd = os.pipe()
        # a black root, so that a window not painted yet is told apart by its pixels
        self.start(['Xvfb', '-displayfd', str(write_fd), '-screen', '0', '%dx%dx24' % (width, height),
                    '-br', '-nolisten', 'tcp'], pass_fds=(write_fd,))
        os.close(write_fd)
        with os.fdopen(read_fd) as f:
            number = f.readline().strip()
        if not number:
            raise Failure('Xvfb did not start')
        self.env['DISPLAY'] = os.environ['DISPLAY'] = ':' + number
        self.log('X display', os.environ['DISPLAY'])

    def start_accessibility_bus(self):
        '''The bus launcher owns org.a11y.Bus on the private bus, so that the
        launcher and the test meet on the same accessibility bus; it reads the
        desktop's settings schemas, which the sealed XDG_DATA_DIRS hide.'''
        self.start(['/usr/libexec/at-spi-bus-launcher', '--launch-immediately'],
                   env=dict(self.env, GSETTINGS_SCHEMA_DIR='/usr/share/glib-2.0/schemas'))
        self.env['QT_LINUX_ACCESSIBILITY_ALWAYS_ON'] = '1'
        wait_for(lambda: bus_has(A11Y_BUS), 'the accessibility bus')

    def start_launcher(self, *args, extra_env=None):
        '''The launcher on the X server, its output in a log of its own; returns once it is on the bus.'''
        env = dict(self.env, QT_QPA_PLATFORM='xcb')
        # the generic platform theme, which looks for icon themes in the XDG dirs
        env['GNOME_DESKTOP_SESSION_ID'] = 'this-is-deprecated'
        env.update(extra_env or {})
        self.launcher_log = os.path.join(self.top, 'launcher-%d.log' % len(self.procs))
        with open(self.launcher_log, 'w') as out:
            self.launcher = self.start([self.binary, *args], env=env, stdout=out, stderr=subprocess.STDOUT)
        wait_for(lambda: bus_has(LAUNCHER[0]), 'the launcher on the bus', timeout=30)
        return self.launcher

    def stop_launcher(self):
        '''Exit over the bus, which must end the launcher cleanly.'''
        exit_launcher(self.launcher)
        status = self.launcher.returncode
        self.procs.remove(self.launcher)
        self.launcher = None
        wait_for(lambda: not bus_has(LAUNCHER[0]), 'the launcher to leave the bus')
        if status != 0:
            raise Failure('Exit ended the launcher with %d' % status)

    def launcher_output(self):
        if not self.launcher_log:
            return ''
        with open(self.launcher_log, encoding='utf-8', errors='replace') as f:
            return f.read()

    def launcher_warnings(self, limit=40):
        '''The lines of the launcher's log that tell what went wrong, for a failure's report.'''
        lines = [l for l in self.launcher_output().splitlines(True)
                 if 'Warning' in l or 'Critical' in l or 'Fatal' in l or 'qml' in l]
        return ''.join(lines[-limit:])

    def report(self):
        '''What a failure prints of the launcher: the end of its log.'''
        return ''.join(self.launcher_output().splitlines(True)[-30:])

    def run_to_end(self, body):
        '''Runs body(), then cleanup() whatever happens; a Failure is logged with
        report() and a screenshot where the session takes them. Returns the exit
        status: 0 when it passed.'''
        try:
            body()
        except Failure as e:
            self.log('FAIL:', e)
            sys.stdout.write(self.report())
            try:
                self.shot('failure')
            except (Failure, AttributeError):
                pass
            return 1
        finally:
            self.cleanup()
        self.log('PASS')
        return 0

    def cleanup(self):
        exit_launcher(self.launcher)
        terminate_all(self.procs)
