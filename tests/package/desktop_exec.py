#!/usr/bin/env python3
"""Prints the command line of a desktop entry's Exec key as NUL-separated arguments, unquoted
the way a desktop environment does it (field codes dropped, as Lumora is started without files).

usage: desktop_exec.py FILE.desktop
"""
import sys

STRING_ESCAPES = {"s": " ", "n": "\n", "t": "\t", "r": "\r", "\\": "\\"}


def exec_value(path):
    group = None
    with open(path, encoding="utf-8") as entry:
        for line in entry:
            line = line.rstrip("\n")
            if line.startswith("["):
                group = line
            elif group == "[Desktop Entry]" and line.startswith("Exec="):
                return line[len("Exec="):]
    sys.exit(f"{path}: no Exec key in [Desktop Entry]")


def unescape_string(value):
    out, i = [], 0
    while i < len(value):
        if value[i] == "\\" and i + 1 < len(value) and value[i + 1] in STRING_ESCAPES:
            out.append(STRING_ESCAPES[value[i + 1]])
            i += 2
        else:
            out.append(value[i])
            i += 1
    return "".join(out)


def split_exec(command):
    args, current, quoted, started, i = [], [], False, False, 0
    while i < len(command):
        c = command[i]
        if quoted:
            if c == "\\" and i + 1 < len(command) and command[i + 1] in '"`$\\':
                current.append(command[i + 1])
                i += 1
            elif c == '"':
                quoted = False
            else:
                current.append(c)
        elif c == '"':
            quoted, started = True, True
        elif c == " ":
            if started or current:
                args.append("".join(current))
            current, started = [], False
        else:
            current.append(c)
        i += 1
    if quoted:
        sys.exit("Exec: unterminated quote")
    if started or current:
        args.append("".join(current))
    result = []
    for arg in args:
        if len(arg) == 2 and arg[0] == "%" and arg[1] in "fFuUdDnNickvm":
            continue
        result.append(arg.replace("%%", "%"))
    return result


if __name__ == "__main__":
    argv = split_exec(unescape_string(exec_value(sys.argv[1])))
    if not argv:
        sys.exit("Exec is empty")
    sys.stdout.write("".join(arg + "\0" for arg in argv))
