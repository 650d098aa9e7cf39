"""A library's include tree (BUILD/include/LIBRARY: real folders, a link a file into src/) laid anew
over a copy of the tree, so that the copy's files are read under the library's own wall: the same
files found, the same answers to __has_include. Shared by the window rule and the wall's tests."""

import os


def mirror(tree, new, copy_src):
    """The include tree TREE laid anew under NEW with its links into COPY_SRC (a copy's src/)."""
    configured_src = None
    for folder, dirs, files in os.walk(tree):
        for name in dirs + files:
            link = os.path.join(folder, name)
            if not os.path.islink(link):
                continue
            target = os.readlink(link)
            at = target.rfind("/src/")
            configured_src = configured_src or target[: at + 4]
            made = os.path.join(new, os.path.relpath(link, tree))
            os.makedirs(os.path.dirname(made), exist_ok=True)
            os.symlink(os.path.join(copy_src, target[at + 5 :]), made)
    # The tree links file by file and folder by folder, at any depth: what the copy adds to a
    # folder of the tree (a plant: a file, a new subfolder and all it holds) is linked too, as the
    # next configure would. A folder the configured tree left out (one the library does not reach,
    # model/dati in a window's tree) stays out.
    for folder, dirs, files in os.walk(new):
        rel = os.path.relpath(folder, new)
        source = os.path.join(copy_src, rel)
        if folder == new or not os.path.isdir(source):
            continue
        for name in sorted(os.listdir(source)):
            made = os.path.join(folder, name)
            if os.path.lexists(made):
                continue
            if os.path.isfile(os.path.join(source, name)):
                os.symlink(os.path.join(source, name), made)
            elif os.path.isdir(os.path.join(source, name)) and not (
                configured_src and os.path.isdir(os.path.join(configured_src, rel, name))
            ):
                os.makedirs(made)
                dirs.append(name)


def reached_folders(tree):
    """The real folders of src/ whose files the include tree TREE holds."""
    out = set()
    for folder, dirs, files in os.walk(tree):
        for name in files:
            out.add(os.path.dirname(os.path.realpath(os.path.join(folder, name))))
    return frozenset(out)
