#!/usr/bin/env bash
# Shows that no test reaches the user's files: every test of the build is started through
# tests/support/own_home.sh, which gives each run empty folders of its own for HOME and
# the XDG folders, and a test program run through it leaves a user's home untouched.
#   tests/support/home_isolation_test.sh CTEST BUILD_DIR TEST_PROGRAM [ARGUMENT...]
set -uo pipefail

ctest=$1
build=$2
shift 2
launcher=$(realpath "$(dirname "$0")/own_home.sh")
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0
fail() {
    echo "FAILED: $*"
    failures=$((failures + 1))
}
folders=(HOME XDG_CONFIG_HOME XDG_DATA_HOME XDG_CACHE_HOME XDG_STATE_HOME XDG_RUNTIME_DIR)

# 1. CTest starts every test of this build through the launcher. CTest lists them from a
#    copy of the build's test files, since even a listing writes into the folder's Testing/,
#    where the CTest that runs this test keeps its log.
tree=$work/tests-of-the-build
mkdir "$tree"
(cd "$build" && find . -name CTestTestfile.cmake -exec cp --parents {} "$tree" \;)
unlaunched=$("$ctest" --test-dir "$tree" --show-only=json-v1 | /usr/bin/python3 -c '
import json, sys
launcher = sys.argv[1]
tests = json.load(sys.stdin)["tests"]
unlaunched = [t["name"] for t in tests if (t.get("command") or [""])[0] != launcher]
print("\n".join(unlaunched[:20] + ([f"and {len(unlaunched) - 20} more"] if len(unlaunched) > 20 else [])))
print(f"{len(tests)} tests", file=sys.stderr)
' "$launcher")
[[ -z $unlaunched ]] || fail "tests not started through $launcher:"$'\n'"$unlaunched"

# A home of a user, with a file in it, and a listing of everything in it.
user=$work/user
mkdir -p "$user/.config" "$user/.local/share" "$user/.local/state" "$user/.cache" "$user/runtime"
echo "the user's own" >"$user/.config/settings.conf"
as_user() {
    HOME=$user XDG_CONFIG_HOME=$user/.config XDG_DATA_HOME=$user/.local/share \
        XDG_CACHE_HOME=$user/.cache XDG_STATE_HOME=$user/.local/state \
        XDG_RUNTIME_DIR=$user/runtime "$@"
}
listing() { (cd "$user" && find . -printf '%p %s %T@\n' | sort); }
before=$(listing)

# 2. Each run gets its own folders, empty, apart from the user's and from each other's,
#    and they are gone once the run has ended.
describe='for name in '"${folders[*]}"'; do
    printf "%s %s %s\n" "$name" "${!name}" "$(find "${!name}" -mindepth 1 | wc -l)"
done
stat -c "runtime mode %a" "$XDG_RUNTIME_DIR"'
first=$(as_user "$launcher" bash -c "$describe") || fail "the launcher did not run a program"
second=$(as_user "$launcher" bash -c "$describe")
echo "$first"
[[ $(grep -c " 0$" <<<"$first") -eq ${#folders[@]} ]] || fail "folders that are not empty"
grep -qx "runtime mode 700" <<<"$first" || fail "XDG_RUNTIME_DIR is not private"
paths=$(grep -v "^runtime" <<<"$first"$'\n'"$second" | awk '{print $2}')
[[ $(sort -u <<<"$paths" | wc -l) -eq $((2 * ${#folders[@]})) ]] ||
    fail "two folders of the runs are the same"
grep -q "^$user" <<<"$paths" && fail "a folder of the user's home is handed to a test"
sleep 1
while read -r path; do
    [[ ! -e $path ]] || fail "$path is left after its run"
done <<<"$paths"

# 3. What a program writes into its home and XDG folders stays out of the user's: a
#    program that writes into each of them, run as a test, and a test program (the
#    platform tests remember the file dialogs' folders in QtProject.conf).
write_each='for name in '"${folders[*]}"'; do echo written >"${!name}/written-by-a-test"; done'
as_user "$launcher" bash -c "$write_each" || fail "the writing program failed"
as_user "$launcher" "$@" >"$work/test-program.log" 2>&1 ||
    { cat "$work/test-program.log"; fail "the test program failed: $*"; }
after=$(listing)
[[ $after == "$before" ]] || fail "the user's home changed:"$'\n'"$(diff <(echo "$before") <(echo "$after"))"

# The same writes without the launcher do reach the user's home: the listing notices them.
as_user bash -c "$write_each"
[[ $(listing) != "$before" ]] || fail "writes into the user's home went unnoticed"

if ((failures > 0)); then
    echo "$failures failed"
    exit 1
fi
echo "ok"
