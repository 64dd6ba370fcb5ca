#!/usr/bin/env bash
# Runs the benchmarks on SQLite, then on a throwaway PostgreSQL cluster, and
# prints one table: each benchmark's time per iteration on both engines and,
# beside it, how many times longer it takes than the engine's own C library
# running the same statements in the same process (x raw). The ratio is the
# figure to compare between machines and between runs on a busy machine; and
# the peak resident memory of that benchmark alone, each run in a process of
# its own (MB).
#   scripts/bench.sh            every benchmark, on tables of a hospital's register
#   scripts/bench.sh FILTER     those whose name matches FILTER (a regular
#                               expression, as --benchmark_filter takes it)
#   scripts/bench.sh --small [FILTER]
#                               each benchmark once, on tables of a few hundred
#                               rows (CI: to show that every one still runs)
#   scripts/bench.sh --large [FILTER]
#                               the register browser, the grouped list, the
#                               posting and the receiving post benchmarks (or
#                               those FILTER names) on a
#                               register of ten hospitals, 1,000,000 assets; the
#                               column "us/asset" shows whether the cost per
#                               asset stays as at the default size. Long (seeding
#                               alone takes minutes); not for CI.
# A benchmark that fails (an error, a refusal shown to its user, a crash) is
# shown as "error" in the table, the others still run, and the script ends
# with status 1.
set -euo pipefail
cd "$(dirname "$0")/.."
ONCE=()
if [ "${1:-}" = "--small" ]; then
    export RA_BENCH_SIZE=small
    ONCE=(--benchmark_min_time=0)
    shift
fi
DEFAULT_FILTER=.
# The throwaway PostgreSQL cluster's settings. A server holding ten hospitals'
# registers is given a cache that holds them (the engine's default of 128 MB
# of shared buffers is less than the register of a million assets and its
# index): the large size starts its cluster with 512 MB.
PG_SETTINGS=(-o max_connections=300)
if [ "${1:-}" = "--large" ]; then
    export RA_BENCH_SIZE=large
    PG_SETTINGS+=(-o shared_buffers=512MB)
    DEFAULT_FILTER='Search_|GroupedList|Posting_|ReceivingPost'
    shift
fi
FILTER="${1:-$DEFAULT_FILTER}"

[ -f build/build.ninja ] || scripts/setup.sh --tests
cmake --build build --target ra_bench ra_reports > /dev/null

out="$(mktemp -d)"
trap 'rm -rf "$out"' EXIT
export QT_QPA_PLATFORM=offscreen

# Each benchmark runs in a process of its own, so that its peak memory is its
# alone: no earlier benchmark's databases, caches or pages are still held.
build/ra_bench --benchmark_list_tests --benchmark_filter="$FILTER" 2>/dev/null \
    | sed 's/[][\\.^$*+?(){}|]/\\&/g; s/.*/^&$/' > "$out/names"
[ -s "$out/names" ] || { echo "No benchmark matches $FILTER" >&2; exit 1; }
cat > "$out/each.sh" <<'RUN'
#!/bin/sh
# usage: each.sh NAMES [ARGS]: every benchmark named in the file NAMES, one
# process each; one that ends without reporting (a crash) gets an error line
# of its own in RA_BENCH_TABLE. Exit status 1 when any failed.
names="$1"; shift
status=0
while IFS= read -r name; do
    lines=$(cat "$RA_BENCH_TABLE" 2>/dev/null | wc -l)
    if ! build/ra_bench --benchmark_filter="$name" "$@"; then
        status=1
        if [ "$(cat "$RA_BENCH_TABLE" 2>/dev/null | wc -l)" -eq "$lines" ]; then
            plain=$(printf '%s' "$name" | sed 's/^\^//; s/\$$//; s/\\\(.\)/\1/g')
            printf '%s\t\terror\tcrashed\n' "$plain" >> "$RA_BENCH_TABLE"
        fi
    fi
done < "$names"
exit $status
RUN
chmod +x "$out/each.sh"

status=0
echo "== Benchmarks on SQLite" >&2
RA_TEST_BACKEND=sqlite RA_BENCH_TABLE="$out/sqlite.tsv" "$out/each.sh" "$out/names" "${ONCE[@]}" >&2 || status=1

echo "== Benchmarks on PostgreSQL" >&2
# pg_virtualenv starts a private cluster on loopback and sets the PG* variables.
pg_virtualenv -t "${PG_SETTINGS[@]}" sh -c \
    "RA_TEST_BACKEND=postgresql RA_BENCH_TABLE='$out/postgresql.tsv' '$out/each.sh' '$out/names' ${ONCE[*]:-}" >&2 || status=1

touch "$out/sqlite.tsv" "$out/postgresql.tsv"
echo
awk -F '\t' '
    {
        engine = (FILENAME ~ /sqlite\.tsv$/) ? 1 : 2
        name = $1; sub(/\/iterations:[0-9]+$/, "", name)
        if (!(name in seen)) { seen[name] = 1; order[++n] = name }
        peak = ($5 == "") ? "-" : $5
        per = ($6 == "") ? "-" : $6
        cell[name, engine] = ($3 == "error") ? sprintf("%12s %8s %7s %8s", "error", "", "", "") : sprintf("%12.3f %8s %7s %8s", $3, $4, peak, per)
    }
    END {
        printf "%-45s %12s %8s %7s %8s   %12s %8s %7s %8s\n", "Benchmark", "SQLite ms", "x raw", "MB", "us/asset", "PgSQL ms", "x raw", "MB", "us/asset"
        for (i = 1; i <= n; i++) {
            s = ((order[i], 1) in cell) ? cell[order[i], 1] : sprintf("%12s %8s %7s %8s", "-", "", "", "")
            p = ((order[i], 2) in cell) ? cell[order[i], 2] : sprintf("%12s %8s %7s %8s", "-", "", "", "")
            printf "%-45s %s   %s\n", order[i], s, p
        }
    }' "$out/sqlite.tsv" "$out/postgresql.tsv"
failed=$(awk -F '\t' '$3 == "error"' "$out/sqlite.tsv" "$out/postgresql.tsv" | wc -l)
if [ "$status" -ne 0 ] || [ "$failed" -ne 0 ]; then
    echo >&2
    echo "Benchmarks that failed:" >&2
    awk -F '\t' '$3 == "error" { e = (FILENAME ~ /sqlite\.tsv$/) ? "SQLite" : "PostgreSQL"; print "  " e ": " $1 ": " $4 }' \
        "$out/sqlite.tsv" "$out/postgresql.tsv" >&2
    exit 1
fi
