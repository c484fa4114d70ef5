# Sourced by the tests that start the real program beside a display server of their own:
# a scratch folder, the program and the server ended and the folder removed however the
# test ends (set program_pid and server_pid once they run), and the test's verdicts.

work=$(mktemp -d)
server_pid=""
program_pid=""
cleanup() {
    [[ -n "$program_pid" ]] && kill "$program_pid" 2>/dev/null || true
    [[ -n "$server_pid" ]] && kill "$server_pid" 2>/dev/null || true
    wait 2>/dev/null || true
    rm -rf "$work"
}
trap cleanup EXIT

fail() {
    echo "FAILED: $*" >&2
    exit 1
}

# CTest counts exit status 77 as skipped.
skip() {
    echo "SKIPPED: $*"
    exit 77
}
