#!/usr/bin/env bash
# The root server end to end, as `make run` brings it up: a local development
# set-up in a temporary folder with ports of its own, then Kormant started
# while its database is down (the start-up page answers; a stop then ends
# the wait), started again and the database brought back (the masthead is
# served), SIGTERM (the stop and shutdown lines, a clean exit), a second
# set-up that changes nothing, and a start whose cryptographic library cannot
# be bound.
#
#   EndToEndTest.sh SOURCE-FOLDER BUILD-FOLDER
set -euo pipefail

source_folder=${1:?usage: EndToEndTest.sh SOURCE-FOLDER BUILD-FOLDER}
build=${2:?usage: EndToEndTest.sh SOURCE-FOLDER BUILD-FOLDER}
kormant=$build/RootServer/Kormant
state=$(mktemp -d "${TMPDIR:-/tmp}/hestral-end-to-end-XXXXXX")
server_pid=
cleanup() {
  if [[ -n $server_pid ]]; then kill -KILL "$server_pid" 2>/dev/null || true; fi
  "$source_folder/scripts/dev-setup" --stop "$state" || true
  rm -rf "$state"
}
trap cleanup EXIT

fail() {
  echo "FAILED: $*" >&2
  if [[ -f $state/kormant.log ]]; then
    echo "--- Kormant's output:" >&2
    grep -v 'uses the following TLS ciphers' "$state/kormant.log" >&2 || true
  fi
  exit 1
}

# Loopback ports nothing listens on: the server's, its API server's (4 above)
# and the database's.
unused() { ! (exec 3<>"/dev/tcp/127.0.0.1/$1") 2>/dev/null; }
while :; do
  port=$((20000 + RANDOM % 30000))
  database_port=$((port + 7))
  if unused "$port" && unused $((port + 4)) && unused "$database_port"; then break; fi
done

# Waits up to 60 seconds for the output to hold the text.
wait_for_output() {
  for _ in $(seq 600); do
    if grep -qF -- "$1" "$state/kormant.log"; then return 0; fi
    if ! kill -0 "$server_pid" 2>/dev/null; then fail "Kormant ended before logging '$1'"; fi
    sleep 0.1
  done
  fail "no '$1' within 60 seconds"
}

"$source_folder/scripts/dev-setup" "$build" "$state" "$port" "$database_port"
# shellcheck source=/dev/null
source "$state/environment"

# The database is down: the start-up page answers every request, and a stop
# ends the wait without the shutdown of a server that never ran.
"$source_folder/scripts/dev-setup" --stop "$state"
"$kormant" -d >"$state/kormant.log" 2>&1 &
server_pid=$!
wait_for_output "Will retry in 5 seconds"
status=$(curl -s -o "$state/page" -w '%{http_code}' "http://127.0.0.1:$port/masthead") || fail "no start-up page"
[[ $status == 503 ]] || fail "start-up page status $status"
grep -q "Waiting for the database to become available" "$state/page" || fail "start-up page: $(cat "$state/page")"
kill -TERM "$server_pid"
exit_status=0
wait "$server_pid" || exit_status=$?
server_pid=
[[ $exit_status == 1 ]] || fail "exit status $exit_status after a stop while waiting"
grep -qF "ORV Root Server received stop request" "$state/kormant.log" || fail "no stop request while waiting"
if grep -qF "shutting down" "$state/kormant.log"; then fail "a stop while waiting logged the shutdown"; fi

# Started again while the database is still down, the server comes up once
# the database is back.
"$kormant" -d >"$state/kormant.log" 2>&1 &
server_pid=$!
wait_for_output "Will retry in 5 seconds"

# With the database back the server comes up and serves the masthead it
# brought in step with the database.
"$source_folder/scripts/dev-setup" "$build" "$state" "$port" "$database_port"
wait_for_output "Successfully read client CA key"
for _ in $(seq 600); do
  status=$(curl -s -D "$state/head" -o "$state/masthead" -w '%{http_code}' "http://127.0.0.1:$port/masthead") || true
  [[ $status == 200 ]] && break
  sleep 0.1
done
[[ $status == 200 ]] || fail "masthead status $status"
cmp -s "$state/masthead" "$state/storage/ActionSite.aqdm" || fail "the masthead served is not the action site's"
grep -q "x-remedo-site-gather-url\|X-Remedo-Site-Gather-URL" "$state/masthead" || fail "no masthead in the answer"
grep -qi "^Content-Length: $(stat -c %s "$state/masthead")"$'\r'"$" "$state/head" || fail "Content-Length: $(cat "$state/head")"
status=$(curl -sk -o /dev/null -w '%{http_code}' "https://127.0.0.1:$port/masthead/masthead.aqdm") || true
[[ $status == 200 ]] || fail "masthead over TLS status $status"

kill -TERM "$server_pid"
exit_status=0
wait "$server_pid" || exit_status=$?
server_pid=
# The service frame's status of a clean stop.
[[ $exit_status == 1 ]] || fail "exit status $exit_status"
for line in "ORV Root Server version " "received stop request" "ORV Root Server shutting down"; do
  grep -qF "$line" "$state/kormant.log" || fail "no '$line'"
done
grep -q "ORV Root Server version [0-9]*\.[0-9]*\.[0-9]*\.[0-9]* built for .* running on .*, starting" \
  "$state/kormant.log" || fail "banner"
[[ $(grep -c "shutting down" "$state/kormant.log") == 1 ]] || fail "shutdown logged more than once"
grep -q "ORV Root Server shutting down" "$state/storage/server_audit.log" || fail "no audit of the shutdown"

# A second set-up keeps what the first made.
before=$(md5sum "$state/registry.db" "$state/storage/EncryptedServerSigningKey" "$state/pki/site.pem" | md5sum)
"$source_folder/scripts/dev-setup" "$build" "$state" "$port" "$database_port"
after=$(md5sum "$state/registry.db" "$state/storage/EncryptedServerSigningKey" "$state/pki/site.pem" | md5sum)
[[ $before == "$after" ]] || fail "a second set-up changed the settings or the credentials"

# A cryptographic library that cannot be bound ends start-up.
mkdir -p "$state/no-crypto-library"
exit_status=0
ORV_LIBPATH=$state/no-crypto-library "$kormant" -d >"$state/kormant.log" 2>&1 || exit_status=$?
grep -qF "Failed to load libORVcrypto library, exiting." "$state/kormant.log" || fail "no crypto library failure"
if grep -qF "shutting down" "$state/kormant.log"; then fail "the crypto failure went on to the shutdown"; fi
echo "end-to-end test passed"
