#!/usr/bin/env python3
"""Checks the links of the README and of docs/: every link to a file of the repository names one that
exists, and every #anchor names a heading of its document (GitHub's heading ids). Addresses on the web
are not fetched. Prints each broken link and fails.
Usage: check_doc_links.py SOURCE_DIR"""
import os
import re
import sys

LINK = re.compile(r'!?\[[^\]]*\]\(([^)\s]+)\)')


def slug(heading):
    text = heading.strip().lower()
    text = re.sub(r'[^\w\- ]', '', text)
    return text.replace(' ', '-')


def anchors(path):
    ids, fence = set(), False
    with open(path, encoding='utf-8') as f:
        for line in f:
            if line.startswith('```'):
                fence = not fence
            elif not fence and re.match(r'#{1,6} ', line):
                ids.add(slug(line.lstrip('#')))
    return ids


def links(path):
    fence = False
    with open(path, encoding='utf-8') as f:
        for number, line in enumerate(f, 1):
            if line.startswith('```'):
                fence = not fence
            # Indented blocks are code too.
            if fence or line.startswith('    '):
                continue
            for target in LINK.findall(line):
                yield number, target


def main():
    root = sys.argv[1]
    documents = [os.path.join(root, 'README.md')]
    docs = os.path.join(root, 'docs')
    documents += sorted(os.path.join(docs, name) for name in os.listdir(docs) if name.endswith('.md'))
    broken = 0
    checked = 0
    for document in documents:
        for number, target in links(document):
            if re.match(r'[a-z]+:', target):
                continue
            checked += 1
            path, _, anchor = target.partition('#')
            where = os.path.normpath(os.path.join(os.path.dirname(document), path)) if path else document
            name = os.path.relpath(document, root)
            if not os.path.exists(where):
                print('%s:%d: %s: no such file' % (name, number, target))
                broken += 1
            elif anchor and where.endswith('.md') and anchor not in anchors(where):
                print('%s:%d: %s: no heading with this id' % (name, number, target))
                broken += 1
    if broken:
        return 1
    print('%d links of %d documents are valid' % (checked, len(documents)))
    return 0


if __name__ == '__main__':
    sys.exit(main())
