# Sourced by the play scripts. first_line_port FILE PID: the port a server
# (PID) prints as the first line of its output into FILE, once it has; empty
# when the server ends or says nothing within ten seconds.
first_line_port() {
  local port=""
  for _ in $(seq 100); do
    port="$(head -n 1 "$1")"
    [ -n "$port" ] && break
    kill -0 "$2" 2>/dev/null || break
    sleep 0.1
  done
  [[ "$port" =~ ^[0-9]+$ ]] && echo "$port"
  return 0
}
