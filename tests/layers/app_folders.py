#!/usr/bin/env python3
"""Fails when the folders of app/src include each other in a cycle, or a feature includes another.

The folders are layered (the loop at the top, the features under it, the shared pieces at the
bottom); one include that points up ties every folder on the way into one knot, which no
compiler error would show. A feature that includes another feature ties the two together even
without a cycle: what one feature needs of another is declared in the shared pieces and defined
by its owner. Prints each cycle's folders and the includes that close it, then every include of
one feature by another."""
import collections
import os
import re
import sys

# The folders that are no feature: the top, which puts the features together, and the shared
# pieces under every feature. Every other folder is a feature, which includes its own folder and
# the shared pieces only (one that includes the top closes a cycle, reported as one).
not_features = ['program', 'loop', 'editor', 'services', 'questions', 'config', 'clipboard', 'view', 'state',
                'keys', 'base']

root = sys.argv[1] if len(sys.argv) > 1 else '.'
src = os.path.join(root, 'app', 'src')
include = re.compile(r'^\s*#\s*include\s*"app/src/([a-z_0-9]+)/([^"]+)"')
edges = collections.defaultdict(lambda: collections.defaultdict(list))
for folder in sorted(os.listdir(src)):
    top = os.path.join(src, folder)
    if not os.path.isdir(top):
        continue
    for d, _, names in os.walk(top):
        for name in sorted(names):
            path = os.path.join(d, name)
            with open(path, encoding='utf-8', errors='replace') as f:
                for line in f:
                    m = include.match(line)
                    if m and m.group(1) != folder:
                        edges[folder][m.group(1)].append(f'{os.path.relpath(path, root)} -> {m.group(1)}/{m.group(2)}')

# Strongly connected components (Tarjan), iteratively.
index, low, on_stack, stack, components = {}, {}, set(), [], []
counter = 0
for start in sorted(edges):
    if start in index:
        continue
    work = [(start, iter(sorted(edges[start])))]
    index[start] = low[start] = counter; counter += 1
    stack.append(start); on_stack.add(start)
    while work:
        v, children = work[-1]
        for w in children:
            if w not in index:
                index[w] = low[w] = counter; counter += 1
                stack.append(w); on_stack.add(w)
                work.append((w, iter(sorted(edges.get(w, {})))))
                break
            if w in on_stack:
                low[v] = min(low[v], index[w])
        else:
            work.pop()
            if work:
                low[work[-1][0]] = min(low[work[-1][0]], low[v])
            if low[v] == index[v]:
                component = []
                while True:
                    w = stack.pop(); on_stack.discard(w); component.append(w)
                    if w == v:
                        break
                if len(component) > 1:
                    components.append(sorted(component))

for component in components:
    print('app/src folders that include each other in a cycle:', ', '.join(component))
    for a in component:
        for b in component:
            for why in edges[a].get(b, []):
                print('   ', why)
crossings = [why for a in sorted(edges) if a not in not_features
             for b in sorted(edges[a]) if b not in not_features for why in edges[a][b]]
if crossings:
    print('app/src features that include another feature:')
    for why in crossings:
        print('   ', why)
sys.exit(1 if components or crossings else 0)
