#!/usr/bin/env bash
# scripts/run and scripts/db setup in a checkout of their own (a copy of
# scripts/ and db/ with a stand-in program, and no build): the program starts
# in var/run/ with the checkout's secrets file (the production PC in a folder
# of its own), nothing it writes lands in the working tree, the secrets file follows a port chosen with --port, an
# account left with ALL PRIVILEGES by an older setup is narrowed, a till's
# secrets file holds the program's account only, the objects account dumps
# the branch with its routines, and neither the maintenance account nor the
# definer can rewrite the engine.
#   run_setup_test.sh SOURCE_DIR
set -euo pipefail

src=$(cd "${1:?usage: run_setup_test.sh SOURCE_DIR}" && pwd)
# In memory when it can, as scripts/test keeps its server.
base=${TMPDIR:-/tmp}
if [ -d /dev/shm ] && [ -w /dev/shm ]; then
  base=/dev/shm
fi
work=$(mktemp -d "$base/velmora-run-test.XXXXXX")
co="$work/checkout"
failures=0

cleanup() {
  "$co/scripts/db" stop >/dev/null 2>&1 || true
  rm -rf "$work"
}
trap cleanup EXIT

fail() {
  echo "FAILED: $*" >&2
  failures=$((failures + 1))
}

mkdir -p "$co/build" "$work/home"
cp -R "$src/scripts" "$src/db" "$co/"
# Nothing to install or build: the program is a stand-in that says where it
# runs and which secrets file it was given, and writes what the program writes.
for stub in install-deps build; do
  printf '#!/bin/sh\nexit 0\n' >"$co/scripts/$stub"
done
cat >"$co/build/velmora" <<'PROGRAM'
#!/bin/sh
printf '%s\n%s\n' "$(pwd)" "${VELMORA_SECRETS:-}" >"$VELMORA_TEST_PROBE"
mkdir -p Report
echo print >Report/Struk.txt
echo row >error.log
PROGRAM
chmod +x "$co/scripts/install-deps" "$co/scripts/build" "$co/build/velmora"

# A user with no secrets file of their own anywhere.
export HOME="$work/home"
unset VELMORA_SECRETS XDG_CONFIG_HOME
export VELMORA_TEST_PROBE="$work/probe"

free_port() {
  bash -c '. "$1/scripts/lib/server.sh"; srv_free_port' _ "$co"
}

# The secrets file's value of a key.
secret() {
  sed -n "s/^$1=//p" "$co/var/secrets.ini"
}

# A free port can be taken by another server starting at the same moment
# (other test programs run beside this one): then another is tried.
start_on_free_port() {
  local tries
  for tries in 1 2 3 4 5; do
    port=$(free_port)
    if out=$("$co/scripts/db" "$@" --port "$port" 2>&1); then
      return 0
    fi
    case $out in *"is taken by another program"*) continue ;; esac
    echo "$out" >&2
    return 1
  done
  echo "$out" >&2
  return 1
}

start_on_free_port start || { fail "db start failed"; exit 1; }
port1=$port
out=$("$co/scripts/run" 2>&1) || { echo "$out" >&2; fail "scripts/run failed"; exit 1; }

{ read -r cwd; read -r secrets; } <"$VELMORA_TEST_PROBE"
[ "$cwd" = "$co/var/run" ] || fail "the program ran in $cwd, not in var/run"
[ "$secrets" = "$co/var/secrets.ini" ] || fail "the program was given the secrets file '$secrets'"
[ -f "$co/var/run/configuration.ini" ] || fail "no configuration.ini in var/run"
for stray in configuration.ini Report error.log; do
  [ ! -e "$co/$stray" ] || fail "$stray was written into the working tree"
done
[ -z "$(find "$work/home" -mindepth 1 -print -quit)" ] || fail "files were written under HOME: $(find "$work/home")"
[ "$(stat -c %a "$co/var/secrets.ini")" = 600 ] || fail "the secrets file is not mode 0600"
[ "$(secret HostedPort)" = "$port1" ] || fail "HostedPort is $(secret HostedPort), the server listens on $port1"
grep -q '^db: the demo login is admin / [a-z0-9]\{8\} ' <<<"$out" || fail "no demo password printed: $out"
approval=$(sed -n 's/^db: the demo approval password (every kind) is \([a-z0-9]\{8\}\) .*/\1/p' <<<"$out")
[ -n "$approval" ] || fail "no demo approval password printed: $out"
if grep -q 'Rubah Password' <<<"$out"; then
  fail "the demo password points to File > Rubah Password, which is not built"
fi

# The demo's production PC, as the README runs it: a folder of its own whose
# settings file names the production warehouse; the first PC's stays.
out=$("$co/scripts/run" --gudang GP 2>&1) || { echo "$out" >&2; fail "scripts/run --gudang GP failed"; }
{ read -r cwd; read -r secrets; } <"$VELMORA_TEST_PROBE"
[ "$cwd" = "$co/var/run-gp" ] || fail "the production PC ran in $cwd, not in var/run-gp"
grep -qx 'KodeGD=GP' "$co/var/run-gp/configuration.ini" || fail "var/run-gp/configuration.ini does not say KodeGD=GP"
grep -qx 'KodeGD=GD' "$co/var/run/configuration.ini" || fail "the first PC's configuration.ini changed"
grep -q 'scripts/run --gudang GP' "$src/README.md" || fail "the README does not say how to run the production PC"

