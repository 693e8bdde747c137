#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Runs `make test` on a clean Debian 12 as a new contributor would: makes a minimal root with
# debootstrap in DIR, adds only git, make and sudo, clones this checkout's committed HEAD into it
# and runs `make test` there as an ordinary user with sudo. Fails when make test fails, when either
# locale pass does not run, or when any test is skipped or not run.
#
#   sudo scripts/fresh-debian-check.sh DIR
#
# DIR must be missing or empty. Environment: MIRROR (default http://deb.debian.org/debian),
# JOBS (parallel build and test jobs, default 4), KEEP_ROOT=1 keeps DIR afterwards (it is kept
# anyway when the check fails, for looking into). The log is DIR.log next to DIR.
set -euo pipefail

if [ $# -ne 1 ]; then
  echo "usage: $0 DIR" >&2
  exit 2
fi
if [ "$(id -u)" -ne 0 ]; then
  exec sudo --preserve-env=MIRROR,JOBS,KEEP_ROOT "$0" "$@"
fi

root=$(realpath -m "$1")
mirror=${MIRROR:-http://deb.debian.org/debian}
jobs=${JOBS:-4}
checkout=$(git -C "$(dirname "$0")" rev-parse --show-toplevel)
commit=$(git -C "$checkout" rev-parse HEAD)
log="$root.log"

if [ -e "$root" ] && [ -n "$(ls -A "$root")" ]; then
  echo "$root is not empty" >&2
  exit 2
fi
mkdir -p "$root"
: >"$log"
if [ -n "$(git -C "$checkout" status --porcelain --untracked-files=no)" ]; then
  echo "Note: uncommitted changes are not part of the check; it runs commit $commit" | tee -a "$log"
fi

mounted=()
unmount_all() {
  local i
  for ((i = ${#mounted[@]} - 1; i >= 0; i--)); do
    umount -R "${mounted[i]}" 2>/dev/null || umount -l "${mounted[i]}" 2>/dev/null || true
  done
}
trap unmount_all EXIT

echo "Making a minimal Debian 12 root in $root" | tee -a "$log"
debootstrap --variant=minbase --include=git,make,sudo,ca-certificates bookworm "$root" "$mirror" >>"$log" 2>&1

# The sources of a normal installation: the release, its updates and the security archive.
security_mirror=${mirror%/debian}/debian-security
if [ "$mirror" = "http://deb.debian.org/debian" ]; then
  security_mirror=http://deb.debian.org/debian-security
fi
cat >"$root/etc/apt/sources.list" <<EOF
deb $mirror bookworm main
deb $mirror bookworm-updates main
deb $security_mirror bookworm-security main
EOF
cp /etc/resolv.conf "$root/etc/resolv.conf"

# Certificate authorities this machine added itself (a company network whose HTTPS goes through an
# inspecting proxy) go into the root too, so that downloads over HTTPS (npm) trust the same servers.
extra_env=()
if compgen -G "/usr/local/share/ca-certificates/*.crt" >/dev/null; then
  cp /usr/local/share/ca-certificates/*.crt "$root/usr/local/share/ca-certificates/"
  chroot "$root" update-ca-certificates >>"$log" 2>&1
  extra_env=(NODE_EXTRA_CA_CERTS=/etc/ssl/certs/ca-certificates.crt)
fi

mount -t proc proc "$root/proc" && mounted+=("$root/proc")
mount -t sysfs sysfs "$root/sys" && mounted+=("$root/sys")
mount --rbind /dev "$root/dev" && mount --make-rslave "$root/dev" && mounted+=("$root/dev")
mount -t tmpfs tmpfs "$root/run" && mounted+=("$root/run")
mount -t tmpfs -o mode=1777 tmpfs "$root/tmp" && mounted+=("$root/tmp")

# A new user who may use sudo, as on a desktop installation.
chroot "$root" useradd --create-home --shell /bin/bash tester
echo 'tester ALL=(ALL) NOPASSWD:ALL' >"$root/etc/sudoers.d/tester"
chmod 0440 "$root/etc/sudoers.d/tester"

echo "Cloning commit $commit" | tee -a "$log"
git clone --quiet --no-hardlinks "$checkout" "$root/home/tester/checkout"
git -C "$root/home/tester/checkout" checkout --quiet "$commit"
chroot "$root" chown -R tester:tester /home/tester/checkout

echo "Running make test in the fresh root (log: $log)" | tee -a "$log"
status=0
chroot "$root" runuser -u tester -- env -i HOME=/home/tester USER=tester LOGNAME=tester SHELL=/bin/bash \
  PATH=/usr/local/bin:/usr/bin:/bin:/usr/sbin:/sbin TERM=dumb "${extra_env[@]}" \
  bash -c "cd ~/checkout && make test JOBS=$jobs" >>"$log" 2>&1 || status=$?

failures=()
if [ "$status" -ne 0 ]; then
  failures+=("make test ended with status $status")
fi
passes=$(grep -c '^100% tests passed' "$log" || true)
if [ "$passes" -ne 2 ]; then
  failures+=("$passes of the 2 locale passes ran without a failure")
fi
if grep -q 'The following tests did not run' "$log"; then
  failures+=("some tests were skipped or not run")
fi

if [ ${#failures[@]} -ne 0 ]; then
  printf 'fresh-debian-check FAILED: %s\n' "${failures[@]}" | tee -a "$log"
  grep -E '^[0-9]+% tests passed|\*\*\*Failed|\*\*\*Skipped|Not Run|\(Failed\)|\(Skipped\)' "$log" || true
  echo "The root is kept in $root; the log is $log" >&2
  exit 1
fi
echo "fresh-debian-check passed: make test in both locales, no test skipped" | tee -a "$log"
grep -E '^100% tests passed' "$log"
if [ "${KEEP_ROOT:-0}" != 1 ]; then
  unmount_all
  mounted=()
  rm -rf --one-file-system "$root"
fi
