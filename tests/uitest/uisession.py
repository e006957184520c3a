'''Bounded waits and process clean-up shared by the tests that drive the launcher under Xvfb.'''
import hashlib
import signal
import subprocess
import time

LAUNCHER = ('org.tavrin.kyx.Launcher1', '/org/tavrin/kyx/Launcher1', 'org.tavrin.kyx.Launcher1')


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


def run(*cmd, check=True, env=None, timeout=20):
    '''The command's standard output; a failing command raises Failure unless check is false.'''
    result = subprocess.run(cmd, stdout=subprocess.PIPE, stderr=subprocess.PIPE, text=True,
                            timeout=timeout, env=env)
    if check and result.returncode != 0:
        raise Failure('%s failed: %s' % (' '.join(cmd), result.stderr.strip()))
    return result.stdout.strip()


def region_digest(x, y, w, h):
    '''A digest of the screen's pixels in the rectangle, to tell when what is shown there changes.'''
    data = subprocess.run(['import', '-window', 'root', '-crop', '%dx%d+%d+%d' % (w, h, x, y), 'rgb:-'],
                          stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, timeout=20).stdout
    return hashlib.sha1(data).hexdigest()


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


def gdbus_call(dest, path, method, *args, check=True):
    return run('gdbus', 'call', '--session', '-d', dest, '-o', path, '-m', method, *args, check=check)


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
