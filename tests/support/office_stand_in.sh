# Sourced by the scenario scripts whose program shows a copy in the office program: a stand-in
# takes that program's place, so that no test starts the desktop's own, and tells what it
# was started with.
#
#   office_stand_in FOLDER          the stand-in lists its descriptors into FOLDER
#   office_stand_in_inherited_none  fails unless the stand-in ran with only its standard
#                                   descriptors, each on /dev/null
office_stand_in() {
    local support
    support=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
    export VOMAR_OFFICE_PROGRAM=$support/list_descriptors.py
    export DESCRIPTORS_FILE=$1/office-descriptors.txt
}

office_stand_in_inherited_none() {
    # The stand-in runs on by itself: its listing comes when it comes (at most a generous bound).
    local waited
    for waited in $(seq 1 1200); do
        [ -f "$DESCRIPTORS_FILE" ] && break
        sleep 0.1
    done
    [ -f "$DESCRIPTORS_FILE" ] || { echo "FAILED: the office program was not started"; exit 1; }
    local expected=$'0 /dev/null\n1 /dev/null\n2 /dev/null'
    if [ "$(cat "$DESCRIPTORS_FILE")" != "$expected" ]; then
        echo "FAILED: the office program inherited descriptors of the program:"
        cat "$DESCRIPTORS_FILE"
        exit 1
    fi
    echo "the office program was started with nothing of the program's"
}
