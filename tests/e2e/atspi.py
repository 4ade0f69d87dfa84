#!/usr/bin/python3
"""Reads and drives the running program through AT-SPI, for the end-to-end tests.

    atspi.py [options] COMMAND [NAME]

Looks for accessibles of the application "Quorvel" (every top-level window of it), by exact
accessible name (or name prefix with --prefix) and role, among the showing ones unless --any.

Commands:
  tree                 print the whole tree: role, name, extents, states (S showing, E enabled,
                       F focused, D default)
  wait                 wait until a match exists (exit 1 after --timeout seconds)
  gone                 wait until no match exists
  count                print how many accessibles match
  extents              print "x y w h" of the first match (screen coordinates)
  center               print "x y", the middle of the first match
  name                 print the first match's accessible name
  text                 print the first match's text (its Text interface, else its name)
  states               print the first match's states, one word each
  press                perform the first match's first action (a button's press)

Options:
  --window NAME        search only the top-level window with this accessible name
  --window-role ROLE   ... and this role (e.g. "dialog" for a message box)
  --role ROLE          role name as AT-SPI spells it: "push button", "label", "text", ...
  --prefix             NAME is a prefix of the accessible name
  --any                also match controls that do not show
  --contains X,Y       only accessibles whose extents hold this screen point, the smallest
                       first (tells apart controls of the same caption; finds the panel inside
                       a group box)
  --state WORD         only accessibles in this state (a word as "states" prints); repeatable
  --not-state WORD     only accessibles not in this state; repeatable
  --timeout SECONDS    for wait and gone, and for the first match of every other command
"""

import argparse
import sys
import time

import pyatspi

APP = "Quorvel"


def top_windows(args):
    desktop = pyatspi.Registry.getDesktop(0)
    for app in desktop:
        if app is None or app.name != APP:
            continue
        for i in range(app.childCount):
            win = app.getChildAtIndex(i)
            if win is None:
                continue
            if args.window is not None and win.name != args.window:
                continue
            if args.window_role is not None and win.getRoleName() != args.window_role:
                continue
            yield win


def walk(acc):
    yield acc
    for i in range(acc.childCount):
        child = acc.getChildAtIndex(i)
        if child is not None:
            yield from walk(child)


def showing(acc):
    return acc.getState().contains(pyatspi.STATE_SHOWING)


def matches(args):
    found = []
    for win in top_windows(args):
        for acc in walk(win):
            try:
                name = acc.name or ""
                if args.name is not None:
                    if args.prefix:
                        if not name.startswith(args.name):
                            continue
                    elif name != args.name:
                        continue
                if args.role is not None and acc.getRoleName() != args.role:
                    continue
                if not args.any and not showing(acc):
                    continue
                if args.state or args.not_state:
                    words = state_words(acc)
                    if any(w not in words for w in args.state):
                        continue
                    if any(w in words for w in args.not_state):
                        continue
                if args.contains is not None:
                    x, y, w, h = extents(acc)
                    px, py = args.contains
                    if not (x <= px < x + w and y <= py < y + h):
                        continue
                found.append(acc)
            except Exception:
                # The tree changes while we read it (a window closing); skip what went away.
                continue
    if args.contains is not None:
        found.sort(key=lambda a: extents(a)[2] * extents(a)[3])
    return found


def extents(acc):
    e = acc.queryComponent().getExtents(pyatspi.DESKTOP_COORDS)
    return e.x, e.y, e.width, e.height


STATE_WORDS = {
    pyatspi.STATE_SHOWING: "showing",
    pyatspi.STATE_VISIBLE: "visible",
    pyatspi.STATE_ENABLED: "enabled",
    pyatspi.STATE_SENSITIVE: "sensitive",
    pyatspi.STATE_FOCUSED: "focused",
    pyatspi.STATE_FOCUSABLE: "focusable",
    pyatspi.STATE_IS_DEFAULT: "default",
    pyatspi.STATE_MODAL: "modal",
    pyatspi.STATE_ACTIVE: "active",
}


def state_words(acc):
    st = acc.getState()
    return [w for s, w in STATE_WORDS.items() if st.contains(s)]


def text_of(acc):
    try:
        t = acc.queryText()
        return t.getText(0, t.characterCount)
    except NotImplementedError:
        return acc.name or ""


def print_tree(args):
    flags = {"showing": "S", "enabled": "E", "focused": "F", "default": "D"}

    def show(acc, depth):
        try:
            ext = extents(acc)
        except Exception:
            ext = None
        st = "".join(flags[w] for w in state_words(acc) if w in flags)
        print(f"{'  ' * depth}{acc.getRoleName()} {acc.name!r} {ext} {st}")
        for i in range(acc.childCount):
            child = acc.getChildAtIndex(i)
            if child is not None:
                show(child, depth + 1)

    for win in top_windows(args):
        show(win, 0)


def main():
    ap = argparse.ArgumentParser(add_help=True, description=__doc__,
                                 formatter_class=argparse.RawDescriptionHelpFormatter)
    ap.add_argument("--window")
    ap.add_argument("--window-role")
    ap.add_argument("--role")
    ap.add_argument("--prefix", action="store_true")
    ap.add_argument("--any", action="store_true")
    ap.add_argument("--state", action="append", default=[], choices=STATE_WORDS.values())
    ap.add_argument("--not-state", action="append", default=[], choices=STATE_WORDS.values())
    ap.add_argument("--contains", type=lambda v: tuple(int(n) for n in v.split(",")))
    ap.add_argument("--timeout", type=float, default=5.0)
    ap.add_argument("command")
    ap.add_argument("name", nargs="?")
    args = ap.parse_intermixed_args()

    if args.command == "tree":
        print_tree(args)
        return 0

    deadline = time.monotonic() + args.timeout
    what = f"{args.role or 'accessible'} {args.name!r}" + (
        f" in window {args.window!r}" if args.window is not None else "")
    while True:
        found = matches(args)
        if args.command == "gone":
            if not found:
                return 0
        elif args.command == "count":
            print(len(found))
            return 0
        elif found:
            break
        if time.monotonic() >= deadline:
            state = "still there" if args.command == "gone" else "not found"
            print(f"atspi: {what} {state} after {args.timeout:g} s", file=sys.stderr)
            return 1
        time.sleep(0.1)

    acc = found[0]
    if args.command == "wait":
        return 0
    if args.command == "extents":
        print(*extents(acc))
    elif args.command == "center":
        x, y, w, h = extents(acc)
        print(x + w // 2, y + h // 2)
    elif args.command == "name":
        print(acc.name)
    elif args.command == "text":
        print(text_of(acc))
    elif args.command == "states":
        print(*state_words(acc))
    elif args.command == "press":
        acc.queryAction().doAction(0)
    else:
        print(f"atspi: unknown command {args.command!r}", file=sys.stderr)
        return 2
    return 0


if __name__ == "__main__":
    sys.exit(main())
