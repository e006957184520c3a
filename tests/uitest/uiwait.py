'''Waiting with a bound, shared by the tests that drive the launcher under Xvfb.'''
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
