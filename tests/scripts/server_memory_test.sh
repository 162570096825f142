#!/usr/bin/env bash
# The buffer pool of server.cnf is lowered to half the machine's memory when
# it would take more, and left alone when it fits.
#   server_memory_test.sh SOURCE_DIR
set -euo pipefail

src=$(cd "${1:?usage: server_memory_test.sh SOURCE_DIR}" && pwd)
# shellcheck source=../../scripts/lib/server.sh
. "$src/scripts/lib/server.sh"

failures=0
# configured, MemTotal in kB, the option expected
while read -r configured memory expected; do
  got=$(srv_buffer_pool_args "$configured" "$memory")
  [ "$expected" = "-" ] && expected=
  if [ "$got" != "$expected" ]; then
    echo "FAILED: $configured on $memory kB: got '$got', expected '$expected'" >&2
    failures=$((failures + 1))
  fi
done <<'CASES'
2G 24000000 -
2G 4194304 -
2G 3000000 --innodb-buffer-pool-size=1464M
512M 800000 --innodb-buffer-pool-size=390M
2147483648 1000000 --innodb-buffer-pool-size=488M
2G 0 -
CASES
exit $((failures > 0))
