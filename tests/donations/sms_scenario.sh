#!/usr/bin/env bash
# Plays files/sms_invitations.scn against vomar with the test SMS gateway (an HTTPS server on
# 127.0.0.1 with a CA made for the test) answering the first message with an error and the
# second with a message id; its address, CA file and access key are put in place of @LINK@,
# @CAFILE@ and @KEY@. Afterwards the gateway's record of the requests is checked: two
# messages, the key in the Authorization header and on no process's command line; and every
# file the program made in its working folder (the settings with the key, the lists' layouts
# and rows) is readable by its owner only.
#
#   sms_scenario.sh SCENARIO_RUNNER SOURCE_FOLDER_OF_THIS_TEST [headless|qt]
set -euo pipefail
runner=$1
here=$(cd "$2" && pwd)
backend=${3:-headless}
work=$(mktemp -d)
gateway_pid=
cleanup() {
    if [[ -n $gateway_pid ]]; then
        kill "$gateway_pid" 2>/dev/null || true
        wait "$gateway_pid" 2>/dev/null || true
    fi
    rm -rf "$work"
}
trap cleanup EXIT
export TMPDIR=$work

# A key of this run alone: the two backends' runs of this script meet at the same time, and
# the gateway looks for its key on every process's command line.
key=scenario-kljuc-$$-$RANDOM
mkdir "$work/gateway"
cat > "$work/gateway/answers.json" <<'ANSWERS'
[[400, "{\"requestError\":{\"serviceException\":{\"text\":\"Invalid destination\"}}}"],
 [200, "{\"messages\":[{\"messageId\":\"4e2f-msg-id-000000001234\",\"to\":\"385922222222\",\"status\":{\"groupName\":\"PENDING\",\"name\":\"PENDING_ACCEPTED\"}}]}"]]
ANSWERS
# The gateway prints its port on its first line; the read waits for it.
exec 3< <(SMS_TEST_KEY=$key exec /usr/bin/python3 "$here/sms_test_gateway.py" "$work/gateway")
gateway_pid=$!
read -r port <&3
# The places are filled in by the shell itself, so the key stands on no command line.
scenario=$(<"$here/files/sms_invitations.scn")
scenario=${scenario//@LINK@/https://127.0.0.1:$port/sms/2/text/advanced}
scenario=${scenario//@CAFILE@/$work/gateway/ca.pem}
scenario=${scenario//@KEY@/$key}
printf '%s\n' "$scenario" > "$work/sms_invitations.scn"
source "$here/../support/kept_scenario.sh"
play_and_keep "$runner" --program vomar --backend "$backend" "$work/sms_invitations.scn"
scripts/db drop "$database" >/dev/null
source "$here/../support/private_files.sh"
private_files "$kept" -- sms_postavke.ini QXISPIS.db --scenario setup_vm.inc

SMS_TEST_KEY=$key /usr/bin/python3 - "$work/gateway/requests.jsonl" <<'CHECK'
import json, os, sys
requests = [json.loads(line) for line in open(sys.argv[1])]
key = os.environ["SMS_TEST_KEY"]
assert len(requests) == 2, f"{len(requests)} requests"
bodies = [json.loads(r["body"]) for r in requests]
assert [b["to"] for b in bodies] == ["385933333333", "385922222222"], bodies
assert all(b["from"] == "Crveni kriz" and b["text"] == "Poziv na akciju 1.7." for b in bodies), bodies
for r in requests:
    assert r["headers"].get("Authorization") == "App " + key, r["headers"]
    assert not r["keyOnCommandLine"], "the key stood on a command line"
print("ok gateway requests")
CHECK
