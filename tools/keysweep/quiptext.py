"""The keys of a script's text: every "key: value" written inside a
dictionary, with where its value is written, what shape of value it is and
where in the file it sits.

The language builds dictionaries and arrays at run time from marks, so the
text is read as the interpreter would read it, one stack of values, with
one guess: a name run as a word takes the value below it and leaves one
value (the widget builders, "page", "box"), except the few words of known
effect below, and a word right after a name (a key) stands for a value
itself. A dictionary whose contents do not pair up as keys and values
under that guess is skipped, and said in the file's notes.
"""

SYMBOL_PUNCTUATION = set("`~!@#$^&*-_=+\\|,<.>/?;")
BLANKS = set(" \t\r\n")
# Words whose effect on the stack is known: (values taken, values left).
WORDS = {
    "def": (2, 0),
    "pop": (1, 0),
    "println": (1, 0),
    "print": (1, 0),
    "defineShape": (1, 0),
    "dup": (1, 2),
    "exch": (2, 2),
    "insert": (3, 1),
}


class ParseError(Exception):
    pass


def is_symbol_character(c):
    return c.isascii() and (c.isalnum() or c in SYMBOL_PUNCTUATION)


class Token:
    """One token: its kind ("[", "]", "(", ")", "proc", "number", "string",
    "symbol" (literal), "word" (executable)), where it is written and, for
    a procedure, its tokens."""

    def __init__(self, kind, start, end, text, inner=None):
        self.kind = kind
        self.start = start
        self.end = end
        self.text = text
        self.inner = inner

    def __repr__(self):
        return "%s(%r)" % (self.kind, self.text)


def _skip(text, i):
    n = len(text)
    while i < n:
        if text[i] in BLANKS:
            i += 1
        elif text[i] == "%":
            while i < n and text[i] != "\n":
                i += 1
        else:
            break
    return i


def _quoted(text, i):
    """The index after a literal opened at i (its opening character taken
    whatever it is), and its text."""
    close = text[i]
    close = close if close in "\"'" else '"'
    i += 1
    out = []
    while True:
        if i >= len(text) or text[i] == "\n":
            raise ParseError("literal not closed on its line at %d" % i)
        c = text[i]
        if c == close:
            return i + 1, "".join(out)
        if c == "\\":
            if i + 1 >= len(text):
                raise ParseError("escape at the end")
            out.append({"n": "\n", "t": "\t"}.get(text[i + 1], text[i + 1]))
            i += 2
        else:
            out.append(c)
            i += 1


def tokens(text, i=0, in_procedure=False):
    """The tokens of the text from i; in a procedure, up to its closing
    brace (the index after it is returned too)."""
    found = []
    n = len(text)
    while True:
        i = _skip(text, i)
        if i >= n:
            if in_procedure:
                raise ParseError("procedure not closed")
            return found, i
        c = text[i]
        start = i
        if c in "[]()":
            found.append(Token(c, i, i + 1, c))
            i += 1
        elif c == "{":
            inner, i = tokens(text, i + 1, True)
            found.append(Token("proc", start, i, text[start:i], inner))
        elif c == "}":
            if not in_procedure:
                raise ParseError("'}' not opened at %d" % i)
            return found, i + 1
        elif c.isdigit() or c == "." or (c == "-" and i + 1 < n and
                                         (text[i + 1].isdigit() or text[i + 1] == ".")):
            i += 1
            while i < n and text[i] not in BLANKS and text[i] not in "{}[]()":
                i += 1
            found.append(Token("number", start, i, text[start:i]))
        elif c == '"':
            i, value = _quoted(text, i)
            found.append(Token("string", start, i, value))
        elif c == "~":
            i, value = _quoted(text, i + 1)
            if i < n and text[i] == "&":
                i, _ = _quoted(text, i + 1)
            found.append(Token("string", start, i, value))
        elif c == "'":
            i, value = _quoted(text, i)
            found.append(Token("symbol", start, i, value))
        elif is_symbol_character(c):
            while i < n and is_symbol_character(text[i]):
                i += 1
            name = text[start:i]
            if i < n and text[i] == ":":
                found.append(Token("symbol", start, i + 1, name))
                i += 1
            else:
                found.append(Token("word", start, i, name))
        else:
            raise ParseError("unexpected character %r at %d" % (c, i))


class Value:
    """A value as the stack holds it: its shape ("number", "string",
    "symbol", "vector" (an array of numbers only), "list" (another array),
    "dict", "proc" or "made" (left by a word)), where it is written, its
    contents and, for a value a word made, the word and what it took."""

    def __init__(self, shape, start, end, text=None, items=None, pairs=None, word=None):
        self.shape = shape
        self.start = start
        self.end = end
        self.text = text
        self.items = items or []
        self.pairs = pairs
        self.word = word

    def __repr__(self):
        return "Value(%s, %r)" % (self.shape, self.text)


