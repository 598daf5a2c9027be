#!/usr/bin/env python3
"""Checks that every source includes only the folders its layer may use.

The allowed folder-to-folder table is the README's "Layout" list, so the
picture a reader sees and the rule the build keeps are one text:

    - `race/` → `state/`, `console/`, `catalogue/`: one race ...
    - `console/` → nothing: ...
    - `tests/` → every folder: ...

Every include is judged by the file it reaches, as the compiler finds it:
a quoted name beside the including file first, then (quoted or angled)
from the top of the tree, where the build's include path starts. So
"../journal/journal.h", <campaign/program_flow.h> and
"race/../campaign/program_flow.h" are all judged by the folder they land in.

Also checked: a header that leaves terminal/ never reaches curses, and one
that leaves window/ never reaches SDL or Xlib, directly or through the
folder's own headers.

Usage: check_layers.py ROOT        check the tree at ROOT (exit 1 on a fault)
       check_layers.py --self-test  plant faults in a scratch tree and make
                                    sure each one is caught
"""

import os
import re
import sys
import tempfile

SOURCE_SUFFIXES = (".h", ".hpp", ".cpp", ".cc")
LAYOUT_LINE = re.compile(r"^- `([a-z_]+)/` → ([^:]+):")
QUOTED_INCLUDE = re.compile(r'^\s*#\s*include\s+"([^"]+)"')
ANGLE_INCLUDE = re.compile(r"^\s*#\s*include\s+<([^>]+)>")
# What each front end keeps to itself.
PRIVATE_LIBRARIES = {
    "terminal": ("curses.h", "ncurses", "ncursesw/", "term.h"),
    "window": ("SDL", "X11/"),
}


def read_layout(readme_path):
    """The README's table: folder -> set of folders it may include, or None
    for "every folder"."""
    table = {}
    in_layout = False
    with open(readme_path, encoding="utf-8") as readme:
        for line in readme:
            if line.startswith("## "):
                in_layout = line.strip() == "## Layout"
                continue
            match = LAYOUT_LINE.match(line) if in_layout else None
            if not match:
                continue
            folder, arrows = match.group(1), match.group(2).strip()
            if arrows == "every folder":
                table[folder] = None
            elif arrows == "nothing":
                table[folder] = set()
            else:
                table[folder] = set(re.findall(r"`([a-z_]+)/`", arrows))
    return table


def sources(root):
    for folder in sorted(os.listdir(root)):
        path = os.path.join(root, folder)
        if folder.startswith(".") or folder.startswith("build") or not os.path.isdir(path):
            continue
        for directory, subfolders, files in os.walk(path):
            subfolders[:] = sorted(s for s in subfolders if not s.startswith("."))
            for name in sorted(files):
                if name.endswith(SOURCE_SUFFIXES):
                    yield folder, os.path.join(directory, name)
    for name in sorted(os.listdir(root)):
        if name.endswith(SOURCE_SUFFIXES):
            yield "", os.path.join(root, name)


def includes(path):
    with open(path, encoding="utf-8", errors="replace") as source:
        for number, line in enumerate(source, 1):
            quoted = QUOTED_INCLUDE.match(line)
            if quoted:
                yield number, "quoted", quoted.group(1)
            angle = ANGLE_INCLUDE.match(line)
            if angle:
                yield number, "angle", angle.group(1)


def resolve(root, path, kind, name):
    """The file an include reaches, relative to root, or None when it lies
    outside the tree (a system or library header)."""
    def inside(candidate):
        relative = os.path.relpath(os.path.normpath(candidate), root)
        return None if relative == ".." or relative.startswith(".." + os.sep) else relative.replace(os.sep, "/")

    if kind == "quoted":
        beside = os.path.join(os.path.dirname(path), name)
        if os.path.isfile(beside):
            return inside(beside)
    from_top = inside(os.path.join(root, name))
    if from_top is None:
        return None
    # An angled name is ours only when the tree holds it (<string> is not);
    # a quoted one that names a folder of ours is judged by that folder even
    # if the file is missing, since nothing else would be found first.
    if kind == "angle" and not os.path.isfile(os.path.join(root, name)):
        return None
    return from_top


