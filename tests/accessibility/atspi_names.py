# SPDX-License-Identifier: GPL-3.0-or-later
"""Both programs read through the desktop's accessibility bus (AT-SPI), as a screen reader reads them.

Run inside a D-Bus session of its own (atspi_names.sh starts one): starts a virtual display, Spinora3
and VEXA from BIN_DIR with Qt's accessibility bridge on, and checks the names, roles and descriptions
that the bus gives for their controls and diagrams. Exits 77 (skipped) when the bus library is missing.
"""

import os
import shutil
import subprocess
import sys
import tempfile
import time

try:
    import gi

    gi.require_version("Atspi", "2.0")
    from gi.repository import Atspi
except (ImportError, ValueError) as missing:
    print(f"skipped: the AT-SPI library for Python is missing ({missing})")
    sys.exit(77)

SKIPPED = 77
START_SECONDS = 60

# (role, name, the description's beginning or None for any): what each program must show on the bus.
EXPECTED = {
    "Spinora3": [
        ("text", "Patient ID", None),
        ("text", "Born", "Date of birth"),
        ("text", "Sampled", "Date the sample was taken"),
        ("check box", "Measles index class p", "index raised: positive"),
        ("check box", "HSV index class n", "index in the normal range"),
        ("image", "Ig(X) Sorelgram", "QAlb "),
        ("image", "VEXA Sorelgram", "QAlb "),
        ("image", "Ig(X) Sorelgram", "Adrenoleukodystrophy: patient 1: QAlb "),
        ("push button", "Report", "Prints the findings"),
        ("text", "Search the archive", "Shows the records"),
        ("heading", "Cerebrospinal Fluid - Menu", None),
        ("heading", "Tutorial", None),
        ("push button", "Menue", "Back to the menu pages"),
        ("label", "Findings", None),
        # units are part of the boxes' names
        ("text", "Albumin CSF, mg/l", None),
        ("text", "IgG serum, g/l", None),
        ("text", "Albumin quotient, × 10⁻³", None),
        ("text", "Cell count, per µl", None),
        ("text", "Lactate, mmol/l", None),
    ],
    "VEXA": [
        ("text", "Filter by ID or group", "Shows only the rows"),
        ("table", "Cohort table", "One row per sample"),
        ("filler", "VEXA Sorelgram", "VEXA Sorelgram of the cohort: "),
        ("push button", "Activate selected", "Draws the selected rows"),
        ("push button", "load Excelfile", "Replaces the table"),
        # Qt names a combo box by its current item on Linux; its meaning is in its label and description.
        ("combo box", "KAPPA_INDEX", "The value whose accuracy"),
        ("spin button", "Cut-off", "Values above it"),
        ("filler", "ROC curve", "ROC curve of KAPPA_INDEX: "),
    ],
}

# Controls a person reaches or reads: each one needs a name.
NAMED_ROLES = {"push button", "check box", "radio button", "text", "spin button", "combo box", "table",
               "page tab", "page tab list", "slider", "image", "filler", "heading"}
# Titles of the menu pages, which are headings and never buttons.
HEADINGS = {"Cerebrospinal Fluid - Menu", "Tutorial"}
# Their cells and items are named by their own text; the walk does not go into them.
LEAF_ROLES = {"table", "tree table", "list", "table cell", "list item", "combo box", "menu"}


def nodes(accessible, depth=0):
    """Every accessible below `accessible` with its own role, name, description and states."""
    role = accessible.get_role_name()
    yield role, accessible.get_name(), accessible.get_description(), accessible.get_state_set(), depth
    if role in LEAF_ROLES and depth > 0:
        return
    for i in range(accessible.get_child_count()):
        child = accessible.get_child_at_index(i)
        if child is not None:
            yield from nodes(child, depth + 1)


def applications():
    desktop = Atspi.get_desktop(0)
    found = {}
    for i in range(desktop.get_child_count()):
        app = desktop.get_child_at_index(i)
        if app is not None and app.get_name() in EXPECTED and app.get_child_count() > 0:
            found[app.get_name()] = app
    return found


def faults_of(program, app):
    seen = list(nodes(app))
    faults = []
    for role, name, description in EXPECTED[program]:
        matches = [n for n in seen if n[0] == role and n[1] == name]
        if not matches:
            same_name = sorted({n[0] for n in seen if n[1] == name})
            faults.append(f"{program}: no {role} named {name!r}" +
                          (f" (a {', '.join(same_name)} has that name)" if same_name else ""))
        elif description is not None and not any(n[2].startswith(description) for n in matches):
            faults.append(f"{program}: {role} {name!r} is described as {matches[0][2]!r}, "
                          f"not {description!r}...")
    for role, name, _, states, _ in seen:
        if role in NAMED_ROLES and states.contains(Atspi.StateType.FOCUSABLE) and not name.strip():
            faults.append(f"{program}: a focusable {role} without a name")
        # A heading is read as text: nothing to press.
        if role == "push button" and not states.contains(Atspi.StateType.FOCUSABLE) and name in HEADINGS:
            faults.append(f"{program}: the heading {name!r} is a push button")
    return faults


def start_display(env):
    """A virtual display on a free number; its process and DISPLAY value."""
    read_end, write_end = os.pipe()
    xvfb = subprocess.Popen(["Xvfb", "-displayfd", str(write_end), "-screen", "0", "1366x768x24", "-nolisten",
                             "tcp"], pass_fds=(write_end,), stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL,
                            env=env)
    os.close(write_end)
    with os.fdopen(read_end) as display:
        number = display.readline().strip()
    if not number:
        xvfb.kill()
        raise RuntimeError("Xvfb did not start")
    return xvfb, ":" + number


def main():
    if len(sys.argv) != 2:
        print("usage: atspi_names.py BIN_DIR")
        return 2
    bin_dir = sys.argv[1]
    if shutil.which("Xvfb") is None:
        print("skipped: Xvfb is missing")
        return SKIPPED
    # The bus and its registry come up before the programs, which then join it at their start.
    Atspi.get_desktop(0).get_child_count()
    processes = []
    with tempfile.TemporaryDirectory() as home:
        env = dict(os.environ)
        for key, sub in (("XDG_DATA_HOME", "data"), ("XDG_CONFIG_HOME", "config")):
            env[key] = os.path.join(home, sub)
            os.makedirs(env[key], mode=0o700)
        try:
            xvfb, display = start_display(env)
            processes.append(xvfb)
            env.update(DISPLAY=display, QT_QPA_PLATFORM="xcb", QT_ACCESSIBILITY="1",
                       QT_LINUX_ACCESSIBILITY_ALWAYS_ON="1")
            for program in EXPECTED:
                processes.append(subprocess.Popen([os.path.join(bin_dir, program)], env=env,
                                                  stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL))
            deadline = time.monotonic() + START_SECONDS
            apps = applications()
            while len(apps) < len(EXPECTED) and time.monotonic() < deadline:
                time.sleep(0.5)
                apps = applications()
            faults = [f"{program} is not on the accessibility bus" for program in EXPECTED if program not in apps]
            for program, app in apps.items():
                faults += faults_of(program, app)
        finally:
            for process in reversed(processes):
                process.terminate()
            for process in reversed(processes):
                try:
                    process.wait(timeout=10)
                except subprocess.TimeoutExpired:
                    process.kill()
    for fault in faults:
        print(fault)
    if not faults:
        print("Every expected name is on the accessibility bus, and every focusable control has one.")
    return 1 if faults else 0


if __name__ == "__main__":
    sys.exit(main())
