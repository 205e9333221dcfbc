#!/bin/sh
# A throwaway PostgreSQL cluster for the storage tests, from Debian's
# postgresql package: made in a fresh temporary folder, listening on
# 127.0.0.1 at a free port, never touching a cluster of the machine.
#
#   pg_cluster.sh start STATE   starts one; STATE gets its folder and address
#   pg_cluster.sh stop STATE    stops it and removes the folder
#
# The server refuses to run as root: as root, the cluster runs as the
# postgres user (or nobody) through runuser.
set -eu
action=$1
state=$2

bin=$(ls -d /usr/lib/postgresql/*/bin 2>/dev/null | sort -V | tail -n 1)
if [ -z "$bin" ] || [ ! -x "$bin/initdb" ]; then
    echo "pg_cluster.sh: no PostgreSQL server programs (apt-get install postgresql)" >&2
    exit 1
fi

as_owner() {
    if [ "$(id -u)" -eq 0 ]; then
        runuser -u "$owner" -- "$@"
    else
        "$@"
    fi
}

owner=$(id -un)
if [ "$(id -u)" -eq 0 ]; then
    if id postgres >/dev/null 2>&1; then owner=postgres; else owner=nobody; fi
fi

case $action in
start)
    [ -f "$state" ] && "$0" stop "$state" || true
    dir=$(mktemp -d /tmp/porotta-pg.XXXXXX)
    chmod 755 "$dir"
    [ "$(id -u)" -eq 0 ] && chown "$owner" "$dir"
    echo "dir=$dir" >"$state"
    as_owner "$bin/initdb" -D "$dir/data" -U ranking --auth=trust --no-locale -E UTF8 \
        --no-sync >"$dir/initdb.log" 2>&1 || { cat "$dir/initdb.log" >&2; exit 1; }
    # A free port: try a few at random in the dynamic range.
    for try in 1 2 3 4 5 6 7 8; do
        port=$(( 20000 + $(od -An -N2 -tu2 /dev/urandom) % 30000 ))
        if as_owner "$bin/pg_ctl" -D "$dir/data" -l "$dir/server.log" -w -t 30 start \
            -o "-p $port -k $dir -c listen_addresses=127.0.0.1 -F -c max_connections=100" \
            >/dev/null 2>&1; then
            as_owner "$bin/createdb" -h 127.0.0.1 -p "$port" -U ranking ranking_test
            echo "url=postgresql://ranking@127.0.0.1:$port/ranking_test" >>"$state"
            exit 0
        fi
    done
    cat "$dir/server.log" >&2
    exit 1
    ;;
stop)
    [ -f "$state" ] || exit 0
    dir=$(sed -n 's/^dir=//p' "$state")
    if [ -n "$dir" ] && [ -d "$dir" ]; then
        as_owner "$bin/pg_ctl" -D "$dir/data" -m immediate stop >/dev/null 2>&1 || true
        rm -rf "$dir"
    fi
    rm -f "$state"
    ;;
*)
    echo "usage: pg_cluster.sh start|stop STATE" >&2
    exit 2
    ;;
esac
