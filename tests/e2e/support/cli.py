"""The command line every end-to-end test takes: --binary (the program) and --source (the tree),
plus whole-number settings of its own; the rest goes to unittest."""
import argparse
import os
import sys
import unittest


def parser():
    """A parser that knows --binary and --source; a test adds its own settings."""
    taking = argparse.ArgumentParser()
    taking.add_argument("--binary", required=True)
    taking.add_argument("--source", required=True)
    return taking


def arguments():
    """The command line of a test that runs its own checks: args.binary and args.source."""
    return parser().parse_args()


def run_tests(module, *settings, tests=None):
    """Sets module.BINARY and module.SOURCE from the command line, then each NAME in settings
    from --name (default: the module's own value), and runs the test cases of tests (default:
    the module itself; a harness module passes the test script that imported it)."""
    taking = parser()
    for name in settings:
        taking.add_argument("--" + name.lower(), dest=name, type=int, default=getattr(module, name))
    args, rest = taking.parse_known_args()
    module.BINARY = os.path.abspath(args.binary)
    module.SOURCE = os.path.abspath(args.source)
    for name in settings:
        setattr(module, name, getattr(args, name))
    unittest.main(module=tests or module, argv=[sys.argv[0]] + rest)