# An account as an older setup left it, then setup on another port.
"$co/scripts/db" shell -e "GRANT ALL PRIVILEGES ON retail.* TO 'velmora'@'127.0.0.1';
  GRANT ALL PRIVILEGES ON dbmutasicabang.* TO 'velmora'@'localhost'"
"$co/scripts/db" stop >/dev/null
start_on_free_port setup || { fail "setup --port failed"; exit 1; }
port2=$port
[ "$(secret HostedPort)" = "$port2" ] || fail "HostedPort is $(secret HostedPort) after setup --port $port2"
[ "$(stat -c %a "$co/var/secrets.ini")" = 600 ] || fail "the rewritten secrets file is not mode 0600"
# The eleven approval passwords, kept by the second setup.
! grep -q 'demo approval password' <<<"$out" || fail "the second setup drew new approval passwords: $out"
decrypting=$("$co/scripts/db" shell -N -B -e "SELECT COUNT(*) FROM tm_setupall WHERE Groups = 'PasswordAdmin'
  AND AES_DECRYPT(NilaiChar, '$(secret ApprovalPasswordKey)') = '$approval'")
[ "$decrypting" = 11 ] || fail "$decrypting approval passwords decrypt to the printed one, not 11"
# The demo branch, loaded twice, keeps every rule of its engine.
check=$("$co/scripts/db-check" 2>&1) || fail "db-check on the demo branch after a second setup: $check"

# The program's login, over TCP on the new port as the program connects.
cnf="$work/client.cnf"
printf '[client]\nuser=%s\npassword=%s\n' "$(secret HostedUser)" "$(secret HostedPassword)" >"$cnf"
as_program() {
  mariadb --defaults-file="$cnf" --protocol=tcp --host=127.0.0.1 --port="$port2" --batch --skip-column-names \
    --database=retail -e "$1" 2>&1
}
as_program "SELECT COUNT(*) FROM tuser" >/dev/null || fail "the program's account cannot read tuser"
for statement in "DROP DATABASE retail" "DROP TABLE dbmutasicabang.tm_cabang" \
  "CREATE OR REPLACE FUNCTION BuatNo(a INT) RETURNS INT RETURN 1"; do
  if result=$(as_program "$statement"); then
    fail "the program's account may: $statement"
  elif ! grep -qi 'denied' <<<"$result"; then
    fail "$statement failed otherwise than refused: $result"
  fi
done
grants=$("$co/scripts/db" shell -e "SHOW GRANTS FOR 'velmora'@'127.0.0.1'; SHOW GRANTS FOR 'velmora'@'localhost'")
if grep -q 'ALL PRIVILEGES' <<<"$grants"; then
  fail "setup kept ALL PRIVILEGES: $grants"
fi

# A till's secrets file names the program's account only; the
# administrator's beside it adds the maintenance account.
admin_file="$co/var/secrets-admin.ini"
for key in MaintenanceUser MaintenancePassword DefinerUser DefinerPassword; do
  ! grep -qi "^$key=" "$co/var/secrets.ini" || fail "the till's secrets file holds $key"
done
[ "$(stat -c %a "$admin_file" 2>/dev/null)" = 600 ] || fail "no administrator's secrets file of mode 0600"
admin_secret() {
  sed -n "s/^$1=//p" "$admin_file"
}
[ "$(admin_secret HostedPassword)" = "$(secret HostedPassword)" ] || fail "the administrator's file names another program account"

# The objects account (the maintenance account's password): a dump of the
# branch with its routines and triggers; the maintenance account changes
# neither the shared database nor the engine.
maint_user=$(admin_secret MaintenanceUser)
mcnf="$work/maintenance.cnf"
ocnf="$work/objects.cnf"
printf '[client]\nuser=%s\npassword=%s\n' "$maint_user" "$(admin_secret MaintenancePassword)" >"$mcnf"
printf '[client]\nuser=%s_objek\npassword=%s\n' "$maint_user" "$(admin_secret MaintenancePassword)" >"$ocnf"
dump=$(mariadb-dump --defaults-file="$ocnf" --protocol=tcp --host=127.0.0.1 --port="$port2" \
  --routines --events --triggers --single-transaction retail 2>&1) || fail "the objects account cannot dump: ${dump:0:300}"
grep -q 'FUNCTION `BuatNo`' <<<"$dump" || fail "the objects account's dump lacks the routines"
grep -q 'TRIGGER' <<<"$dump" || fail "the objects account's dump lacks the triggers"
for statement in "DROP TABLE dbmutasicabang.tm_cabang" \
  "CREATE OR REPLACE FUNCTION retail.BuatNo(a INT) RETURNS INT RETURN 1"; do
  if mariadb --defaults-file="$mcnf" --protocol=tcp --host=127.0.0.1 --port="$port2" \
    -e "$statement" >/dev/null 2>&1; then
    fail "the maintenance account may: $statement"
  fi
done
# Nobody logs in as the definer.
if mariadb --no-defaults --user=velmora_definer --protocol=tcp --host=127.0.0.1 --port="$port2" \
  -e "SELECT 1" >/dev/null 2>&1; then
  fail "the definer account logs in"
fi

if [ "$failures" -gt 0 ]; then
  exit 1
fi
echo "run_setup_test: passed"
