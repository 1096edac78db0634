#!/usr/bin/env bash
# A data folder whose name is not UTF-8 (a path is bytes): the game plays, shares and saves in
# it, and every report that names it (`state`, the log, an error line) is UTF-8 with the odd
# bytes shown as \xNN; a UTF-8 name is reported as it is.
set -u
bin="$1"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
PYTHONPATH="$(dirname "$0")" python3 - "$bin" "$work" <<'PY'
import json, os, subprocess, sys
from flowlib import check
bin, work = sys.argv[1], os.fsencode(sys.argv[2])

for name in [b"h\xffxmire", b"latin-\xe9t\xe9", b"donn\xc3\xa9es"]:
    data = os.path.join(work, name)
    os.makedirs(data)
    with open(os.path.join(data, b"prefs.json"), "w") as f:
        json.dump({"tutorialProgress": 1, "Policy": 1}, f)
    shown = data.decode("utf-8", "backslashreplace")

    def play(script):
        run = subprocess.run([bin, "--headless", "--verbose", "--data-dir", data, "--seed", "2", "--script", "-"],
                             input=script, capture_output=True, timeout=300)
        try:
            return run.returncode, run.stdout.decode("utf-8"), run.stderr.decode("utf-8")
        except UnicodeDecodeError as e:
            check(False, f"{shown}: the output is not UTF-8: {e}")

    # A share, its state, and the end of the script: it quits and saves.
    code, out, err = play(b"choose Square\nsettle\nshare\nstate\n")
    check(code == 0 and len(out.splitlines()) == 1, f"{shown}: exit {code}, state {out!r}: {err[-500:]}")
    state = json.loads(out)
    check(state["share"]["file"] == shown + "/Screenshot.png", f"{shown}: shared {state['share']}")
    check(os.path.isfile(os.path.join(data, b"Screenshot.png")), f"{shown}: the picture is not in the folder")
    check(os.path.isfile(os.path.join(data, b"jsonData.txt")), f"{shown}: the game was not saved")
    check("Progress saved to " + shown + "/jsonData.txt" in err, f"{shown}: the save line: {err[-500:]}")

    # An error line names the path it was given (the screenshot command is the window build's).
    code, out, err = play(b"screenshot " + os.path.join(data, b"none", b"x.png") + b"\n")
    check(code == 2, f"{shown}: a screenshot into no folder exited {code}")
    if "unknown command 'screenshot'" not in err:
        check(any(l.startswith("error: line 1: screenshot") and shown + "/none" in l for l in err.splitlines()),
              f"{shown}: the screenshot's error does not name the path: {err[-500:]}")
print("ok")
PY
