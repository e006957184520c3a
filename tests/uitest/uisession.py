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
