#!/usr/bin/env bash
# Runs `arena sim` on a Slurm cluster: a job array of N shards (one `arena sim --shard K/N` per task, on
# the cores Slurm gives the task) and a merge job that starts once every shard has succeeded and writes
# the table, the JSON lines and the report of the whole run. See docs/simulation.md.
#
#   scripts/sim-slurm.sh --levels A-B --seeds C-D --shards N --out DIR
#                        [--arena PATH] [--content DIR] [--cpus-per-task C] [--wait] [-- SBATCH ARGS...]
#
# DIR must be on a file system every node sees. It gets shard-K.jsonl and shard-K.log per task, then
# table.txt, merged.jsonl, report/index.html and merge.log. --wait returns once the merge has ended,
# with its exit code. Arguments after -- go to both sbatch calls (--partition, --account, --time, ...).
set -euo pipefail

usage() { echo "usage: $0 --levels A-B --seeds C-D --shards N --out DIR [--arena PATH] [--content DIR] [--cpus-per-task C] [--wait] [-- SBATCH ARGS...]" >&2; exit 2; }

levels="" seeds="" shards="" out="" content="" cpus=1 wait=0
arena=$(command -v arena || true)
here=$(cd "$(dirname "$0")/.." && pwd)
[ -z "$arena" ] && [ -x "$here/build/release/app/arena" ] && arena="$here/build/release/app/arena"
extra=()
while [ $# -gt 0 ]; do
  case "$1" in
    --levels) levels=${2:?}; shift 2 ;;
    --seeds) seeds=${2:?}; shift 2 ;;
    --shards) shards=${2:?}; shift 2 ;;
    --out) out=${2:?}; shift 2 ;;
    --arena) arena=${2:?}; shift 2 ;;
    --content) content=${2:?}; shift 2 ;;
    --cpus-per-task) cpus=${2:?}; shift 2 ;;
    --wait) wait=1; shift ;;
    --) shift; extra=("$@"); break ;;
    *) echo "$0: unknown argument '$1'" >&2; usage ;;
  esac
done
[ -n "$levels" ] && [ -n "$seeds" ] && [ -n "$shards" ] && [ -n "$out" ] || usage
[[ "$shards" =~ ^[1-9][0-9]*$ ]] || { echo "$0: --shards takes a whole number >= 1, not '$shards'" >&2; exit 2; }
[ -n "$arena" ] && [ -x "$arena" ] || { echo "$0: no arena executable; give --arena PATH" >&2; exit 2; }
command -v sbatch >/dev/null || { echo "$0: sbatch not found: is this a Slurm login node?" >&2; exit 2; }

mkdir -p "$out"
out=$(cd "$out" && pwd)
arena=$(cd "$(dirname "$arena")" && pwd)/$(basename "$arena")
content_flag=""
[ -n "$content" ] && content_flag="--content $(printf '%q' "$(cd "$content" && pwd)")"

# The task script: the same run on every task, its own slice by the array index.
cat > "$out/shard.sh" <<TASK
#!/usr/bin/env bash
set -euo pipefail
k=\$SLURM_ARRAY_TASK_ID
exec "$arena" sim --levels $levels --seeds $seeds $content_flag --jobs \${SLURM_CPUS_PER_TASK:-1} \\
  --shard \$k/$shards --out "$out/shard-\$k.jsonl" > "$out/shard-\$k.table.txt"
TASK
cat > "$out/merge.sh" <<MERGE
#!/usr/bin/env bash
set -euo pipefail
files=()
for k in \$(seq 1 $shards); do files+=("$out/shard-\$k.jsonl"); done
exec "$arena" sim merge "\${files[@]}" $content_flag --out "$out/merged.jsonl" --report "$out/report" > "$out/table.txt"
MERGE
chmod +x "$out/shard.sh" "$out/merge.sh"

array=$(sbatch --parsable --job-name=arena-sim --array=1-"$shards" --cpus-per-task="$cpus" \
  --output="$out/shard-%a.log" "${extra[@]}" "$out/shard.sh")
array=${array%%;*}
wait_flag=()
[ "$wait" = 1 ] && wait_flag=(--wait)
echo "arena sim on Slurm: job array $array ($shards shards), output in $out"
merge=$(sbatch --parsable --job-name=arena-sim-merge --dependency=afterok:"$array" --kill-on-invalid-dep=yes \
  --output="$out/merge.log" "${wait_flag[@]}" "${extra[@]}" "$out/merge.sh") || {
  echo "$0: the merge job failed; see $out/merge.log and $out/shard-*.log" >&2; exit 1; }
echo "arena sim on Slurm: merge job ${merge%%;*} writes $out/table.txt, $out/merged.jsonl and $out/report/index.html"
