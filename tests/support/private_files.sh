# Sourced by the scenario scripts: checks that the files and folders a program made are
# readable by their owner only, and that the named ones are among them.
#
#   private_files FOLDER... [-- NAME...] [--scenario NAME...]
#
# Fails (exit 1, naming them) when any file or folder under the folders grants its group or
# others anything, or when a NAME (a path under the first folder) is missing. The files after
# --scenario were written by the scenario before the program started, and are not looked at.
private_files() {
    local folders=() names=() written=()
    while [ $# -gt 0 ] && [ "$1" != -- ] && [ "$1" != --scenario ]; do folders+=("$1"); shift; done
    if [ "${1:-}" = -- ]; then
        shift
        while [ $# -gt 0 ] && [ "$1" != --scenario ]; do names+=("$1"); shift; done
    fi
    [ "${1:-}" = --scenario ] && shift
    written=("$@")
    local name
    for name in "${names[@]}"; do
        [ -e "${folders[0]}/$name" ] || { echo "FAILED: no $name in ${folders[0]}"; exit 1; }
    done
    local skip=()
    for name in "${written[@]}"; do skip+=(! -path "${folders[0]}/$name"); done
    local open
    open=$(find "${folders[@]}" -perm /077 "${skip[@]}" -printf '%m %p\n')
    if [ -n "$open" ]; then
        echo "FAILED: open to others:"
        echo "$open"
        exit 1
    fi
    echo "private files ok: $(find "${folders[@]}" -type f "${skip[@]}" | wc -l) files"
}