class Key:
    """A key written in a dictionary: its path (readable, with each
    element's name or index), its pattern (the path with each element by
    its kind, the same for every object read by one reader), its name,
    where its value is written and that value, whether it sits in a script's
    code (read when the code runs) rather than in its data."""

    def __init__(self, path, pattern, name, value, in_code):
        self.path = path
        self.pattern = pattern
        self.name = name
        self.value = value
        self.in_code = in_code

    def __repr__(self):
        return "Key(%s)" % self.path


def _run(token_list, notes):
    """The values a run of tokens leaves, outermost first, then those a word
    took and left nothing for (a definition, a shape defined)."""
    stack = []
    dropped = []
    for token in token_list:
        kind = token.kind
        if kind in "[(":
            stack.append((token, ))
        elif kind in "])":
            items = []
            while stack and not isinstance(stack[-1], tuple):
                items.append(stack.pop())
            if not stack:
                notes.append("'%s' at %d closes nothing" % (kind, token.start))
                continue
            opener = stack.pop()[0]
            items.reverse()
            if kind == "]":
                shape = "vector" if items and all(v.shape == "number" for v in items) else "list"
                stack.append(Value(shape, opener.start, token.end, items=items))
            else:
                stack.append(_dictionary(opener.start, token.end, items, notes))
        elif kind == "proc":
            stack.append(Value("proc", token.start, token.end, items=_run(token.inner, notes)))
        elif kind == "word":
            taken, left = WORDS.get(token.text, (1, 1))
            if token.text not in WORDS and stack and not isinstance(stack[-1], tuple) \
                    and stack[-1].shape == "symbol":
                # Below it is a key: the word stands for a value itself.
                taken = 0
            took = []
            for _ in range(taken):
                if stack and not isinstance(stack[-1], tuple):
                    took.append(stack.pop())
            took.reverse()
            start = took[0].start if took else token.start
            if not left:
                dropped += took
            elif left == 2 and took:
                stack += [took[0], took[0]]
            elif left:
                stack.append(Value("made", start, token.end, items=took, word=token.text))
        else:
            stack.append(Value(kind, token.start, token.end, text=token.text))
    return [v for v in stack if not isinstance(v, tuple)] + dropped


def _dictionary(start, end, items, notes):
    if len(items) % 2 or any(k.shape != "symbol" for k in items[0::2]):
        notes.append("a dictionary at %d does not pair up as keys and values; its keys are "
                     "left out" % start)
        return Value("dict", start, end, items=items, pairs=None)
    return Value("dict", start, end, items=items, pairs=list(zip(items[0::2], items[1::2])))


def _kind_of(value):
    """What names the reader of an element: its "class" or "type", else
    the word that makes a value of it."""
    if value.shape == "made" and value.word:
        return value.word
    if value.shape == "dict" and value.pairs:
        for key, v in value.pairs:
            if key.text in ("class", "type") and v.shape == "symbol":
                return "%s=%s" % (key.text, v.text)
    return ""


def _label(value, index):
    """An element's name in a readable path: its "name", else its index."""
    inner = value.items[0] if value.shape == "made" and value.items else value
    if inner.shape == "dict" and inner.pairs:
        for key, v in inner.pairs:
            if key.text == "name" and v.shape == "symbol":
                return v.text
    return str(index)


def _walk(value, path, pattern, in_code, found):
    if value.shape == "dict":
        for key, v in value.pairs or []:
            key_path = "%s.%s" % (path, key.text) if path else key.text
            key_pattern = "%s.%s" % (pattern, key.text) if pattern else key.text
            found.append(Key(key_path, key_pattern, key.text, v, in_code))
            _walk(v, key_path, key_pattern, in_code, found)
        if value.pairs is None:
            for v in value.items:
                _walk(v, path, pattern, in_code, found)
    elif value.shape in ("list", "vector"):
        items = value.items
        # A list of names each followed by its definition.
        named = (len(items) % 2 == 0 and items and
                 all(k.shape == "symbol" for k in items[0::2]))
        for index, v in enumerate(items):
            if named and index % 2 == 0:
                continue
            label = items[index - 1].text if named else _label(v, index)
            _walk(v, "%s[%s]" % (path, label), "%s[%s]" % (pattern, _kind_of(v)), in_code, found)
    elif value.shape == "made":
        for v in value.items:
            _walk(v, path, pattern, in_code, found)
    elif value.shape == "proc":
        for v in value.items:
            _walk(v, path + "{}", pattern + "{}", True, found)


def keys(text):
    """Every key written in the text, in the order written, and notes on
    what could not be read."""
    notes = []
    top, _ = tokens(text)
    values = _run(top, notes)
    found = []
    for index, v in enumerate(values):
        if len(values) > 1:
            # Several values at the top: as the elements of a list.
            _walk(v, "[%s]" % _label(v, index), "[%s]" % _kind_of(v), False, found)
        else:
            _walk(v, "", "", False, found)
    return found, notes
