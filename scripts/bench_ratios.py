#!/usr/bin/env python3
"""Summarises combat_bench JSON runs: per benchmark the median time per frame across repetitions, its
spread (min-max relative to the median, and the coefficient of variation), the allocation counters, and
ours / floor ratios taken from the same run.

    build/release/bench/combat_bench --benchmark_enable_random_interleaving=true \
        --benchmark_format=json > run.json
    python3 scripts/bench_ratios.py run.json [more runs...]
"""
import json
import statistics
import sys
from collections import defaultdict


def summarise(path):
    data = json.load(open(path))
    reps = defaultdict(list)
    counters = {}
    for b in data["benchmarks"]:
        if b.get("run_type") != "iteration":
            continue
        name = b["run_name"].split("/iterations")[0]
        reps[name].append(b["real_time"])
        counters[name] = {k: b[k] for k in ("allocs_per_frame", "library_allocs_per_frame", "bullets", "draws")
                          if k in b}
    print(f"== {path}")
    medians = {}
    for name, times in sorted(reps.items()):
        med = statistics.median(times)
        medians[name] = med
        spread = (max(times) - min(times)) / med * 100
        cv = statistics.pstdev(times) / statistics.mean(times) * 100
        extra = " ".join(f"{k}={v:g}" for k, v in counters[name].items())
        print(f"  {name:28s} median {med:9.1f} us  spread {spread:5.1f} %  cv {cv:4.1f} %  n={len(times)}  {extra}")
    for n in ("11", "101"):
        ours, bare = medians.get(f"BM_CombatFrame_Ours/{n}"), medians.get(f"BM_CombatFrame_Bare/{n}")
        if ours and bare:
            print(f"  ours / floor at {n:>3}: {ours / bare:.2f} x")
    if all(k in medians for k in ("BM_CombatFrame_Ours/11", "BM_CombatFrame_Ours/101",
                                  "BM_CombatFrame_Bare/11", "BM_CombatFrame_Bare/101")):
        ours = (medians["BM_CombatFrame_Ours/101"] - medians["BM_CombatFrame_Ours/11"]) / 90
        bare = (medians["BM_CombatFrame_Bare/101"] - medians["BM_CombatFrame_Bare/11"]) / 90
        print(f"  cost per extra character, 11 -> 101: ours {ours:.1f} us, floor {bare:.1f} us ({ours / bare:.2f} x)")
    if "BM_CombatFrame_Debris/11/20" in medians and "BM_CombatFrame_Debris/11/0" in medians:
        print(f"  debris / none at 11: {medians['BM_CombatFrame_Debris/11/20'] / medians['BM_CombatFrame_Debris/11/0']:.2f} x")
    if "BM_DrawList_Ours/101" in medians and "BM_CombatFrame_Ours/101" in medians:
        print(f"  draw list / frame at 101: {medians['BM_DrawList_Ours/101'] / medians['BM_CombatFrame_Ours/101']:.2f} x")


for p in sys.argv[1:]:
    summarise(p)
