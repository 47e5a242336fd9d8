#!/usr/bin/python3
"""Uses the converter through the accessibility bus (AT-SPI), as a screen reader
would: where no X display is there to send events to, as under Wayland.

Usage:
  atspi.py window SECONDS            wait for the window; print its size, WIDTHxHEIGHT
  atspi.py set-text FIELD TEXT       set a field's text (FIELD: its accessible name)
  atspi.py text FIELD                print a field's text
  atspi.py dialog TITLE SECONDS      wait for a window so titled; print its labels' texts
  atspi.py press TITLE BUTTON        press a button of the window so titled
A command that finds nothing in time prints why on standard error and exits with 1.
"""
import os
import sys
import time

# libatspi 2.61 and later first ask each application for a bus of its own
# (GetApplicationBusAddress), which Qt 6.11 does not serve and warns about on the
# program's standard error; the desktop sessions check that it stays empty. Set
# before libatspi is loaded, and for this client alone, not for the program.
os.environ["ATSPI_DISABLE_P2P"] = "1"

import pyatspi  # noqa: E402 (after the variable, which it reads)

TITLE = "Oxbrin Converter"


def windows():
    """Every top-level window of every application on the bus."""
    for app in pyatspi.Registry.getDesktop(0):
        if app is None:
            continue
        try:
            yield from (app.getChildAtIndex(i) for i in range(app.childCount))
        except Exception:  # an application that went away while being read
            continue


def find_window(title):
    return next((w for w in windows() if w is not None and w.name == title), None)


def wait_window(title, seconds):
    deadline = time.monotonic() + seconds
    while True:
        window = find_window(title)
        if window is not None or time.monotonic() > deadline:
            return window
        time.sleep(0.1)


def descendants(node):
    for i in range(node.childCount):
        child = node.getChildAtIndex(i)
        if child is None:
            continue
        yield child
        yield from descendants(child)


def field(name):
    window = find_window(TITLE)
    if window is None:
        sys.exit(f"no window titled {TITLE!r}")
    found = next((c for c in descendants(window)
                  if c.getRole() == pyatspi.ROLE_TEXT and c.name == name), None)
    if found is None:
        sys.exit(f"no field named {name!r}")
    return found


def main(argv):
    command, args = argv[1], argv[2:]
    if command == "window":
        window = wait_window(TITLE, float(args[0]))
        if window is None:
            sys.exit(f"no window titled {TITLE!r}")
        extents = window.queryComponent().getExtents(pyatspi.WINDOW_COORDS)
        print(f"{extents.width}x{extents.height}")
    elif command == "set-text":
        field(args[0]).queryEditableText().setTextContents(args[1])
    elif command == "text":
        text = field(args[0]).queryText()
        print(text.getText(0, text.characterCount))
    elif command == "dialog":
        dialog = wait_window(args[0], float(args[1]))
        if dialog is None:
            sys.exit(f"no window titled {args[0]!r}")
        print(" | ".join(c.name for c in descendants(dialog)
                         if c.getRole() == pyatspi.ROLE_LABEL and c.name))
    elif command == "press":
        dialog = find_window(args[0])
        button = dialog and next((c for c in descendants(dialog)
                                  if c.getRole() == pyatspi.ROLE_PUSH_BUTTON
                                  and c.name == args[1]), None)
        if button is None:
            sys.exit(f"no button {args[1]!r} in a window titled {args[0]!r}")
        action = button.queryAction()
        action.doAction(next(i for i in range(action.nActions)
                             if action.getName(i) in ("Press", "press", "click")))
    else:
        sys.exit(__doc__)


if __name__ == "__main__":
    main(sys.argv)
