# Sourced by the scripts that use a program under Wine as a user would:
# start_x_session starts an X server of its own (Xvfb, on a display nobody
# uses, told by the server itself) with a window manager (openbox), sets
# DISPLAY, and adds both to the caller's `pids`. It needs the caller's
# `work` folder and `fail` function.
start_x_session() {
  Xvfb -displayfd 5 -screen 0 1280x1024x24 -nolisten tcp 5>"$work/display" >/dev/null 2>&1 &
  pids+=($!)
  for _ in $(seq 1 40); do
    [ -s "$work/display" ] && break
    sleep 0.5
  done
  [ -s "$work/display" ] || fail "Xvfb did not start"
  export DISPLAY=:$(cat "$work/display")
  openbox >/dev/null 2>&1 &
  pids+=($!)
}
