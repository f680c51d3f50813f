# Sourced by the scripts that show windows on a virtual X display.

# start_virtual_screen: starts Xvfb with a screen of the line PCs' size (1366×768) on the first
# free display, exports DISPLAY and returns once the display answers. The server's process id
# is in VIRTUAL_SCREEN_PID, for the caller to stop it.
start_virtual_screen() {
  local display_number=90
  while [ -e "/tmp/.X$display_number-lock" ]; do display_number=$((display_number + 1)); done
  Xvfb ":$display_number" -screen 0 1366x768x24 -nolisten tcp >/dev/null 2>&1 &
  VIRTUAL_SCREEN_PID=$!
  export DISPLAY=:$display_number
  for _ in $(seq 50); do xdotool getdisplaygeometry >/dev/null 2>&1 && break; sleep 0.1; done
}
