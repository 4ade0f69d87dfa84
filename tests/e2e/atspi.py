#!/usr/bin/python3
r"""Reads and drives the running program through AT-SPI, for the end-to-end tests.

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
  settext              put standard input in place of the first match's whole text (its
                       EditableText interface)
  states               print the first match's states, one word each
  description          print the first match's accessible description (LF written \n)
  relations            print the first match's label relations, one "KIND ROLE NAME" a line
                       (KIND: labelled-by or label-for)
  tab-to               press Tab (through xdotool) until the control that has the focus in
                       --window is named NAME (and matches --role and --contains), at most
                       --times presses; exit 1 if it never is
  listen               print "ready", then for --timeout seconds the events of the types in
                       NAME (comma-separated, e.g. "object:text-changed,object:property-change")
                       from the program, one "TYPE|ROLE|NAME|DETAIL" a line; with --until,
                       only until each of those lines has been heard
  press                perform the first match's first action (a button's press)
  client               print "x y w h" of the client area of --window (screen coordinates)
  reading              print the showing controls of --window's client area in the order a
                       screen reader reads them (the tree depth first), one "ROLE|NAME|RECT" a
                       line (NAME and RECT as in "controls")
  links                check that every child of every accessible of the program (or of
                       --window) names it as its parent and gives its own index there; print
                       each one that does not and exit 1
  controls             print every control of --window, one a line (format below)
  expect               wait until the controls of --window are exactly the lines read from
                       standard input, in any order; print what differs after --timeout

Lines of "controls" and "expect": PARENT|ROLE|NAME|RECT|STATES[|text=TEXT]
  PARENT  "client" for the controls on the client area, "menu bar" for its items, else the
          role and name of the control or menu item holding it
  NAME    the accessible name, with backslash, CR and LF written \\, \r and \n
  RECT    "x y w h" counted from the client area's top-left corner while the control shows,
          "-" while it does not; "." for menu items
  In "expect", a field "*" stands for any text, and a "*" in RECT for any number
  STATES  the words showing, enabled, focusable that apply, in this order ("enabled?" when
          enabled and sensitive disagree)
  text=   only where a Text interface holds something other than the name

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
  --times N            for tab-to: the most Tab presses (20)
  --until LINE         for listen: an event line that ends the listening once every --until
                       line has been heard; repeatable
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


RELATION_WORDS = {
    pyatspi.RELATION_LABELLED_BY: "labelled-by",
    pyatspi.RELATION_LABEL_FOR: "label-for",
}


def relation_lines(acc):
    lines = []
    for rel in acc.getRelationSet():
        kind = RELATION_WORDS.get(rel.getRelationType())
        if kind is None:
            continue
        for i in range(rel.getNTargets()):
            t = rel.getTarget(i)
            lines.append(f"{kind} {t.getRoleName()} {escape(t.name or '')}")
    return lines


def listen(types, seconds, until):
    """Events of the program's accessibles, as they arrive, until `seconds` have passed or every
    line of `until` has been heard."""
    from gi.repository import GLib

    waiting = set(until)

    def heard(event):
        try:
            src = event.source
            if src is None or src.getApplication().name != APP:
                return
            detail = event.any_data if isinstance(event.any_data, str) else ""
            line = f"{event.type}|{src.getRoleName()}|{escape(src.name or '')}|{escape(detail)}"
            print(line, flush=True)
            waiting.discard(line)
            if until and not waiting:
                pyatspi.Registry.stop()
        except Exception:
            pass

    for t in types:
        pyatspi.Registry.registerEventListener(heard, t)
    GLib.timeout_add(int(seconds * 1000), pyatspi.Registry.stop)
    GLib.idle_add(lambda: print("ready", flush=True) and False)
    pyatspi.Registry.start()


def focused(args):
    """The showing accessible that has the focus in --window (hidden subtrees are skipped)."""

    def search(acc):
        for i in range(acc.childCount):
            child = acc.getChildAtIndex(i)
            if child is None:
                continue
            st = child.getState()
            if not st.contains(pyatspi.STATE_SHOWING):
                continue
            if st.contains(pyatspi.STATE_FOCUSED):
                return child
            found = search(child)
            if found is not None:
                return found
        return None

    for win in top_windows(args):
        try:
            found = search(win)
        except Exception:
            found = None
        if found is not None:
            return found
    return None


def tab_to(args):
    import subprocess

    def key(acc):
        try:
            return None if acc is None else (acc.name, acc.getRoleName(), extents(acc))
        except Exception:
            return None

    def wanted(acc):
        k = key(acc)
        if k is None or (k[0] or "") != args.name:
            return False
        if args.role is not None and k[1] != args.role:
            return False
        if args.contains is not None:
            x, y, w, h = k[2]
            px, py = args.contains
            return x <= px < x + w and y <= py < y + h
        return True

    at = focused(args)
    for _ in range(args.times):
        if wanted(at):
            return 0
        before = key(at)
        subprocess.run(["xdotool", "key", "Tab"], check=True)
        # Until the focus has moved (a lone focusable control keeps it).
        deadline = time.monotonic() + 1.0
        while True:
            at = focused(args)
            if key(at) != before or time.monotonic() > deadline:
                break
            time.sleep(0.02)
    if wanted(at):
        return 0
    where = f"{at.getRoleName()} {at.name!r}" if at is not None else "nothing"
    print(f"atspi: Tab does not reach {args.name!r} in window {args.window!r}; the focus is on "
          f"{where}", file=sys.stderr)
    return 1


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


def escape(s):
    return s.replace("\\", "\\\\").replace("\r", "\\r").replace("\n", "\\n")


def client_area(win):
    """The form's client area: the filler in the window's filler that holds the controls."""
    for i in range(win.childCount):
        host = win.getChildAtIndex(i)
        if host is not None and host.getRoleName() == "filler":
            for j in range(host.childCount):
                client = host.getChildAtIndex(j)
                if client is not None and client.getRoleName() == "filler":
                    return client
    raise LookupError(f"window {win.name!r} has no client area")


def control_states(acc):
    st = acc.getState()
    words = []
    if st.contains(pyatspi.STATE_SHOWING):
        words.append("showing")
    enabled, sensitive = st.contains(pyatspi.STATE_ENABLED), st.contains(pyatspi.STATE_SENSITIVE)
    if enabled and sensitive:
        words.append("enabled")
    elif enabled != sensitive:
        words.append("enabled?")
    if st.contains(pyatspi.STATE_FOCUSABLE):
        words.append("focusable")
    return " ".join(words)


def control_line(parent, acc, rect):
    line = f"{parent}|{acc.getRoleName()}|{escape(acc.name or '')}|{rect}|{control_states(acc)}"
    try:
        t = acc.queryText()
        text = t.getText(0, t.characterCount)
        if text != (acc.name or ""):
            line += f"|text={escape(text)}"
    except NotImplementedError:
        pass
    return line


def control_lines(win):
    """The lines of "controls" for one window: its client area's controls, then its menus."""
    client = client_area(win)
    ox, oy, _, _ = extents(client)
    lines = []

    def controls(acc, parent):
        for i in range(acc.childCount):
            child = acc.getChildAtIndex(i)
            if child is None:
                continue
            if showing(child):
                x, y, w, h = extents(child)
                rect = f"{x - ox} {y - oy} {w} {h}"
            else:
                rect = "-"
            lines.append(control_line(parent, child, rect))
            controls(child, f"{child.getRoleName()} {escape(child.name or '')}")

    def menus(acc, parent):
        for i in range(acc.childCount):
            child = acc.getChildAtIndex(i)
            if child is None:
                continue
            if child.getRoleName() == "popup menu":  # the drop-down of the item above
                menus(child, parent)
                continue
            lines.append(control_line(parent, child, "."))
            menus(child, f"{child.getRoleName()} {escape(child.name or '')}")

    controls(client, "client")
    for i in range(win.childCount):
        bar = win.getChildAtIndex(i)
        if bar is not None and bar.getRoleName() == "menu bar":
            menus(bar, "menu bar")
    return lines


