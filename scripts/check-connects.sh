#!/usr/bin/env bash
# Fails on a connect() to a functor without a context object: the three-argument
# form connect(sender, &Sender::signal, lambda). Such a lambda outlives what it
# captures when the sender does; with a context object Qt drops the connection
# when that object goes. Qt 6.7 and later refuse the form under
# QT_NO_CONTEXTLESS_CONNECT; this check does the same for older Qt.
#
#   bash scripts/check-connects.sh [folder or file ...]    (default: src tests bench tools)
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
cd "$root"
if [ $# -eq 0 ]; then
  set -- src tests bench tools
fi
exec python3 - "$@" <<'PY'
import os
import re
import sys

def blank(match):
    # Keeps line breaks so line numbers still point at the source.
    return re.sub(r"[^\n]", " ", match.group(0))

# Comments, raw strings, strings and character literals; none of them holds code.
LITERALS = re.compile(r'//[^\n]*|/\*.*?\*/|R"([^(\s]*)\(.*?\)\1"|"(?:\\.|[^"\\\n])*"|\'(?:\\.|[^\'\\\n])*\'',
                      re.S)
# The socket call ::connect(fd, ...) is not Qt's.
CONNECT = re.compile(r"(?<![^\w>]::)\bconnect\s*\(")
OPENING = {"(": ")", "[": "]", "{": "}"}

def arguments(code, start):
    """The top-level arguments of the call whose '(' is at start."""
    args, depth, angles, begin = [], [], 0, start + 1
    i = start + 1
    while i < len(code):
        c = code[i]
        if c in OPENING:
            depth.append(OPENING[c])
        elif depth and c == depth[-1]:
            depth.pop()
        elif not depth and c == ")":
            args.append(code[begin:i])
            return args
        elif not depth and c == "<" and i > 0 and (code[i - 1].isalnum() or code[i - 1] == "_") \
                and code[i + 1] != "<":
            angles += 1   # a template's arguments, as in qOverload<int, bool>(...)
        elif not depth and c == ">" and angles and code[i - 1] != "-":
            angles -= 1
        elif not depth and not angles and c == ",":
            args.append(code[begin:i])
            begin = i + 1
        elif not depth and c == ";":
            return None   # not a call after all
        i += 1
    return None

def sources(paths):
    for path in paths:
        if os.path.isfile(path):
            yield path
            continue
        for folder, _, names in os.walk(path):
            for name in sorted(names):
                if name.endswith((".cpp", ".h", ".hpp", ".cc")):
                    yield os.path.join(folder, name)

found = 0
for path in sources(sys.argv[1:]):
    with open(path, encoding="utf-8", errors="replace") as f:
        code = LITERALS.sub(blank, f.read())
    for call in CONNECT.finditer(code):
        args = arguments(code, call.end() - 1)
        if args is None or len(args) != 3 or "SIGNAL" in args[1]:
            continue
        line = code.count("\n", 0, call.start()) + 1
        print(f"{path}:{line}: connect() to a functor without a context object; "
              f"pass the object the functor depends on as the third argument")
        found += 1

if found:
    print(f"{found} connect() call(s) without a context object", file=sys.stderr)
    sys.exit(1)
print("Every connect() to a functor names a context object.")
PY
