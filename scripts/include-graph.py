#!/usr/bin/env python3
# Lists which source folder includes headers of which other folder, and says
# whether any include runs up the layers (the order below, bottom first) or
# makes a circle. With -v, every include between folders. Run from the top
# of the tree; exit status 1 when an include runs up.
import collections
import os
import re
import sys

LAYERS = ['base', 'protocol', 'plot', 'records', 'settings', 'page', 'capture', 'analysis', 'app']

verbose = '-v' in sys.argv[1:]
home = {}
for folder in LAYERS:
    for name in os.listdir(folder):
        if name.endswith(('.h', '.cpp')):
            home[name] = folder
        elif name.endswith('.ui'):
            home['ui_' + name[:-3] + '.h'] = folder

edges = collections.defaultdict(set)
include = re.compile(r'\s*#\s*include\s+"([^"]+)"')
for folder in LAYERS:
    for name in sorted(os.listdir(folder)):
        if not name.endswith(('.h', '.cpp')):
            continue
        with open(os.path.join(folder, name), errors='replace') as source:
            for line in source:
                match = include.match(line)
                if not match:
                    continue
                target = home.get(os.path.basename(match.group(1)))
                if target and target != folder:
                    edges[(folder, target)].add(f'{name} -> {os.path.basename(match.group(1))}')

up = 0
for (a, b), includes in sorted(edges.items(), key=lambda e: (LAYERS.index(e[0][0]), LAYERS.index(e[0][1]))):
    wrong = LAYERS.index(b) > LAYERS.index(a)
    up += wrong
    print(f'{a:>9} -> {b:<9} {len(includes):3} include(s){"   UP" if wrong else ""}')
    if verbose or wrong:
        for line in sorted(includes):
            print(f'              {line}')
print('no include runs up the layers' if up == 0 else f'{up} folder pair(s) include upwards')
sys.exit(1 if up else 0)
