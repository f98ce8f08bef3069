#!/usr/bin/env python3
"""Writes a copy of a C++ source whose string literals hold code page 949
bytes: every literal that is not plain ASCII is re-encoded from UTF-8 to
code page 949 and written with octal escapes. Fails, naming the text, when a
character has no code page 949 form.

usage: cp949_texts.py INPUT OUTPUT
"""
import re
import sys

LITERAL = re.compile(r'"((?:[^"\\\n]|\\.)*)"')


def encode(match, where):
    text = match.group(1)
    if text.isascii():
        return match.group(0)
    if "\\" in text:
        sys.exit(f"{where}: escapes in a non-ASCII text are not supported: {text!r}")
    try:
        data = text.encode("cp949")
    except UnicodeEncodeError as error:
        sys.exit(f"{where}: {text!r} has no code page 949 form ({error.reason} at {error.start})")
    return '"' + "".join(chr(b) if 0x20 <= b < 0x7F and chr(b) not in '"\\?' else f"\\{b:03o}"
                         for b in data) + '"'


def main():
    if len(sys.argv) != 3:
        sys.exit(__doc__)
    source, target = sys.argv[1], sys.argv[2]
    with open(source, encoding="utf-8") as f:
        lines = f.read().split("\n")
    out = []
    for number, line in enumerate(lines, 1):
        if line.lstrip().startswith("//"):
            out.append(line)
            continue
        out.append(LITERAL.sub(lambda m: encode(m, f"{source}:{number}"), line))
    with open(target, "w", encoding="ascii", newline="\n") as f:
        f.write(f"// Generated from {source.rsplit('/', 1)[-1]} by cp949_texts.py: code page 949 bytes.\n")
        f.write("\n".join(out))


if __name__ == "__main__":
    main()
