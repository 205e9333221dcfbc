#!/bin/sh
# The ranking server under load on this machine's loopback, beside nginx
# serving a static file of the ranking page's size in the same run:
#
#   bench/ranking/measure.sh [BUILD_DIR [SECONDS]]   (default build, 10 s each)
#
# Measures registrations (each a different player, SQLite), then the ranking
# page and the submit page, then nginx's static file, each with wrk at 64
# connections on 2 threads. Afterwards the rows are counted: every 303 must
# be a row. Goals: ranking page >= 50 % of nginx's requests per second with
# p99 <= 20 ms; >= 2000 registrations a second; no error, no lost row.
# Needs wrk and nginx-light (scripts/install-deps.sh) and a build of
# porotta-ranking and bench/ranking/ranking_texts.
set -eu
here=$(cd "$(dirname "$0")" && pwd)
build=$(cd "${1:-$here/../../build}" && pwd)
seconds=${2:-10}
server=$build/server/porotta-ranking
texts_tool=$build/bench/ranking/ranking_texts
python=/usr/bin/python3
for need in "$server" "$texts_tool"; do
    [ -x "$need" ] || { echo "measure.sh: build $need first" >&2; exit 1; }
done
command -v wrk >/dev/null || { echo "measure.sh: needs wrk (apt-get install wrk)" >&2; exit 1; }
nginx=$(command -v nginx || echo /usr/sbin/nginx)
[ -x "$nginx" ] || { echo "measure.sh: needs nginx (apt-get install nginx-light)" >&2; exit 1; }

work=$(mktemp -d /tmp/ranking-bench.XXXXXX)
chmod 755 "$work"
pids=""
cleanup() {
    for pid in $pids; do kill "$pid" 2>/dev/null || true; done
    for pid in $pids; do wait "$pid" 2>/dev/null || true; done
    rm -rf "$work"
}
trap cleanup EXIT INT TERM

free_port() {
    "$python" -c 'import socket; s=socket.socket(); s.bind(("127.0.0.1",0)); print(s.getsockname()[1])'
}

port=$(free_port)
"$server" --listen "127.0.0.1:$port" --db "sqlite:$work/ranking.sqlite" \
    --max-registrations-per-minute 0 2>"$work/server.log" &
pids="$pids $!"
for _ in $(seq 100); do
    grep -q serving "$work/server.log" 2>/dev/null && break
    sleep 0.1
done
base=http://127.0.0.1:$port

# Enough different players for the whole run at many times the goal.
"$texts_tool" $((seconds * 40000)) 1 >"$work/texts"

run_wrk() {  # name, then wrk's arguments
    name=$1
    shift
    wrk -t2 -c64 -d"${seconds}s" --latency "$@" >"$work/$name.out" 2>&1
}
rate() { sed -n 's/^Requests\/sec: *//p' "$work/$1.out"; }
p99() { awk '$1 == "99%" { print $2 }' "$work/$1.out"; }
errors() {
    awk '/Non-2xx or 3xx responses:/ { n += $NF } /Socket errors:/ {
        for (i = 1; i <= NF; i++) if ($i ~ /^[0-9]+,?$/) { v = $i; sub(",", "", v); n += v } }
        END { print n + 0 }' "$work/$1.out"
}

THREADS=2 TEXTS="$work/texts" run_wrk register -s "$here/register.lua" "$base/"
counted=$(sed -n 's/^registered \([0-9]*\) refused.*/\1/p' "$work/register.out")
refused=$(sed -n 's/^registered [0-9]* refused \([0-9]*\)/\1/p' "$work/register.out")
rows=$("$python" -c 'import sqlite3,sys; print(sqlite3.connect(sys.argv[1]).execute("select count(*) from board").fetchone()[0])' "$work/ranking.sqlite")

curl -s -o "$work/page.html" "$base/ranking"
submit="$base/cgi-bin/ranking/rdiv.cgi?Y$("$texts_tool" 1 999999999 23456)"
run_wrk ranking "$base/ranking"
run_wrk submit "$submit"

# nginx with a file of the ranking page's size, one worker per core.
mkdir -p "$work/www" "$work/nginx"
cp "$work/page.html" "$work/www/ranking.html"
chmod -R a+rX "$work/www"
nport=$(free_port)
cat >"$work/nginx/nginx.conf" <<CONF
worker_processes auto;
pid $work/nginx/nginx.pid;
error_log $work/nginx/error.log;
events { worker_connections 1024; }
http {
    access_log off;
    default_type text/html;
    client_body_temp_path $work/nginx/body;
    proxy_temp_path $work/nginx/proxy;
    server { listen 127.0.0.1:$nport; root $work/www; }
}
CONF
"$nginx" -p "$work/nginx" -c "$work/nginx/nginx.conf" -g 'daemon off;' 2>"$work/nginx/start.log" &
pids="$pids $!"
for _ in $(seq 50); do
    curl -s -o /dev/null "http://127.0.0.1:$nport/ranking.html" && break
    sleep 0.1
done
run_wrk nginx "http://127.0.0.1:$nport/ranking.html"

page_bytes=$(wc -c <"$work/page.html")
"$python" - "$(rate ranking)" "$(p99 ranking)" "$(rate submit)" "$(p99 submit)" \
    "$(rate nginx)" "$(p99 nginx)" "$(rate register)" "$(p99 register)" "$counted" "$refused" \
    "$rows" "$(errors ranking)" "$(errors submit)" "$(errors register)" "$page_bytes" "$seconds" <<'PY'
import sys
(rank, rank99, sub, sub99, ngx, ngx99, reg, reg99, counted, refused, rows,
 rank_err, sub_err, reg_err, size, seconds) = sys.argv[1:]
def ms(text):
    return float(text[:-2]) if text.endswith("ms") else float(text[:-2]) / 1000 if text.endswith("us") else float(text[:-1]) * 1000
ratio = float(rank) / float(ngx)
print(f"ranking server on loopback, wrk 2 threads 64 connections, {seconds} s each; page {size} bytes")
print(f"{'':28}{'req/s':>10}{'p99':>10}")
for name, r, p in (("ranking page", rank, rank99), ("submit page", sub, sub99),
                   ("nginx, same-size file", ngx, ngx99), ("registrations (SQLite)", reg, reg99)):
    print(f"{name:28}{float(r):>10.0f}{p:>10}")
print(f"ranking page / nginx: {ratio:.0%} (goal >= 50 %), p99 {rank99} (goal <= 20 ms)")
print(f"registrations: {float(reg):.0f}/s (goal >= 2000); answered 303: {counted}, other: {refused}; "
      f"rows: {rows}")
ok = (ratio >= 0.5 and ms(rank99) <= 20 and float(reg) >= 2000 and int(refused) == 0
      and int(rows) >= int(counted) and int(rows) - int(counted) <= 64
      and int(rank_err) + int(sub_err) + int(reg_err) == 0)
print("goals met" if ok else "GOALS NOT MET")
sys.exit(0 if ok else 1)
PY
