#!/bin/sh
# Installs the build into a staging prefix and runs the installed program as
# an ordinary user would, on an X server of its own: the browser plugin loads
# from its private folder, and the person list lands where it must.
#   install-test.sh BUILD_DIR DRIVER
# Run as root, it plays the user as nobody; otherwise as the caller.
set -eu
build=$1
driver=$2
work=$(mktemp -d)
trap 'chmod -R u+w "$work" 2>/dev/null; rm -rf "$work"' EXIT
chmod 755 "$work"
cmake --install "$build" --prefix "$work/prefix" >"$work/install.log"
chmod -R a+rX "$work/prefix"
bin=$work/prefix/bin
# The user may not reach the source tree (a clone in a private folder).
cp "$driver" "$work/try-as-user.sh"
chmod 644 "$work/try-as-user.sh"
driver=$work/try-as-user.sh

as_user() { # home, then the driver's variables
    home=$1
    shift
    mkdir -p "$home"
    # A clean environment, but for the sanitizers' settings of a sanitizer build.
    set -- HOME="$home" PATH=/usr/bin:/bin OZMIRA="$bin/ozmira" \
        ASAN_OPTIONS="${ASAN_OPTIONS:-}" UBSAN_OPTIONS="${UBSAN_OPTIONS:-}" "$@"
    if [ "$(id -u)" -eq 0 ]; then
        chown 65534:65534 "$home"
        setpriv --reuid=65534 --regid=65534 --clear-groups env -i "$@" sh "$driver"
    else
        env -i "$@" sh "$driver"
    fi
}

echo "== installed: the program's folder is not the user's to write"
chmod 555 "$bin"
as_user "$work/home1" EXPECT_LIST="$work/home1/.local/share/Ozmira/ozmira.person" NOT_LIST="$bin/ozmira.person"

echo "== a program folder the user may write keeps the list beside the program"
chmod 777 "$bin"
as_user "$work/home2" EXPECT_LIST="$bin/ozmira.person" NOT_LIST="$work/home2/.local/share/Ozmira"

echo "== a list already kept beside the program stays there"
: >"$bin/ozmira.person.new"
mv "$bin/ozmira.person.new" "$bin/ozmira.person"  # an empty list of the user's
chmod 666 "$bin/ozmira.person"
chmod 555 "$bin"
# Written in place: the folder takes no new file. Its old content is kept in
# the user's data folder only while the new one is written.
as_user "$work/home3" EXPECT_LIST="$bin/ozmira.person" NOT_LIST="$work/home3/.local/share/Ozmira/ozmira.person"

[ "$(id -u)" -eq 0 ] || exit 0
echo "== a list root left beside the program is not taken over by a user"
chmod 755 "$bin"
chown 0:0 "$bin/ozmira.person"
chmod 644 "$bin/ozmira.person"
before=$(cksum <"$bin/ozmira.person")
as_user "$work/home4" EXPECT_LIST="$work/home4/.local/share/Ozmira/ozmira.person"
[ "$(cksum <"$bin/ozmira.person")" = "$before" ] || { echo "FAILED: root's list was changed"; exit 1; }

echo "== root running an installed program keeps its list in its own data folder"
# Installed under a system folder, as a package installs it; root may write
# there, and must not.
system=$(mktemp -d /opt/ozmira-install-test.XXXXXX)
trap 'chmod -R u+w "$work" 2>/dev/null; rm -rf "$work" "$system"' EXIT
chmod 755 "$system"
cmake --install "$build" --prefix "$system" >>"$work/install.log"
mkdir -p "$work/root"
env -i HOME="$work/root" PATH=/usr/bin:/bin OZMIRA="$system/bin/ozmira" \
    ASAN_OPTIONS="${ASAN_OPTIONS:-}" UBSAN_OPTIONS="${UBSAN_OPTIONS:-}" \
    EXPECT_LIST="$work/root/.local/share/Ozmira/ozmira.person" NOT_LIST="$system/bin/ozmira.person" sh "$driver"
