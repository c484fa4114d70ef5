#!/usr/bin/env bash
# The bash completion of zarventa-cli: commands, each command's options, and files of
# the right kinds, for words typed as a user types them; and every option that
# zarventa-cli --help names is offered.
#   tests/packaging/bash_completion_test.sh packaging/zarventa-cli.bash-completion build/cli/zarventa-cli
set -uo pipefail

completion=$1
cli=$(realpath "$2")
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0

# shellcheck source=../../packaging/zarventa-cli.bash-completion
source "$completion"
[[ $(complete -p zarventa-cli) == "complete -F _zarventa_cli zarventa-cli" ]] ||
    { echo "FAILED: zarventa-cli has no completion"; exit 1; }

cd "$work" || exit 1
mkdir folder
touch a.bmp B.PNG c.jpg d.jpeg e.pbm f.pgm g.ppm notes.txt notes.txt1 other.dat key \
    'with space.bmp'

# complete EXPECTED WORD...: completes the last WORD after the ones before it, as bash
# splits the line (a "=" is a word of its own), and compares the sorted answers.
complete_words() {
    local expected=$1
    shift
    COMP_WORDS=(zarventa-cli "$@")
    COMP_CWORD=$((${#COMP_WORDS[@]} - 1))
    COMPREPLY=()
    _zarventa_cli
    local got
    got=$(printf '%s\n' "${COMPREPLY[@]}" | LC_ALL=C sort | paste -sd'|')
    if [[ "$got" != "$expected" ]]; then
        echo "FAILED: zarventa-cli $*<TAB>: expected '$expected', got '$got'"
        failures=$((failures + 1))
    fi
}

all_pictures='B.PNG|a.bmp|c.jpg|d.jpeg|e.pbm|f.pgm|folder|g.ppm|with space.bmp'
complete_words 'capacity|decode|encode|search' ''
complete_words 'encode' en
complete_words '--help|--version' -
complete_words '--format|--help|--key|--key-file|--message|--message-file|--protect' encode -
complete_words '--help|--json|--key|--key-file|--output' decode --
complete_words '--message|--message-file' encode --key k --mes
complete_words '--help|--json|--output' capacity --key-file key -
complete_words '--help|--output' decode --json --key-file key -
complete_words '--format|--help|--key|--key-file|--protect' encode --message hi --message-file notes.txt -
complete_words '--format|--help|--key|--key-file|--message|--message-file' encode --protect -
complete_words "$all_pictures" encode ''
complete_words 'B.PNG|a.bmp|folder|with space.bmp' encode c.jpg ''
complete_words '' encode c.jpg out.bmp ''
complete_words "$all_pictures" decode ''
complete_words "$all_pictures" capacity --key secret ''
complete_words "$all_pictures" capacity --key = secret ''
complete_words "$all_pictures" decode a.bmp ''  # several INPUTs
complete_words "$all_pictures" capacity --json a.bmp c.jpg ''
complete_words 'with space.bmp' decode w
# search takes any number of pictures.
complete_words '--all|--help|--json' search -
complete_words "$all_pictures" search a.bmp c.jpg ''
complete_words '--all|--help' search --json a.bmp --
# After "--" a word that starts with "-" is a file's name.
complete_words '' decode -- -
complete_words "$all_pictures" decode -- ''
# Option values: nothing for free text, any file for the keyword, text files for the message.
complete_words '' encode --key ''
complete_words '' encode --message ''
complete_words 'B.PNG|a.bmp|c.jpg|d.jpeg|e.pbm|f.pgm|folder|g.ppm|key|notes.txt|notes.txt1|other.dat|with space.bmp' \
    decode --key-file ''
complete_words 'folder|notes.txt|notes.txt1' encode --message-file ''
complete_words 'notes.txt|notes.txt1' encode --message-file = no
complete_words 'bmp|png' encode --format ''
complete_words 'png' encode --format = p
complete_words 'notes.txt|notes.txt1' decode --output no
complete_words 'folder|notes.txt|notes.txt1' encode --message-file =

# Every option of the help, offered where it belongs.
help_options=" --help --version --key --key-file --message --message-file --json --all --output --format --protect "
help=$("$cli" --help) || { echo "FAILED: $cli --help"; exit 1; }
for option in $(grep -oE -- '--[a-z][a-z-]*' <<<"$help" | sort -u); do
    if [[ $help_options != *" $option "* ]]; then
        echo "FAILED: zarventa-cli --help names $option, which the completion never offers"
        failures=$((failures + 1))
    fi
done

if ((failures > 0)); then
    echo "$failures failed"
    exit 1
fi
echo "ok"
