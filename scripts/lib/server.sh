# shellcheck shell=bash
# Helpers for a private MariaDB server that needs no system service: create a
# data directory, start, ping and stop a server, find a free port; and where
# this checkout keeps its secrets file.
# Sourced by scripts/db, scripts/run and scripts/test; expects `set -euo pipefail`.

VELMORA_ROOT=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)
VELMORA_SERVER_CNF="$VELMORA_ROOT/db/server/server.cnf"

# mariadbd lives in /usr/sbin, which is not on a normal user's PATH on Debian.
case ":$PATH:" in
  *:/usr/sbin:*) ;;
  *) PATH="$PATH:/usr/sbin:/sbin" ;;
esac

# srv_secrets_path: the secrets file of this checkout, which names its server:
# $VELMORA_SECRETS when that is set, else var/secrets.ini. scripts/run hands
# it to the program in VELMORA_SECRETS (the program looks there first), so two
# checkouts on one machine never share one file.
srv_secrets_path() {
  local path=${VELMORA_SECRETS:-$VELMORA_ROOT/var/secrets.ini}
  case $path in /*) ;; *) path="$PWD/$path" ;; esac
  echo "$path"
}

srv_die() {
  echo "$(basename "$0"): $*" >&2
  exit 1
}

srv_is_root() {
  [ "$(id -u)" -eq 0 ]
}

srv_require_tools() {
  local t
  for t in mariadbd mariadb-install-db mariadb mariadb-admin; do
    command -v "$t" >/dev/null 2>&1 ||
      srv_die "$t not found; run scripts/install-deps first"
  done
}

# srv_socket_path WANTED: WANTED itself, or a short stable path under /tmp when
# WANTED is too long for a Unix socket address (108 bytes with the final NUL).
srv_socket_path() {
  local want=$1 sum
  if [ "${#want}" -le 100 ]; then
    echo "$want"
    return
  fi
  sum=$(printf '%s' "$want" | cksum | cut -d' ' -f1)
  echo "/tmp/velmora-$(id -u)-$sum.sock"
}

# srv_init DATADIR LOG [mariadb-install-db options...]
# Creates DATADIR with the system tables. Builds it under a temporary name and
# renames it at the end, so an interrupted run leaves no half-made directory.
# Accounts get IP addresses, not the host name: the server resolves no names.
srv_init() {
  local datadir=$1 log=$2
  shift 2
  local work="$datadir.init"
  # The bootstrap server gets a temporary folder of its own: a server
  # starting removes every temporary-table file in its folder, and in a
  # shared /tmp those can be another running server's.
  local tmp="$datadir.init-tmp"
  local args=(--no-defaults --datadir="$work" --tmpdir="$tmp" --lower-case-table-names=1 --skip-test-db
    --skip-name-resolve)
  args+=("$@")
  if srv_is_root; then
    args+=(--user=root)
  fi
  [ -e "$datadir" ] && srv_die "$datadir already exists"
  rm -rf "$work" "$tmp"
  mkdir -p "$(dirname "$datadir")" "$(dirname "$log")" "$tmp"
  if ! mariadb-install-db "${args[@]}" >"$log" 2>&1; then
    echo "$(basename "$0"): mariadb-install-db failed; its log ($log):" >&2
    cat "$log" >&2
    rm -rf "$work" "$tmp"
    return 1
  fi
  rm -rf "$tmp"
  mv "$work" "$datadir"
}

# srv_ping SOCKET: true when a server answers on SOCKET (no login needed).
srv_ping() {
  mariadb-admin --no-defaults --socket="$1" --connect-timeout=2 ping >/dev/null 2>&1
}

# srv_running PID: true while process PID exists and has not exited.
srv_running() {
  local state rest
  [ -r "/proc/$1/stat" ] || return 1
  rest=$(cat "/proc/$1/stat" 2>/dev/null) || return 1
  state=${rest##*) }
  state=${state%% *}
  [ "$state" != Z ] && [ "$state" != X ]
}

# srv_alive PID: true while PID is a mariadbd process that has not exited.
srv_alive() {
  [ "$(cat "/proc/$1/comm" 2>/dev/null)" = mariadbd ] && srv_running "$1"
}

# srv_pid PIDFILE: the pid of the live mariadbd recorded in PIDFILE, else nothing.
srv_pid() {
  local pid
  [ -s "$1" ] || return 0
  pid=$(tr -dc 0-9 <"$1")
  if [ -n "$pid" ] && srv_alive "$pid"; then
    echo "$pid"
  fi
}

# srv_buffer_pool_args CONFIGURED MEMORY_KB: the option that lowers the
# buffer pool of server.cnf (CONFIGURED, as written there: 2G, 512M, bytes)
# to half the machine's memory (MEMORY_KB, /proc/meminfo's MemTotal) when the
# configured size would take more; nothing when it fits. The pool grows as
# pages are read, but a branch's year of rows fills it, and a server that
# pushes the machine into swapping is slower than one with a smaller pool.
srv_buffer_pool_args() {
  local configured=$1 memory_kb=$2 bytes
  case $configured in
    *[Gg]) bytes=$((${configured%[Gg]} * 1024 * 1024 * 1024)) ;;
    *[Mm]) bytes=$((${configured%[Mm]} * 1024 * 1024)) ;;
    *[Kk]) bytes=$((${configured%[Kk]} * 1024)) ;;
    *) bytes=$configured ;;
  esac
  local half_mb=$((memory_kb / 2 / 1024))
  if [ "$half_mb" -gt 0 ] && [ "$bytes" -gt $((half_mb * 1024 * 1024)) ]; then
    echo "--innodb-buffer-pool-size=${half_mb}M"
  fi
}

# srv_start DATADIR PORT SOCKET PIDFILE ERRLOG [mariadbd options...]
# Starts mariadbd in the background and waits until it answers (30 s at most,
# or $VELMORA_SERVER_START_SECONDS: a cluster node that joins answers only
# once it has copied the data).
# Returns 98, quietly, when the port is taken, so that a caller can retry.
srv_start() {
  local datadir=$1 port=$2 socket=$3 pidfile=$4 errlog=$5
  shift 5
  local args=(--defaults-file="$VELMORA_SERVER_CNF" --datadir="$datadir" --port="$port"
    --socket="$socket" --pid-file="$pidfile" --log-error="$errlog" "$@")
  if srv_is_root; then
    args+=(--user=root)
  fi
  [ -f "$VELMORA_SERVER_CNF" ] || srv_die "missing $VELMORA_SERVER_CNF"
  local pool memory_kb
  pool=$(sed -n 's/^innodb_buffer_pool_size *= *\([0-9]*[GgMmKk]\?\) *$/\1/p' "$VELMORA_SERVER_CNF" | tail -n 1)
  memory_kb=$(awk '/^MemTotal:/ { print $2 }' /proc/meminfo 2>/dev/null || true)
  if [ -n "$pool" ] && [ -n "$memory_kb" ]; then
    local lowered
    lowered=$(srv_buffer_pool_args "$pool" "$memory_kb")
    # Before the caller's options, so that an explicit one still wins.
    [ -z "$lowered" ] || args=("${args[@]:0:6}" "$lowered" "${args[@]:6}")
  fi
  mkdir -p "$(dirname "$socket")" "$(dirname "$pidfile")" "$(dirname "$errlog")"
  touch "$errlog"
  local logstart
  logstart=$(($(stat -c %s "$errlog") + 1))
  rm -f "$pidfile"

  # mariadbd ignores SIGINT, so Ctrl-C in the calling terminal leaves it alone.
  mariadbd "${args[@]}" </dev/null >/dev/null 2>&1 &
  local wait_s=${VELMORA_SERVER_START_SECONDS:-30}
  local pid=$! deadline=$((SECONDS + wait_s))
  until srv_ping "$socket"; do
    if ! srv_running "$pid"; then
      wait "$pid" 2>/dev/null || true
      if tail -c +"$logstart" "$errlog" | grep -q 'Address already in use'; then
        return 98
      fi
      echo "$(basename "$0"): mariadbd stopped while starting; its log ($errlog):" >&2
      tail -c +"$logstart" "$errlog" | tail -n 40 >&2
      return 1
    fi
    if [ "$SECONDS" -ge "$deadline" ]; then
      echo "$(basename "$0"): mariadbd did not answer within $wait_s s; its log ($errlog):" >&2
      tail -c +"$logstart" "$errlog" | tail -n 40 >&2
      kill "$pid" 2>/dev/null || true
      return 1
    fi
    sleep 0.1
  done
}

# srv_stop SOCKET PIDFILE [mariadb login options...]
# Asks the server to shut down and waits for its process to end; sends TERM
# (also a clean shutdown) when it refuses, KILL when it does not end.
# The SHUTDOWN statement is used rather than `mariadb-admin shutdown`, which
# polls the pid file only once a second.
srv_stop() {
  local socket=$1 pidfile=$2
  shift 2
  local pid sig deadline signals=(TERM KILL)
  pid=$(srv_pid "$pidfile")
  if srv_ping "$socket"; then
    if mariadb --no-defaults --socket="$socket" "$@" -e SHUTDOWN >/dev/null 2>&1; then
      signals=(none TERM KILL)
    else
      echo "$(basename "$0"): the server refused SHUTDOWN; stopping the process" >&2
    fi
  fi
  if [ -z "$pid" ]; then
    deadline=$((SECONDS + 30))
    while srv_ping "$socket" && [ "$SECONDS" -lt "$deadline" ]; do
      sleep 0.1
    done
    srv_ping "$socket" && srv_die "the server on $socket does not stop (no pid in $pidfile)"
    return 0
  fi
  for sig in "${signals[@]}"; do
    deadline=$((SECONDS + 30))
    if [ "$sig" != none ]; then
      echo "$(basename "$0"): sending $sig to mariadbd (pid $pid)" >&2
      kill -s "$sig" "$pid" 2>/dev/null || true
    fi
    while srv_alive "$pid" && [ "$SECONDS" -lt "$deadline" ]; do
      sleep 0.1
    done
    srv_alive "$pid" || return 0
  done
  srv_die "mariadbd (pid $pid) does not stop"
}

# srv_free_port: a TCP port on 127.0.0.1 between 20000 and 40000 that nothing
# listens on at the moment.
srv_free_port() {
  local port
  for _ in $(seq 1 100); do
    port=$((20000 + (RANDOM * 32768 + RANDOM) % 20001))
    if ! (exec 3<>"/dev/tcp/127.0.0.1/$port") 2>/dev/null; then
      echo "$port"
      return 0
    fi
  done
  srv_die "no free TCP port found between 20000 and 40000"
}

# srv_promote [mariadb login options...]
# Makes a replica the primary, after its primary failed: replication stopped
# and forgotten, writes allowed, and every event of the server that the
# replica kept disabled (MariaDB keeps replicated events SLAVESIDE_DISABLED,
# so that the replica does not run them a second time) enabled again, with
# the definer it had: the branch's stock queue and office-inventory FIFO run
# here from now on. Safe to run again.
srv_promote() {
  local events sql
  mariadb --no-defaults "$@" -e "STOP ALL SLAVES; RESET SLAVE ALL; SET GLOBAL read_only = 0;
    SET GLOBAL event_scheduler = ON;"
  events=$(mariadb --no-defaults "$@" --batch --skip-column-names -e "SELECT CONCAT('ALTER DEFINER = ',
      QUOTE(SUBSTRING_INDEX(DEFINER, '@', 1)), '@', QUOTE(SUBSTRING_INDEX(DEFINER, '@', -1)), ' EVENT \`',
      REPLACE(EVENT_SCHEMA, '\`', '\`\`'), '\`.\`', REPLACE(EVENT_NAME, '\`', '\`\`'), '\` ENABLE;')
    FROM information_schema.EVENTS WHERE STATUS = 'SLAVESIDE_DISABLED' ORDER BY EVENT_SCHEMA, EVENT_NAME")
  if [ -n "$events" ]; then
    sql=$events
    mariadb --no-defaults "$@" -e "$sql"
  fi
  echo "$(basename "$0"): promoted: writes allowed, $(printf '%s' "$events" | grep -c ENABLE || true) event(s) enabled"
}
