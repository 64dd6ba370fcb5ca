#!/usr/bin/env bash
# Runs the benchmarks on SQLite, then on a throwaway PostgreSQL cluster, and
# prints one table: each benchmark's time per iteration on both engines and,
# beside it, how many times longer it takes than the engine's own C library
# running the same statements in the same process (x raw). The ratio is the
# figure to compare between machines and between runs on a busy machine; and
# the peak resident memory of that benchmark alone, each run in a process of
# its own (MB).
#   scripts/bench.sh            every benchmark
#   scripts/bench.sh FILTER     those whose name matches FILTER (a regular
#                               expression, as --benchmark_filter takes it)
set -euo pipefail
cd "$(dirname "$0")/.."
FILTER="${1:-.}"

[ -f build/build.ninja ] || scripts/setup.sh --tests
cmake --build build --target ra_bench ra_reports > /dev/null

out="$(mktemp -d)"
trap 'rm -rf "$out"' EXIT
export QT_QPA_PLATFORM=offscreen

# Each benchmark runs in a process of its own, so that its peak memory is its
# alone: no earlier benchmark's databases, caches or pages are still held.
build/ra_bench --benchmark_list_tests --benchmark_filter="$FILTER" 2>/dev/null \
    | sed 's/[][\\.^$*+?(){}|]/\\&/g; s/.*/^&$/' > "$out/names"
cat > "$out/each.sh" <<'RUN'
#!/bin/sh
# usage: each.sh NAMES: every benchmark named in the file NAMES, one process each.
while IFS= read -r name; do
    build/ra_bench --benchmark_filter="$name" || exit 1
done < "$1"
RUN
chmod +x "$out/each.sh"

echo "== Benchmarks on SQLite" >&2
RA_TEST_BACKEND=sqlite RA_BENCH_TABLE="$out/sqlite.tsv" "$out/each.sh" "$out/names" >&2

echo "== Benchmarks on PostgreSQL" >&2
# pg_virtualenv starts a private cluster on loopback and sets the PG* variables.
pg_virtualenv -t -o "max_connections=300" sh -c \
    "RA_TEST_BACKEND=postgresql RA_BENCH_TABLE='$out/postgresql.tsv' '$out/each.sh' '$out/names'" >&2

touch "$out/sqlite.tsv" "$out/postgresql.tsv"
echo
awk -F '\t' '
    {
        engine = (FILENAME ~ /sqlite\.tsv$/) ? 1 : 2
        name = $1; sub(/\/iterations:[0-9]+$/, "", name)
        if (!(name in seen)) { seen[name] = 1; order[++n] = name }
        peak = ($5 == "") ? "-" : $5
        cell[name, engine] = ($3 == "error") ? sprintf("%12s %8s %7s", "error", "", "") : sprintf("%12.3f %8s %7s", $3, $4, peak)
    }
    END {
        printf "%-45s %12s %8s %7s   %12s %8s %7s\n", "Benchmark", "SQLite ms", "x raw", "MB", "PgSQL ms", "x raw", "MB"
        for (i = 1; i <= n; i++) {
            s = ((order[i], 1) in cell) ? cell[order[i], 1] : sprintf("%12s %8s %7s", "-", "", "")
            p = ((order[i], 2) in cell) ? cell[order[i], 2] : sprintf("%12s %8s %7s", "-", "", "")
            printf "%-45s %s   %s\n", order[i], s, p
        }
    }' "$out/sqlite.tsv" "$out/postgresql.tsv"
