#!/usr/bin/env bash
# scripts/ensure-packages.sh run by a user who is not root, on a machine with sudo and on one
# without: the line it prints, run as printed (sudo and su stand-ins run it as sh would), updates
# the package lists and then installs exactly the missing packages.
# Usage: EnsurePackagesTest.sh ENSURE_PACKAGES_SCRIPT (as root it runs the script as nobody; as
# any other user, as that user)
set -uo pipefail
work=$(mktemp -d)
chmod 755 "$work"
trap 'rm -rf "$work"' EXIT
# A copy that nobody can read wherever the work tree lies (a clone in a private directory).
script=$work/ensure-packages.sh
install -m 755 "$1" "$script"
failures=0
as_user=()
[[ $(id -u) -eq 0 ]] && as_user=(setpriv --reuid=nobody --regid=nogroup --clear-groups)

# Stand-ins: apt-get logs its arguments; sudo runs its command; su -c runs its string.
mkdir -p "$work/tools" "$work/with-sudo"
cat >"$work/tools/apt-get" <<'TOOL'
#!/bin/sh
echo "apt-get $*" >>"$APT_LOG"
TOOL
cat >"$work/tools/su" <<'TOOL'
#!/bin/sh
[ "$1" = -c ] && exec sh -c "$2"
exit 2
TOOL
cat >"$work/with-sudo/sudo" <<'TOOL'
#!/bin/sh
exec "$@"
TOOL
chmod 755 "$work"/tools/* "$work/with-sudo/sudo"

# check NAME PATH WANTED_PREFIX: the printed line starts with WANTED_PREFIX and does its job.
check() {
  local name=$1 path=$2 prefix=$3
  local printed line log=$work/apt-$name.log
  printed=$("${as_user[@]}" env PATH="$path" \
    bash "$script" coreutils quillmere-no-such-package 2>&1 >/dev/null)
  line=$(sed -n 's/^  //p' <<<"$printed")
  if [[ $line != "$prefix"* ]]; then
    echo "FAIL ($name): prints '$line', wants it to start with '$prefix'"
    failures=$((failures + 1))
    return
  fi
  : >"$log"
  APT_LOG=$log PATH=$path bash -c "$line"
  local wanted=$'apt-get update\napt-get install -y --no-install-recommends quillmere-no-such-package'
  if [[ $(cat "$log") != "$wanted" ]]; then
    echo "FAIL ($name): the printed line ran '$(cat "$log")'"
    failures=$((failures + 1))
  else
    echo "ok ($name): $line"
  fi
}

system_path=/usr/bin:/bin
if command -v sudo >/dev/null; then
  echo "skipped the machine without sudo: sudo is installed here"
else
  check without-sudo "$work/tools:$system_path" "su -c '"
fi
check with-sudo "$work/with-sudo:$work/tools:$system_path" "sudo sh -c '"
exit $((failures > 0))
