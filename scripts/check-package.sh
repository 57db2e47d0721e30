#!/usr/bin/env bash
# Proves the Debian package as a user meets it. In a clean Debian 12 root
# (debootstrap, minbase) apt installs the package with every dependency;
# then an ordinary user, under Xvfb with a window manager:
#   - starts ozmira from PATH and sees its charts,
#   - opens the calendar page (the browser plugin is found and loaded),
#   - saves a person in the person list dialog,
#   - starts ozmira again and finds that person in the list,
# and the list is in the user's data folder, not beside the program.
#
#   scripts/check-package.sh [path/to/ozmira_*.deb]
# Needs root (or sudo) for debootstrap and chroot. Pictures of each step go
# to build/check-package/. OZMIRA_DEBIAN_MIRROR chooses debootstrap's mirror.
set -euo pipefail
cd "$(dirname "$(readlink -f "$0")")/.."

if [[ $EUID -ne 0 ]]; then
    exec sudo --preserve-env=OZMIRA_DEBIAN_MIRROR "$0" "$@"
fi
deb=$(readlink -f "${1:-$(ls build/package/ozmira_*.deb 2>/dev/null | head -n1)}")
[[ -f "$deb" ]] || { echo "no package: run ./ozmira package first" >&2; exit 2; }
out=$PWD/build/check-package
rm -rf "$out"
mkdir -p "$out"

root=$(mktemp -d /var/tmp/ozmira-check.XXXXXX)
chmod 755 "$root" # the user inside must reach its own root
mounted=()
cleanup() {
    for ((i = ${#mounted[@]} - 1; i >= 0; i--)); do umount -l "${mounted[i]}" 2>/dev/null || true; done
    rm -rf --one-file-system "$root"
}
trap cleanup EXIT
mount_into() { # type-or-bind source target
    mkdir -p "$root/$3"
    if [[ $1 == bind ]]; then mount --bind "$2" "$root/$3"; else mount -t "$1" "$2" "$root/$3"; fi
    mounted+=("$root/$3")
}

echo "== a clean Debian 12 root"
debootstrap --variant=minbase bookworm "$root" ${OZMIRA_DEBIAN_MIRROR:-} >"$out/debootstrap.log" 2>&1 \
    || { tail -n 20 "$out/debootstrap.log"; exit 1; }
mount_into proc proc proc
mount_into bind /dev dev
mount_into devpts devpts dev/pts
mount_into tmpfs tmpfs dev/shm
cp /etc/resolv.conf "$root/etc/resolv.conf" 2>/dev/null || true
in_root() { chroot "$root" env -i PATH=/usr/sbin:/usr/bin:/sbin:/bin DEBIAN_FRONTEND=noninteractive "$@"; }

echo "== apt-get install ./$(basename "$deb")"
cp "$deb" "$root/tmp/"
in_root apt-get update >"$out/apt.log" 2>&1
in_root apt-get install -y "./tmp/$(basename "$deb")" >>"$out/apt.log" 2>&1 \
    || { tail -n 30 "$out/apt.log"; exit 1; }
grep -E '^(Setting up|Unpacking) ozmira' "$out/apt.log" | head -n 2
echo "   $(grep -c '^Setting up' "$out/apt.log") packages set up"
# What the check itself drives the program with; not the package's business.
in_root apt-get install -y --no-install-recommends xvfb xauth xdotool openbox x11-apps >>"$out/apt.log" 2>&1 \
    || { tail -n 30 "$out/apt.log"; exit 1; }
in_root useradd --create-home --shell /bin/sh user

cp scripts/try-as-user.sh "$root/tmp/try-as-user.sh"
mkdir -m 1777 "$root/tmp/shots"

echo "== as an ordinary user, under Xvfb"
status=0
chroot --userspec=user:user "$root" env -i HOME=/home/user PATH=/usr/bin:/bin LANG=C.UTF-8 \
    EXPECT_LIST=/home/user/.local/share/Ozmira/ozmira.person NOT_LIST=/usr/bin/ozmira.person SHOTS=/tmp/shots \
    sh /tmp/try-as-user.sh || status=$?
for picture in "$root"/tmp/shots/*.xwd; do
    [[ -e "$picture" ]] || continue
    name=$(basename "$picture" .xwd)
    if command -v convert >/dev/null; then convert "xwd:$picture" "$out/$name.png"; else cp "$picture" "$out/"; fi
done
echo "pictures in $out"
[[ $status -eq 0 ]] && echo "PASSED" || echo "FAILED"
exit "$status"
