#!/bin/sh
# Run inside dbus-run-session: starts gnome-keyring's Secret Service with an unlocked login
# keyring under the test's own directory, writes the bus address to $1/address once the
# service answers, then stays until the test ends it (at most five minutes).
state=$1
export XDG_DATA_HOME="$state/data" XDG_RUNTIME_DIR="$state/run" HOME="$state/home"
mkdir -p "$XDG_DATA_HOME" "$XDG_RUNTIME_DIR" "$HOME"
chmod 700 "$XDG_RUNTIME_DIR"
printf 'test-keyring-password' | gnome-keyring-daemon --foreground --unlock --components=secrets >"$state/daemon.log" 2>&1 &
i=0
until dbus-send --session --print-reply --dest=org.freedesktop.DBus /org/freedesktop/DBus \
    org.freedesktop.DBus.NameHasOwner string:org.freedesktop.secrets 2>/dev/null | grep -q true; do
  i=$((i + 1))
  [ "$i" -gt 200 ] && exit 1
  sleep 0.05
done
printf '%s' "$DBUS_SESSION_BUS_ADDRESS" >"$state/address.tmp"
mv "$state/address.tmp" "$state/address"
exec sleep 300
