"""Reference models of the leaf-word programs, for tests.

expected_result(data): what every build must answer, computed by brute force
over the set of stored labels (no arrays, no leaf flags):
  ("answer", word)       the largest leaf word, as bytes
  ("no label",)          the input has no label at all
  ("unlabelled", path)   a labelled node lies below an unlabelled one; path
                         names the first such unlabelled node in depth-first
                         order, left before right ("" for the root)
Paths deeper than 30 letters are not modelled.

heap_trace(data): the exact standard output of leaf_word_trace, following the
heap-indexed arrays, the leaf flags and the trace texts step by step.
"""

LEFT, RIGHT, NEWLINE, SPACE = ord("L"), ord("R"), ord("\n"), ord(" ")


def is_label(ch):
    return ord("a") <= ch <= ord("z")


def stored_labels(data):
    """Maps each labelled node's path (a str of L and R) to its label byte,
    or returns None when the input has no label."""
    labels = {}
    label, path = None, None
    for ch in data:
        if is_label(ch):
            label, path = ch, ""
        elif ch in (LEFT, RIGHT) and label is not None:
            path += chr(ch)
        elif ch == NEWLINE and label is not None:
            labels[path] = label
    if label is None:
        return None
    labels[path] = label
    return labels


def first_unlabelled(labels):
    """The first unlabelled node, in depth-first order, with a labelled node
    below it; None when there is none. 'L' < 'R' and a prefix sorts first,
    so string order is depth-first order."""
    missing = {p[:k] for p in labels for k in range(len(p)) if p[:k] not in labels}
    return min(missing) if missing else None


def expected_result(data):
    labels = stored_labels(data)
    if labels is None:
        return ("no label",)
    gap = first_unlabelled(labels)
    if gap is not None:
        return ("unlabelled", gap)
    best = None
    for path, label in labels.items():
        if any(len(q) > len(path) and q.startswith(path) for q in labels):
            continue  # a labelled node lies below: not a leaf
        word = bytes([label] + [labels[path[:k]] for k in range(len(path) - 1, -1, -1)])
        best = word if best is None or word > best else best
    return ("answer", best)


def error_line(program, result):
    if result[0] == "no label":
        return b"%s: no label in the input\n" % program.encode()
    if result[1] == "":
        return b"%s: the root has no label but a node below it has\n" % program.encode()
    return b"%s: node %s has no label but a node below it has\n" % (
        program.encode(), result[1].encode())


def heap_trace(data):
    out = bytearray(b"Start reading in elements:\n")
    st = {"depth": 3, "tree": [None] * 16, "leaf": [0] * 16}

    def check(p, pl):
        out.extend(b"current position = %d, path_len = %d\n" % (p, pl))
        if st["leaf"][p]:
            return 1
        out.extend(b"2*position = %d\n" % (2 * p))
        if pl == st["depth"] - 1:
            left, right = st["leaf"][2 * p], st["leaf"][2 * p + 1]
        else:
            left = check(2 * p, pl + 1)
            right = check(2 * p + 1, pl + 1)
        out.extend(b"Result of check: %d\n" % (left | right))
        return left | right

    def store(label, pos, pl, at_newline):
        if pos != 1:
            out.extend(b"\n")
        if at_newline:
            out.extend(b"Position: %d, path_len = %d\n" % (pos, pl))
        else:
            out.extend(b"Position: %d\n" % pos)
        if st["depth"] < pl:
            grown = 2 ** (pl + 1) - len(st["tree"])
            st["tree"] += [None] * grown
            st["leaf"] += [0] * grown
            st["depth"] = pl
        st["tree"][pos] = label
        out.extend(b"tree[%d] = %c\n" % (pos, label))
        if pl == st["depth"]:
            st["leaf"][pos] = 1
            flag_text = b"if_leaf[%d] = 1\n" % pos
        elif check(pos, pl) == 0:
            st["leaf"][pos] = 1
            flag_text = b"if_leaf[%d] = 1\n" % pos
        else:
            flag_text = b"if_leaf[%d] = 0\n" % pos
        if at_newline:
            out.extend(flag_text)
        up = pos // 2
        while up:
            st["leaf"][up] = 0
            up //= 2

    label = pos = pl = None
    for ch in data:
        if is_label(ch):
            label, pos, pl = ch, 1, 0
            out.extend(b"\nLabel: %c\n" % ch)
        elif ch in (LEFT, RIGHT):
            if label is None:
                continue
            pos, pl = 2 * pos + (ch == RIGHT), pl + 1
            out.append(ch)
        elif ch == NEWLINE:
            if label is not None:
                store(label, pos, pl, True)
        elif ch == SPACE:
            out.extend(b"Branches to reach position: ")
    if label is None:
        return bytes(out)
    store(label, pos, pl, False)
    if expected_result(data)[0] != "answer":
        return bytes(out)

    tree, leaf = st["tree"], st["leaf"]
    out.extend(b"Tree:\n")
    for i in range(1, len(tree)):
        out.extend(b"\n" if i >= 2 and i & (i - 1) == 0 else b" ")
        out.extend(b"[%d]" % leaf[i])
    out.extend(b"End of tree\n")
    best = b"a"
    for i in range(1, len(tree)):
        if leaf[i] != 1:
            continue
        out.extend(b"Start from tree[%d] = %c\n" % (i, tree[i]))
        word, up = bytearray(), i
        while up:
            word.append(tree[up])
            up //= 2
        if bytes(word) >= best:
            best = bytes(word)
            out.extend(b"New largest word found: " + best + b"\n")
    out.extend(best)
    return bytes(out)