def shown(kind, name):
    return f'"{name}"' if kind == "quoted" else f"<{name}>"


def check(root):
    """Returns the list of faults, one line each."""
    table = read_layout(os.path.join(root, "README.md"))
    if not table:
        return [f"{os.path.join(root, 'README.md')}: no Layout list to check against"]
    faults = []
    folders = set(table)
    # header (relative to root) -> list of (line, kind, name, resolved) for
    # the private check
    headers = {}
    included_from_outside = set()
    for folder, path in sources(root):
        relative = os.path.relpath(path, root).replace(os.sep, "/")
        if folder == "":
            faults.append(f"{relative}:1: a source at the top of the tree belongs to no layer")
            continue
        if folder not in table:
            faults.append(f"{relative}:1: the folder {folder}/ is not in the README's Layout list")
            continue
        allowed = table[folder]
        found = [(number, kind, name, resolve(root, path, kind, name)) for number, kind, name in includes(path)]
        if relative.endswith((".h", ".hpp")):
            headers[relative] = found
        for number, kind, name, reached in found:
            if reached is None or "/" not in reached:
                continue
            target = reached.split("/", 1)[0]
            if target not in folders:
                continue
            # The tests may look inside a front end; the program may not.
            if target != folder and allowed is not None:
                included_from_outside.add(reached)
            if target == folder or allowed is None or target in allowed:
                continue
            may = ", ".join(f"{f}/" for f in sorted(allowed)) or "nothing"
            landing = "" if reached == name else f" ({reached})"
            faults.append(f"{relative}:{number}: includes {shown(kind, name)}{landing}, "
                          f"but {folder}/ may include only {may}")

    for folder, libraries in PRIVATE_LIBRARIES.items():
        for header in sorted(h for h in included_from_outside if h.startswith(folder + "/")):
            seen = set()
            waiting = [header]
            while waiting:
                current = waiting.pop()
                if current in seen or current not in headers:
                    continue
                seen.add(current)
                for number, kind, name, reached in headers[current]:
                    if reached is None and name.startswith(libraries):
                        via = "" if current == header else f" (through {header})"
                        faults.append(f"{current}:{number}: includes {shown(kind, name)}, which must stay inside "
                                      f"{folder}/, yet this header is included outside it{via}")
                    elif reached is not None and reached.startswith(folder + "/"):
                        waiting.append(reached)
    return faults


def write(root, relative, text):
    path = os.path.join(root, relative)
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "w", encoding="utf-8") as out:
        out.write(text)


