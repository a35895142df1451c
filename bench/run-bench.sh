#!/usr/bin/env bash
# Runs the HTTP server benchmark: our server (BenchServer, plain and TLS) and,
# when nginx is installed, nginx serving the same files with the same
# certificate, each driven by HTTPServerBench over keep-alive connections on
# 127.0.0.1. Prints one result line per cell and run, then a Markdown table of
# the medians over the runs.
#
#   bench/run-bench.sh BUILD_DIR [RUNS] [SECONDS]
#
# BUILD_DIR holds bench/BenchServer and bench/HTTPServerBench (build them with
# `cmake --build BUILD_DIR --target bench`). SECONDS (default 3) is the
# measured time of a cell after a 0.5 s warm-up; the 10 MiB cells get twice
# that. NGINX_WORKERS (default "1 auto") lists the nginx worker counts to run.
# Everything started here is stopped on exit.
set -euo pipefail

build=${1:?usage: run-bench.sh BUILD_DIR [RUNS] [SECONDS]}
runs=${2:-3}
seconds=${3:-3}
nginxWorkers=${NGINX_WORKERS-1 auto}
server=$(realpath "$build/bench/BenchServer")
driver=$(realpath "$build/bench/HTTPServerBench")

work=$(mktemp -d /tmp/http-bench.XXXXXX)
chmod 755 "$work"
pids=()
nginxPids=()
cleanup() {
  for pid in "${nginxPids[@]}"; do kill -QUIT "$pid" 2>/dev/null || true; done
  for pid in "${pids[@]}"; do kill -TERM "$pid" 2>/dev/null || true; done
  for pid in "${pids[@]}" "${nginxPids[@]}"; do
    for _ in $(seq 50); do kill -0 "$pid" 2>/dev/null || break; sleep 0.1; done
  done
  rm -rf "$work"
}
trap cleanup EXIT

# The served files and a P-256 certificate for 127.0.0.1, world-readable for
# nginx's unprivileged workers.
mkdir -p "$work/root"
head -c 1024 /dev/urandom > "$work/root/1k.bin"
head -c $((10 * 1024 * 1024)) /dev/urandom > "$work/root/10m.bin"
openssl req -x509 -newkey ec -pkeyopt ec_paramgen_curve:P-256 -nodes -keyout "$work/key.pem" -out "$work/cert.pem" \
  -subj /CN=127.0.0.1 -addext subjectAltName=IP:127.0.0.1 -days 2 2>/dev/null
chmod -R a+rX "$work"

# Starts a BenchServer and waits for the port it reports in $work/NAME.port.
start_ours() {
  local name=$1; shift
  ORV_REGISTRY="$work/registry.db" "$server" --root "$work/root" "$@" > "$work/$name.port" 2> "$work/$name.err" &
  pids+=($!)
  for _ in $(seq 100); do [ -s "$work/$name.port" ] && break; sleep 0.05; done
}

# A free loopback port, as the kernel would hand one out.
free_port() { python3 -c 'import socket; s=socket.socket(); s.bind(("127.0.0.1",0)); print(s.getsockname()[1])'; }

declare -A plainPort tlsPort
start_ours plain
start_ours tls --tls "$work/cert.pem" "$work/key.pem"
plainPort[ours]=$(awk '{print $2}' "$work/plain.port")
tlsPort[ours]=$(awk '{print $2}' "$work/tls.port")
targets=(ours)

if command -v nginx > /dev/null; then
  user=""
  [ "$(id -u)" = 0 ] && user="user nobody nogroup;"
  for workers in $nginxWorkers; do
    name="nginx-$workers"
    plain=$(free_port); tls=$(free_port)
    mkdir -p "$work/$name"
    cat > "$work/$name/nginx.conf" <<CONF
$user
worker_processes $workers;
pid $work/$name/nginx.pid;
error_log $work/$name/error.log warn;
events { worker_connections 4096; }
http {
  access_log off;
  sendfile on;
  tcp_nopush on;
  keepalive_timeout 65;
  keepalive_requests 10000000;
  default_type application/octet-stream;
  client_body_temp_path $work/$name/body;
  proxy_temp_path $work/$name/proxy;
  fastcgi_temp_path $work/$name/fastcgi;
  uwsgi_temp_path $work/$name/uwsgi;
  scgi_temp_path $work/$name/scgi;
  server {
    listen 127.0.0.1:$plain;
    listen 127.0.0.1:$tls ssl;
    ssl_certificate $work/cert.pem;
    ssl_certificate_key $work/key.pem;
    root $work/root;
    location = /hello {
      default_type "text/plain; charset=UTF-8";
      return 200 "Hello, world";
    }
  }
}
CONF
    nginx -p "$work/$name" -e "$work/$name/error.log" -c "$work/$name/nginx.conf"
    for _ in $(seq 50); do [ -s "$work/$name/nginx.pid" ] && break; sleep 0.1; done
    nginxPids+=("$(cat "$work/$name/nginx.pid")")
    plainPort[$name]=$plain
    tlsPort[$name]=$tls
    targets+=("$name")
  done
fi

results="$work/results.txt"
for run in $(seq "$runs"); do
  for target in "${targets[@]}"; do
    for resource in hello 1k.bin 10m.bin; do
      case $resource in
        hello) expect=12; cellSeconds=$seconds ;;
        1k.bin) expect=1024; cellSeconds=$seconds ;;
        10m.bin) expect=$((10 * 1024 * 1024)); cellSeconds=$((2 * seconds)) ;;
      esac
      for scheme in http https; do
        if [ $scheme = http ]; then port=${plainPort[$target]}; else port=${tlsPort[$target]}; fi
        for connections in 1 256; do
          "$driver" --url "$scheme://127.0.0.1:$port/$resource" --cacert "$work/cert.pem" \
            --connections "$connections" --duration "$cellSeconds" --expect-bytes "$expect" \
            --label "run=$run server=$target resource=$resource scheme=$scheme" | tee -a "$results" || true
        done
      done
    done
  done
done

# The median run of each cell by requests per second, with that run's latencies.
python3 - "$results" <<'PY'
import collections, sys
cells = collections.defaultdict(list)
order = []
for line in open(sys.argv[1]):
    fields = dict(part.split("=", 1) for part in line.split())
    key = (fields["server"], fields["resource"], fields["scheme"], int(fields["connections"]))
    if key not in cells: order.append(key)
    cells[key].append(fields)
print()
print("| server | resource | scheme | connections | req/s | MiB/s | p50 ms | p99 ms | errors |")
print("|---|---|---|---:|---:|---:|---:|---:|---:|")
for key in order:
    runs = sorted(cells[key], key=lambda f: float(f["rps"]))
    median = runs[len(runs) // 2]
    errors = sum(int(f["errors"]) for f in runs)
    print(f"| {key[0]} | {key[1]} | {key[2]} | {key[3]} | {float(median['rps']):.0f} | {float(median['MiBps']):.1f} "
          f"| {int(median['p50_us']) / 1000:.2f} | {int(median['p99_us']) / 1000:.2f} | {errors} |")
PY