RECT_FIELD = 3


def has_wildcard(line):
    fields = line.split("|")
    return "*" in fields or (len(fields) > RECT_FIELD and "*" in fields[RECT_FIELD].split(" "))


def line_matches(expected, actual):
    e, a = expected.split("|"), actual.split("|")
    if len(e) != len(a):
        return False
    for k, (ef, af) in enumerate(zip(e, a)):
        if k == RECT_FIELD:
            ew, aw = ef.split(" "), af.split(" ")
            if len(ew) != len(aw) or any(x not in ("*", y) for x, y in zip(ew, aw)):
                return False
        elif ef not in ("*", af):
            return False
    return True


def differences(expected, actual):
    """Lines expected but not found and lines found but not expected; exact lines pair first."""
    left = list(actual)
    missing = []
    wild = []
    for e in expected:
        if has_wildcard(e):
            wild.append(e)
        elif e in left:
            left.remove(e)
        else:
            missing.append(e)
    for e in wild:
        hit = next((a for a in left if line_matches(e, a)), None)
        if hit is None:
            missing.append(e)
        else:
            left.remove(hit)
    return missing, left


def one_window(args):
    wins = list(top_windows(args))
    if len(wins) != 1:
        raise LookupError(f"{len(wins)} windows named {args.window!r}")
    return wins[0]


