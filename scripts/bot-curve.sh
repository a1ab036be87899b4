#!/usr/bin/env bash
# Measures the campaign's curve as the autoplay bot plays it: one whole-campaign run per seed, each
# with a fresh save, and a table of what each run showed.
#
#   scripts/bot-curve.sh [--skill novice|casual|expert] [--seeds "1 2 3 4 5"] [--levels 37]
#                        [--jobs 1] [--game build/release/app/railguard] [--content DIR]
#                        [--keep DIR]
#
# Per seed: the exit code, the save's "LevelProgress", the wall time, the share of levels won at
# the first try in the bands 1-5, 6-15, 16-25 and 26-37, the mean health lost on the won tries
# of each band, and the most tries any level took. Then the tries / health lost of every level
# per seed (the rows of docs/levels.md). The runs go one after another, so each wall time is its
# own; `--jobs N` runs N side by side (quicker, but the wall times then share the machine).
# `--content DIR` plays a changed copy of the content folder (to see what a level asks for: the
# same campaign without the upgrade steps, say, or without its props).
set -euo pipefail

skill=casual
seeds="1 2 3 4 5"
levels=37
game="$(dirname "$0")/../build/release/app/railguard"
keep=""
jobs=1
content=()
while [[ $# -gt 0 ]]; do
    case "$1" in
        --skill) skill="$2"; shift 2 ;;
        --seeds) seeds="$2"; shift 2 ;;
        --levels) levels="$2"; shift 2 ;;
        --game) game="$2"; shift 2 ;;
        --keep) keep="$2"; shift 2 ;;
        --jobs) jobs="$2"; shift 2 ;;
        --content) content=(--content "$2"); shift 2 ;;
        *) echo "usage: $0 [--skill novice|casual|expert] [--seeds \"1 2 3\"] [--levels N] [--jobs N] [--game PATH] [--content DIR] [--keep DIR]" >&2
           exit 2 ;;
    esac
done

work="${keep:-$(mktemp -d)}"
mkdir -p "$work"
[[ -n "$keep" ]] || trap 'rm -rf "$work"' EXIT

run_one() {
    local seed="$1" dir="$work/$skill-$seed"
    rm -rf "$dir" && mkdir -p "$dir/save"
    local start end rc=0
    start=$(date +%s.%N)
    "$game" --headless --autoplay --bot-skill "$skill" --levels "$levels" --seed "$seed" \
        --save-dir "$dir/save" "${content[@]}" > "$dir/out.txt" 2> "$dir/err.txt" || rc=$?
    end=$(date +%s.%N)
    echo "$rc" > "$dir/rc"
    awk -v a="$start" -v b="$end" 'BEGIN { printf "%.1f", b - a }' > "$dir/wall"
}

running=0
for seed in $seeds; do
    run_one "$seed" &
    running=$((running + 1))
    if [[ $running -ge $jobs ]]; then
        wait -n
        running=$((running - 1))
    fi
done
wait

# One row per seed and one for all of them: first-try wins per band in percent, mean health lost
# on the won tries of each band, the most tries of any level, the most pips lost at one moment.
summary() {
    awk -v label="$1" -v rc="$2" -v wall="$3" -v progress="$4" '
        function band(l) { return l <= 5 ? 1 : l <= 15 ? 2 : l <= 25 ? 3 : 4 }
        FNR == 1 { run++ }
        $1 == "level" && ($3 == "won" || $3 == "lost") {
            l = $2 - 100000
            key = run ":" l
            tries[key]++
            for (i = 1; i < NF; i++) {
                if ($i == "hurt") hurt = $(i + 1)
                if ($i == "worst" && $(i + 1) > worst) worst = $(i + 1)
            }
            if ($3 == "won") {
                if (tries[key] == 1) first[band(l)]++
                hurtSum[band(l)] += hurt
                wins[band(l)]++
            }
        }
        END {
            most = 0
            for (k in tries) if (tries[k] > most) most = tries[k]
            printf "| %s | %s | %s | %s |", label, rc, progress, wall
            size[1] = 5; size[2] = 10; size[3] = 10; size[4] = 12
            for (b = 1; b <= 4; b++) printf " %d%% |", 100 * first[b] / (size[b] * run) + 0.5
            for (b = 1; b <= 4; b++) printf " %s |", wins[b] ? sprintf("%.2f", hurtSum[b] / wins[b]) : "-"
            printf " %d | %d |\n", most, worst
        }' "${@:5}"
}

printf "skill %s, %s levels\n\n" "$skill" "$levels"
printf "| seed | exit | progress | wall s | first try 1-5 | 6-15 | 16-25 | 26-37 | hurt 1-5 | 6-15 | 16-25 | 26-37 | most tries | worst drop |\n"
printf "|---|---|---|---|---|---|---|---|---|---|---|---|---|---|\n"
outs=()
for seed in $seeds; do
    dir="$work/$skill-$seed"
    progress=$(grep -o '"LevelProgress"[^,}]*' "$dir/save/save.json" 2> /dev/null | grep -o '[0-9]*$' || echo -)
    summary "$seed" "$(cat "$dir/rc")" "$(cat "$dir/wall")" "$progress" "$dir/out.txt"
    outs+=("$dir/out.txt")
done
summary "all" "" "" "" "${outs[@]}"
printf "\nfirst try: the levels of the band won at the first try (a level not reached counts as not);\n"
printf "hurt: mean pips lost on the won tries (over all their nodes); worst drop: the most pips lost\n"
printf "at one moment in any try.\n"

printf "\nper level: tries / health lost over those tries\n\n"
printf "| level |"
for seed in $seeds; do printf " seed %s |" "$seed"; done
printf "\n|---|"
for seed in $seeds; do printf "%s" "---|"; done
printf "\n"
for l in $(seq 1 "$levels"); do
    printf "| %d |" "$l"
    for seed in $seeds; do
        awk -v id=$((100000 + l)) '
            $1 == "level" && $2 == id && ($3 == "won" || $3 == "lost") {
                t++; for (i = 1; i < NF; i++) if ($i == "hurt") h += $(i + 1)
            }
            END { if (t) printf " %d / %d |", t, h; else printf " - |" }' "$work/$skill-$seed/out.txt"
    done
    printf "\n"
done
