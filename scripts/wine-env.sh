# Sourced by the scripts that run Windows programs here: picks the project's private
# Wine prefix and makes it on first use. Never points at a user's own prefix.
: "${QEL_WINEPREFIX:=${XDG_CACHE_HOME:-$HOME/.cache}/qel-explorer/wineprefix}"
export WINEPREFIX="$QEL_WINEPREFIX"
export WINEARCH=win64
export WINEDEBUG="${WINEDEBUG:--all}"
export WINEDLLOVERRIDES="mscoree=;mshtml=;winemenubuilder.exe="
export QEL_PRIVATE_PREFIX=1
WINE=$(command -v wine64 || command -v wine)

qel_make_prefix() {
  # Drive Q: is the prefix's "offline-drive" folder, there or not: the tests of tabs whose
  # drive goes and comes make and move that folder.
  [ -d "$WINEPREFIX/dosdevices" ] && ln -sfn ../offline-drive "$WINEPREFIX/dosdevices/q:"
  [ -f "$WINEPREFIX/.qel-ready" ] && return 0
  mkdir -p "$WINEPREFIX"
  "$WINE" wineboot -i >/dev/null 2>&1
  # Without a window manager every hide of a top-level window stalls for seconds
  # unless Wine manages no windows itself; silence audio too.
  "$WINE" reg add 'HKCU\Software\Wine\X11 Driver' /v Managed /t REG_SZ /d N /f >/dev/null 2>&1
  "$WINE" reg add 'HKCU\Software\Wine\Drivers' /v Audio /t REG_SZ /d "" /f >/dev/null 2>&1
  wineserver -w
  ln -sfn ../offline-drive "$WINEPREFIX/dosdevices/q:"
  touch "$WINEPREFIX/.qel-ready"
}

# Starts Xvfb on a free display when there is none; QEL_STARTED_XVFB holds its pid.
# Runs started at the same moment (two test runs on one machine) see the same number
# free: the Xvfb whose pid the display's lock file holds keeps it, the other one ends and
# the next number is tried. Two runs on one display would move each other's pointer and
# take each other's focus.
qel_ensure_display() {
  QEL_STARTED_XVFB=
  if [ -n "${DISPLAY:-}" ]; then return 0; fi
  local n=90 pid owner
  while :; do
    while [ -e "/tmp/.X$n-lock" ] || [ -e "/tmp/.X11-unix/X$n" ]; do n=$((n + 1)); done
    Xvfb ":$n" -screen 0 1280x800x24 -nolisten tcp >/dev/null 2>&1 &
    pid=$!
    for _ in $(seq 300); do
      owner=$(tr -d ' \n' 2>/dev/null <"/tmp/.X$n-lock" || true)
      if [ "$owner" = "$pid" ] && [ -e "/tmp/.X11-unix/X$n" ]; then
        QEL_STARTED_XVFB=$pid
        export DISPLAY=":$n"
        return 0
      fi
      if [ -n "$owner" ] && [ "$owner" != "$pid" ]; then break; fi
      sleep 0.1
    done
    kill "$pid" 2>/dev/null || true
    wait "$pid" 2>/dev/null || true
    n=$((n + 1))
  done
}

qel_stop_display() {
  if [ -n "${QEL_STARTED_XVFB:-}" ]; then kill "$QEL_STARTED_XVFB" 2>/dev/null; wait "$QEL_STARTED_XVFB" 2>/dev/null; fi
  QEL_STARTED_XVFB=
}
