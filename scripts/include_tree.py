"""A library's include tree (BUILD/include/LIBRARY: real folders, a link a file into src/) laid anew
over a copy of the tree, so that the copy's files are read under the library's own wall: the same
files found, the same answers to __has_include. Shared by the window rule and the wall's tests."""

import os


def mirror(tree, new, copy_src):
    """The include tree TREE laid anew under NEW with its links into COPY_SRC (a copy's src/)."""
    for folder, dirs, files in os.walk(tree):
        for name in dirs + files:
            link = os.path.join(folder, name)
            if not os.path.islink(link):
                continue
            target = os.readlink(link)
            at = target.rfind("/src/")
            made = os.path.join(new, os.path.relpath(link, tree))
            os.makedirs(os.path.dirname(made), exist_ok=True)
            os.symlink(os.path.join(copy_src, target[at + 5 :]), made)
    # The tree links file by file: a file the copy adds to a folder of the tree (a plant) is
    # linked too, as the next configure would; a folder it adds is not (a folder the library does
    # not reach stays out).
    for folder, dirs, files in os.walk(new):
        source = os.path.join(copy_src, os.path.relpath(folder, new))
        if folder == new or not os.path.isdir(source):
            continue
        for name in os.listdir(source):
            made = os.path.join(folder, name)
            if os.path.isfile(os.path.join(source, name)) and not os.path.lexists(made):
                os.symlink(os.path.join(source, name), made)


def reached_folders(tree):
    """The real folders of src/ whose files the include tree TREE holds."""
    out = set()
    for folder, dirs, files in os.walk(tree):
        for name in files:
            out.add(os.path.dirname(os.path.realpath(os.path.join(folder, name))))
    return frozenset(out)
