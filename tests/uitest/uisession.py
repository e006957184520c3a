'''Bounded waits and process clean-up shared by the tests that drive the launcher under Xvfb.'''
import signal
import subprocess
import time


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


def gdbus_call(dest, path, method, *args, check=True):
    return run('gdbus', 'call', '--session', '-d', dest, '-o', path, '-m', method, *args, check=check)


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