def expect_controls(args):
    expected = [l for l in sys.stdin.read().split("\n") if l.strip()]
    deadline = time.monotonic() + args.timeout
    while True:
        try:
            actual = control_lines(one_window(args))
            missing, extra = differences(expected, actual)
            problem = None
        except Exception as e:  # the window is not there (yet), or changed while read
            missing, extra, problem = expected, [], str(e)
        if not missing and not extra:
            return 0
        if time.monotonic() >= deadline:
            break
        time.sleep(0.2)
    print(f"atspi: the controls of window {args.window!r} differ:", file=sys.stderr)
    if problem:
        print(f"  {problem}", file=sys.stderr)
    for l in missing:
        print(f"  expected: {l}", file=sys.stderr)
    for l in extra:
        print(f"  found:    {l}", file=sys.stderr)
    for l in missing:
        near = first_difference(l, extra)
        if near:
            print(f"  {near}", file=sys.stderr)
    return 1


def first_difference(expected, found):
    """Where a long expected line parts from the found line that shares most of its start."""
    if len(expected) < 120 or not found:
        return None

    def common(a):
        n = 0
        while n < min(len(expected), len(a)) and expected[n] == a[n]:
            n += 1
        return n

    best = max(found, key=common)
    n = common(best)
    if n < 20:
        return None
    return (f"first difference at character {n}: expected ...{expected[max(0, n - 30):n + 30]!r}, "
            f"found ...{best[max(0, n - 30):n + 30]!r}")


def reading(win):
    client = client_area(win)
    ox, oy, _, _ = extents(client)
    lines = []
    for acc in list(walk(client))[1:]:
        if showing(acc):
            x, y, w, h = extents(acc)
            lines.append(f"{acc.getRoleName()}|{escape(acc.name or '')}|{x - ox} {y - oy} {w} {h}")
    return lines


def same(a, b):
    return a is not None and b is not None and a.path == b.path and \
        a.get_process_id() == b.get_process_id()


def broken_links(win):
    """Children whose parent or index in it disagrees with the walk down to them."""
    out = []

    def check(acc, where):
        for i in range(acc.childCount):
            child = acc.getChildAtIndex(i)
            if child is None:
                out.append(f"{where}: child {i} missing")
                continue
            here = f"{where} > {child.getRoleName()} {child.name!r}"
            if not same(child.parent, acc):
                up = child.parent
                up = f"{up.getRoleName()} {up.name!r}" if up is not None else "none"
                out.append(f"{here}: parent is {up}")
            if child.getIndexInParent() != i:
                out.append(f"{here}: index {child.getIndexInParent()}, child {i}")
            check(child, here)

    check(win, f"{win.getRoleName()} {win.name!r}")
    return out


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
    ap.add_argument("--times", type=int, default=20)
    ap.add_argument("--until", action="append", default=[])
    ap.add_argument("command")
    ap.add_argument("name", nargs="?")
    args = ap.parse_intermixed_args()

    if args.command == "tree":
        print_tree(args)
        return 0
    if args.command == "client":
        print(*extents(client_area(one_window(args))))
        return 0
    if args.command == "controls":
        for line in control_lines(one_window(args)):
            print(line)
        return 0
    if args.command == "reading":
        for line in reading(one_window(args)):
            print(line)
        return 0
    if args.command == "links":
        broken = [line for win in top_windows(args) for line in broken_links(win)]
        for line in broken:
            print(line)
        return 1 if broken else 0
    if args.command == "expect":
        return expect_controls(args)
    if args.command == "tab-to":
        return tab_to(args)
    if args.command == "listen":
        listen(args.name.split(","), args.timeout, args.until)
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
    elif args.command == "description":
        print(escape(acc.description or ""))
    elif args.command == "relations":
        for line in relation_lines(acc):
            print(line)
    elif args.command == "press":
        acc.queryAction().doAction(0)
    elif args.command == "settext":
        if not acc.queryEditableText().setTextContents(sys.stdin.read()):
            print(f"atspi: {what} refused the text", file=sys.stderr)
            return 1
    else:
        print(f"atspi: unknown command {args.command!r}", file=sys.stderr)
        return 2
    return 0


if __name__ == "__main__":
    sys.exit(main())
