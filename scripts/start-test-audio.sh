# Sourced by scripts/test.sh before the tests: starts a PulseAudio server with
# a null sink ("nullsink", monitor "nullsink.monitor") for the speech tests
# and exports PULSE_SERVER. The server ends with the shell that sourced this
# (a trap on EXIT) and in any case when its runtime folder is gone.
# Works as root; never waits more than a few seconds; never fails the caller.

wm_start_test_audio() {
  if ! command -v pulseaudio >/dev/null 2>&1; then
    echo "start-test-audio: pulseaudio is not installed; real-audio speech tests will fail under CI" >&2
    return 0
  fi
  local dir
  dir=$(mktemp -d /tmp/wordmere-audio.XXXXXX) || return 0
  chmod 700 "$dir"
  cat >"$dir/test.pa" <<PA
load-module module-native-protocol-unix socket=$dir/native auth-anonymous=1
load-module module-null-sink sink_name=nullsink norewinds=1 sink_properties=device.description=NullSink
set-default-sink nullsink
PA
  # Its own runtime, state and config folders, so that nothing of a user's
  # session (or root's) is touched and no other server is found.
  mkdir -p "$dir/runtime" "$dir/home"
  chmod 700 "$dir/runtime"
  (
    export XDG_RUNTIME_DIR="$dir/runtime" HOME="$dir/home" XDG_CONFIG_HOME="$dir/home/.config"
    unset PULSE_SERVER DBUS_SESSION_BUS_ADDRESS
    exec pulseaudio --daemonize=no -n -F "$dir/test.pa" --exit-idle-time=-1 --use-pid-file=no \
      --disallow-exit=yes --log-target=file:"$dir/pulseaudio.log" </dev/null >/dev/null 2>&1
  ) &
  local pid=$!
  local i
  for i in $(seq 1 50); do
    [ -S "$dir/native" ] && break
    kill -0 "$pid" 2>/dev/null || break
    sleep 0.1
  done
  if [ ! -S "$dir/native" ]; then
    echo "start-test-audio: the sound server did not start (see $dir/pulseaudio.log)" >&2
    kill "$pid" 2>/dev/null
    return 0
  fi
  export PULSE_SERVER="unix:$dir/native"
  export WORDMERE_TEST_AUDIO_PID="$pid"
  export WORDMERE_TEST_AUDIO_DIR="$dir"
  # shellcheck disable=SC2064
  trap "kill $pid 2>/dev/null || true; rm -rf '$dir' || true" EXIT
  echo "start-test-audio: PulseAudio with a null sink at $PULSE_SERVER (pid $pid)" >&2
}

wm_start_test_audio
unset -f wm_start_test_audio
