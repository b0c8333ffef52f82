#!/usr/bin/env python3
"""Writes cmake/startupLayout.ld, the linker script that places start-up's code first.

Starting a game runs several hundred functions spread over the whole executable: each one alone on
its page costs that page's first touch and a cold fetch. The executable's link puts the functions
the given game folders run first in its code, in the order they first run, so start-up runs
through a few neighbouring pages instead.

usage: tools/link-order.py EXECUTABLE GAME-FOLDER...

EXECUTABLE is a Release build of orbrix; each game folder is run once under valgrind's lackey
(valgrind and binutils' nm are needed). Run it again after changes that move start-up work: a name
the build no longer has is simply not placed, so a stale script costs speed, never a build.
"""
import bisect
import os
import re
import subprocess
import sys
import tempfile

Script = os.path.join(os.path.dirname(os.path.abspath(__file__)), '..', 'cmake', 'startupLayout.ld')


def functions(executable):
    """The executable's functions: a sorted list of (offset, size, name)."""
    listing = subprocess.run(['nm', '--defined-only', '-S', executable], capture_output=True, text=True,
                             check=True).stdout
    code = []
    for line in listing.splitlines():
        fields = line.split()
        if len(fields) != 4 or '@' in fields[3]:
            continue
        if fields[2] in 'tTwW':
            code.append((int(fields[0], 16), int(fields[1], 16), fields[3]))
    return sorted(code)


def position_independent(executable):
    """Whether the executable is linked to run at any address (its ELF type is DYN, not EXEC)."""
    with open(executable, 'rb') as elf:
        header = elf.read(18)
    return int.from_bytes(header[16:18], 'little') == 3


def load_base(log, executable):
    """Where valgrind mapped the executable, from its debug log of the address space: zero for an
    executable linked at a fixed address, whose symbols already hold their run-time addresses."""
    if not position_independent(executable):
        return 0
    path = os.path.realpath(executable)
    slot = None
    for line in log.splitlines():
        named = re.search(r'aspacem \((\d+),\d+,\d+\) (\S+)$', line)
        if named and named.group(2) == path:
            slot = named.group(1)
        mapped = re.search(r'aspacem +\d+: file ([0-9a-f]+)-[0-9a-f]+ .* o=0 +\((\d+),', line)
        if mapped and mapped.group(2) == slot:
            return int(mapped.group(1), 16)
    sys.exit(f'{sys.argv[0]}: valgrind did not say where it mapped {executable}')


def trace(executable, game):
    """Offsets of the instructions run, in order, by one run of a game."""
    with tempfile.TemporaryDirectory() as scratch:
        instructions = os.path.join(scratch, 'instructions')
        valgrind = subprocess.run(['valgrind', '-d', '--tool=lackey', '--trace-mem=yes',
                                   f'--log-file={instructions}', executable, '-project', game],
                                  capture_output=True, text=True)
        base = load_base(valgrind.stderr, executable)
        with open(instructions) as lines:
            for line in lines:
                if line.startswith('I '):
                    yield int(line[3:].split(',')[0], 16) - base


def first_touched(table, offsets):
    """The names of the symbols in a sorted table that hold the offsets, each once, in order."""
    starts = [entry[0] for entry in table]
    names = {}
    for offset in offsets:
        i = bisect.bisect_right(starts, offset) - 1
        if i >= 0 and offset < table[i][0] + max(table[i][1], 1):
            names.setdefault(table[i][2], None)
    return list(names)


def input_sections(name):
    """The sections a function's code may sit in: g++ puts code it expects to run once (static
    constructors, main) in .text.startup.NAME, and code it expects never to run (a whole function,
    or the cold part NAME.cold of a split one) in .text.unlikely.NAME."""
    if name.endswith('.cold'):
        name = name[:-len('.cold')]
    return f'*(.text.{name} .text.startup.{name} .text.unlikely.{name})'


def main():
    if len(sys.argv) < 3:
        sys.exit(f'usage: {sys.argv[0]} EXECUTABLE GAME-FOLDER...')
    executable = sys.argv[1]
    executed = [offset for game in sys.argv[2:] for offset in trace(executable, game)]
    placed = first_touched(functions(executable), executed)
    with open(Script, 'w') as script:
        script.write('/* Written by tools/link-order.py: the functions start-up runs, placed first. */\n')
        script.write('SECTIONS\n{\n  .text.startup_first :\n  {\n')
        script.writelines(f'    {line}\n' for line in dict.fromkeys(input_sections(name) for name in placed))
        script.write('  }\n}\nINSERT BEFORE .text;\n')
    print(f'{len(placed)} functions placed first')


main()
