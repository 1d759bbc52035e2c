"""The wrong values a key is given, by the shape of the value it holds.

Every key takes a string, a dictionary, a short array, a huge, a negative,
a NaN and an infinite number and an unknown name. A key that holds a name
also takes a number where the name is expected, its own name written as a
string and a name of 10 MiB; a key that holds a fixed number of numbers
also takes 100,000 of them.

A truth value (the word true or false) is any value but the word false: a
number or a string given to it is read as true.

A huge or negative number given to a key that holds a number is a value of
its type, a short array given to code is code (a procedure is an array),
a list of another length given to a key of ANY_LENGTH is a list, and an
unknown or long name given to "name" is a new name: the reader may
take them, so a run that takes one without a word is counted apart
("taken") and fails nothing. Every other wrong value must be said in
the log.
"""

import damage

HUGE = "1" + "0" * 30
NEGATIVE = "-1000000"
NAME_BYTES = 10 << 20
MANY = 100000
# Keys whose numbers are a list of any length (a shape's corner indices), not
# a fixed shape: a shorter or longer list is one of their values.
ANY_LENGTH = frozenset(["corners"])


class Wrong:
    """A wrong value: its label, and whether a run may take it silently."""

    def __init__(self, label, may_take=False):
        self.label = label
        self.may_take = may_take


def is_truth(value):
    """Whether the value written is a truth word (true or false)."""
    return value.shape == "symbol" and value.text in ("true", "false")


def for_shape(shape, key="", truth=False):
    """The wrong values a key holding a value of this shape is given. A
    "name" key names what it defines: any name, a long one too, is its
    to take. A truth value (truth) is any value but the word false: every
    wrong value but a name, which is neither true nor false and said, is
    its to take."""
    found = []
    if shape != "string":
        found.append(Wrong("string"))
    if shape != "dict":
        found.append(Wrong("dictionary"))
    listed = shape == "vector" and key in ANY_LENGTH
    # Code is an array: one of a number is code that pushes the number.
    found.append(Wrong("short array", may_take=shape == "proc" or listed))
    found.append(Wrong("huge", may_take=shape == "number"))
    found.append(Wrong("negative", may_take=shape == "number"))
    found += [Wrong("NaN"), Wrong("infinite"), Wrong("unknown symbol", may_take=key == "name")]
    if shape == "symbol":
        found += [Wrong("number for a name"), Wrong("string for a symbol"),
                  Wrong("10 MiB name", may_take=key == "name")]
    if shape == "vector":
        found.append(Wrong("too many values", may_take=listed))
    if truth:
        for wrong in found:
            wrong.may_take = wrong.may_take or wrong.label not in ("unknown symbol", "10 MiB name")
    return found


def text(label, value, source):
    """The text written in place of the value (a quiptext.Value of the
    source text) for the wrong value of this label."""
    if label == "string":
        return '"hostile"'
    if label == "dictionary":
        return "(hostile: 1)"
    if label == "short array":
        if value.shape == "vector" and len(value.items) > 1:
            return "[%s]" % " ".join(source[v.start:v.end] for v in value.items[:-1])
        return "[]" if value.shape == "vector" else "[1]"
    if label == "huge":
        return HUGE
    if label == "negative":
        return NEGATIVE
    if label == "NaN":
        return damage.NUMBERS["nan"]
    if label == "infinite":
        return damage.NUMBERS["inf"]
    if label == "unknown symbol":
        return "hostileUnknown:"
    if label == "number for a name":
        return "5"
    if label == "string for a symbol":
        name = value.text if value.shape == "symbol" else "hostile"
        return '"%s"' % name.replace("\\", "\\\\").replace('"', '\\"')
    if label == "10 MiB name":
        return "n" * NAME_BYTES + ":"
    if label == "too many values":
        first = [source[v.start:v.end] for v in value.items] if value.shape == "vector" else []
        return "[%s]" % " ".join(first + ["0"] * (MANY - len(first)))
    raise ValueError(label)



def shown(label, written):
    """The wrong value as a failure line shows it: its label, and its text
    when that is short."""
    return label if len(written) > 40 else "%s %s" % (label, written)
