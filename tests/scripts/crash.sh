#!/usr/bin/env bash
# SIGKILL at random moments of play, at start and right at save points: every file still
# parses, nothing is set aside as damaged, the next start works and resumes a board the
# player had. HEXMIRE_CRASH_ROUNDS sets the number of kills (make soak runs 1,000).
set -u
bin="$1"
python3 "$(dirname "$0")/crash.py" "$bin" "${HEXMIRE_CRASH_ROUNDS:-100}" 2