def self_test():
    readme = ("# Game\n\n## Layout\n\n"
              "- `console/` → nothing: the console.\n"
              "- `race/` → `console/`: one race.\n"
              "- `campaign/` → `race/`, `console/`: the campaign.\n"
              "- `journal/` → `console/`: the recordings.\n"
              "- `window/` → `console/`: a front end.\n"
              "- `program/` → `campaign/`, `journal/`, `window/`, `console/`: the wiring.\n"
              "- `tests/` → every folder: the tests.\n\n## Licence\n")
    clean = {
        "README.md": readme,
        "console/console.h": "#pragma once\n#include <string>\n",
        "race/race.h": '#pragma once\n#include "console/console.h"\n',
        # Beside the file, up and back, and angled: all land in allowed folders.
        "race/race.cpp": '#include "race.h"\n#include "../console/console.h"\n#include <console/console.h>\n',
        "campaign/flow.cpp": ('#include "race/race.h"\n#include "campaign/program_flow.h"\n'
                              '#include "../race/race.h"\n#include <race/race.h>\n#include "program_flow.h"\n'),
        "campaign/program_flow.h": "#pragma once\n",
        "journal/journal.h": '#pragma once\n#include "../console/console.h"\n',
        "window/window.h": '#pragma once\n#include "window/detail.h"\n',
        "window/detail.h": "#pragma once\n#include <vector>\n",
        "window/window.cpp": '#include <SDL.h>\n#include "window/window.h"\n',
        "program/main.cpp": '#include "window/window.h"\n#include "campaign/program_flow.h"\n',
        "tests/race_test.cpp": '#include "program/anything.h"\n',
        "tests/window_test.cpp": '#include "window/inside.h"\n',
        "window/inside.h": "#pragma once\n#include <SDL.h>\n",
    }
    # Each planted fault, and the words its report must hold.
    planted = [
        ("a back arrow", {"race/race.cpp": '#include <map>\n\n#include "campaign/program_flow.h"\n'},
         'race/race.cpp:3: includes "campaign/program_flow.h", but race/ may include only console/'),
        ("a back arrow in angle brackets", {"race/race.cpp": "#include <campaign/program_flow.h>\n"},
         "race/race.cpp:1: includes <campaign/program_flow.h>, but race/ may include only console/"),
        ("a back arrow up and over", {"race/race.cpp": '#include <map>\n#include "../journal/journal.h"\n'},
         'race/race.cpp:2: includes "../journal/journal.h" (journal/journal.h), but race/ may include only console/'),
        ("a back arrow through its own folder", {"race/race.cpp": '#include "race/../campaign/program_flow.h"\n'},
         'race/race.cpp:1: includes "race/../campaign/program_flow.h" (campaign/program_flow.h), '
         "but race/ may include only console/"),
        ("the base reaching up", {"console/console.cpp": '#include "race/race.h"\n'},
         'console/console.cpp:1: includes "race/race.h", but console/ may include only nothing'),
        ("the base reaching up from beside", {"console/console.cpp": '#include "../race/race.h"\n'},
         'console/console.cpp:1: includes "../race/race.h" (race/race.h), but console/ may include only nothing'),
        ("SDL in a header used outside", {"window/detail.h": "#pragma once\n#include <SDL.h>\n"},
         "window/detail.h:2: includes <SDL.h>, which must stay inside window/"),
        ("SDL in a header reached by a relative path",
         {"window/detail.h": "#pragma once\n#include <SDL.h>\n", "program/main.cpp": '#include "../window/window.h"\n',
          "window/window.h": '#pragma once\n#include "detail.h"\n'},
         "window/detail.h:2: includes <SDL.h>, which must stay inside window/"),
        ("a folder the list lacks", {"web/page.cpp": "int x;\n"}, "web/page.cpp:1: the folder web/"),
        ("a loose source", {"main.cpp": "int main() {}\n"}, "main.cpp:1: a source at the top"),
    ]
    failures = 0
    with tempfile.TemporaryDirectory() as scratch:
        clean_root = os.path.join(scratch, "clean")
        for relative, text in clean.items():
            write(clean_root, relative, text)
        faults = check(clean_root)
        if faults:
            print("self-test: the clean tree was faulted:", *faults, sep="\n  ")
            failures += 1
        for number, (what, files, expected) in enumerate(planted):
            root = os.path.join(scratch, f"planted{number}")
            for relative, text in {**clean, **files}.items():
                write(root, relative, text)
            faults = check(root)
            if not any(expected in fault for fault in faults):
                print(f"self-test: {what} was not reported as expected ({expected!r}); got:", *faults, sep="\n  ")
                failures += 1
    if failures == 0:
        print(f"self-test: the clean tree passes and all {len(planted)} planted faults are caught")
    return 1 if failures else 0


def main(argv):
    if len(argv) == 2 and argv[1] == "--self-test":
        return self_test()
    if len(argv) != 2:
        print(__doc__, file=sys.stderr)
        return 2
    faults = check(argv[1])
    for fault in faults:
        print(fault)
    if not faults:
        print("every include keeps to its layer")
    return 1 if faults else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
