#!/usr/bin/env python3
"""Builds the built-in word table (words/builtinwordtable.cpp) from words.txt.

The output is deterministic: the same words.txt always gives the same table.
The table keeps the shape of the game's original word list: the same size,
length spread, first and last entries, X words, repeat counts and the three
runs of entries that occur twice; only its words are our own.

Usage: maketable.py [--check | --output FILE]
  --check        compares instead of writing
  --output FILE  writes the table to FILE instead (the tests compare it)
"""
import collections
import hashlib
import pathlib
import random
import re
import shutil
import subprocess
import sys

HERE = pathlib.Path(__file__).resolve().parent
ROOT = HERE.parent.parent
OUTPUT = ROOT / "words" / "builtinwordtable.cpp"

WORD_COUNT = 2173
DISTINCT = 1689
REPEATED = 352
LENGTHS = {4: 19, 5: 114, 6: 232, 7: 316, 8: 405, 9: 346, 10: 293, 11: 209,
           12: 104, 13: 73, 14: 39, 15: 12, 16: 4, 17: 4, 18: 3}
FIRST = ["MOTORINO", "PIZZAIOLO", "NEGOZIO", "INFORMATICA", "AUTOMOBILE",
         "CICLISTA", "VIGILE", "CANTANTE", "TELEVISIONE", "PROFESSORE",
         "AVVOCATO", "CRICETO", "DIZIONARIO", "MAESTRA", "CUCINA",
         "ELETTRODOMESTICO", "DOCUMENTO", "BICICLETTA", "CUCCIOLO", "DOCCIA"]
LAST = ["PROCESSORE", "ANATROCCOLO", "FUCILE", "FUCILAZIONE", "ARIANO",
        "FUNZIONE", "FUNZIONANTE", "SCARAFAGGIO", "PERDENTE", "PERCUSSORE"]
X_WORDS = ["BAUXITE", "UXORICIDA", "UXORICIDIO", "UXORIO", "XILOFONO"]
# Words the table must hold: TRIANGOLO spelled with the letter O, and the one
# entry of 18 letters, ELETTROCARDIOGRAFO.
REQUIRED = ["TRIANGOLO", "ELETTROCARDIOGRAFO", "CALENDARIO", "OCCHIALI"]
NAMED_COUNTS = {"INFORMATICA": 7, "CALENDARIO": 7, "AUTOMOBILE": 7, "OCCHIALI": 6}
RUNS = [51, 28, 10]
# Counts of the other repeated words: a few four times, many three times,
# the rest twice (each run word occurs exactly twice on top of these).
OTHER_REPEATS = [4] * 3 + [3] * 107 + [2] * 149
SEED = 20240601


def read_pool():
    words = []
    seen = set()
    for line in (HERE / "words.txt").read_text(encoding="ascii").splitlines():
        if line.startswith("#"):
            continue
        for word in line.split():
            if not re.fullmatch(r"[A-IL-VZ]{4,18}", word):
                sys.exit(f"unusable word in words.txt: {word}")
            if word not in seen:
                seen.add(word)
                words.append(word)
    return words


def plan_counts(pool):
    """Returns {word: count} meeting the size, spread and repeat figures."""
    rng = random.Random(SEED)
    fixed = FIRST + LAST + X_WORDS + REQUIRED
    counts = {}
    for word in fixed:
        counts[word] = 1
    counts.update(NAMED_COUNTS)

    # Extra occurrences (beyond the first) still to place, per length, spread
    # in proportion to the number of entries of that length.
    extras_total = WORD_COUNT - DISTINCT
    free_extras = extras_total - sum(c - 1 for c in counts.values())
    run_words = sum(RUNS)
    assert free_extras == run_words + sum(c - 1 for c in OTHER_REPEATS)
    by_length = collections.defaultdict(list)
    for word in pool:
        by_length[len(word)].append(word)
    used_extras = collections.Counter()
    for word, c in counts.items():
        used_extras[len(word)] += c - 1
    want = {}
    for length, entries in LENGTHS.items():
        want[length] = round(extras_total * entries / WORD_COUNT) if length <= 15 else 0
    # Adjust the rounding so that the wishes add up exactly.
    diff = extras_total - sum(want.values())
    order = sorted((l for l in LENGTHS if l <= 13), key=lambda l: -LENGTHS[l])
    i = 0
    while diff:
        step = 1 if diff > 0 else -1
        want[order[i % len(order)]] += step
        diff -= step
        i += 1
    remaining = {l: want[l] - used_extras[l] for l in LENGTHS}
    assert all(v >= 0 for v in remaining.values()), remaining

    # Hand out the repeat sizes: big ones first to the lengths that need most.
    sizes = sorted(OTHER_REPEATS, reverse=True) + [2] * run_words
    per_length_sizes = collections.defaultdict(list)
    for size in sizes:
        length = max(remaining, key=lambda l: (remaining[l], -l))
        assert remaining[length] >= size - 1, (length, remaining)
        remaining[length] -= size - 1
        per_length_sizes[length].append(size)
    assert not any(remaining.values())

    # Pick the distinct words of each length: required words, then the pool.
    for length, entries in LENGTHS.items():
        sizes = per_length_sizes[length]
        fixed_here = [w for w in counts if len(w) == length]
        taken_entries = sum(counts[w] for w in fixed_here)
        distinct_needed = entries - taken_entries - sum(s - 1 for s in sizes)
        candidates = [w for w in by_length[length] if w not in counts]
        if distinct_needed > len(candidates):
            sys.exit(f"words.txt lacks words of {length} letters: "
                     f"{distinct_needed} needed, {len(candidates)} there")
        chosen = candidates[:distinct_needed]
        for word in chosen:
            counts[word] = 1
        # Repeats go to words of the pool, never to the X words.
        repeatable = [w for w in chosen]
        rng.shuffle(repeatable)
        if len(sizes) > len(repeatable):
            sys.exit(f"too few words of {length} letters to repeat")
        for word, size in zip(repeatable, sizes):
            counts[word] = size
    return counts


def arrange(counts):
    rng = random.Random(SEED + 1)
    table = [None] * WORD_COUNT
    table[:len(FIRST)] = FIRST
    table[WORD_COUNT - len(LAST):] = LAST
    left = collections.Counter(counts)
    for word in FIRST + LAST:
        left[word] -= 1
    assert all(v >= 0 for v in left.values())

    # The runs: words that occur exactly twice and nowhere else.
    protected = set(FIRST + LAST + X_WORDS + REQUIRED) | set(NAMED_COUNTS)
    twice = sorted(w for w, c in counts.items() if c == 2 and w not in protected)
    rng.shuffle(twice)
    run_starts = [(150, 1210), (640, 1700), (980, 1930)]
    run_cells = set()
    for size, starts in zip(RUNS, run_starts):
        words = [twice.pop() for _ in range(size)]
        for start in starts:
            for offset, word in enumerate(words):
                table[start + offset] = word
                run_cells.add(start + offset)
        for word in words:
            left[word] -= 2

    free = [i for i, w in enumerate(table) if w is None]
    bag = [w for w in sorted(left) for _ in range(left[w])]
    assert len(bag) == len(free), (len(bag), len(free))
    rng.shuffle(bag)
    for i, word in zip(free, bag):
        table[i] = word

    allowed = set()
    for size, (a, b) in zip(RUNS, run_starts):
        for k in range(size - 1):
            allowed.add((a + k, b + k))

    def conflicts():
        seen = collections.defaultdict(list)
        bad = set()
        for i in range(WORD_COUNT - 1):
            if table[i] == table[i + 1]:
                bad.update((i, i + 1))
            seen[(table[i], table[i + 1])].append(i)
        for pair, places in seen.items():
            if len(places) > 1:
                if len(places) == 2 and tuple(places) in allowed:
                    continue
                for p in places:
                    bad.update((p, p + 1))
        return [i for i in sorted(bad) if table[i] is not None and i in free_set]

    free_set = set(free)
    for _ in range(1000):
        bad = conflicts()
        if not bad:
            return table
        for i in bad:
            j = rng.choice(free)
            table[i], table[j] = table[j], table[i]
    sys.exit("could not arrange the table without stray repeated runs")


def check(table):
    counts = collections.Counter(table)
    assert len(table) == WORD_COUNT
    assert table[:20] == FIRST and table[-10:] == LAST
    assert collections.Counter(len(w) for w in table) == collections.Counter(LENGTHS)
    assert len(counts) == DISTINCT
    assert sum(1 for c in counts.values() if c > 1) == REPEATED
    for word, c in NAMED_COUNTS.items():
        assert counts[word] == c, word
    assert max(c for w, c in counts.items() if w not in NAMED_COUNTS) < 6
    assert sorted(w for w in counts if "X" in w) == X_WORDS
    assert all(counts[w] == 1 for w in X_WORDS)
    assert all(re.fullmatch(r"[A-IL-VXZ]+", w) for w in table)
    for word in REQUIRED:
        assert word in counts, word
    assert all(a != b for a, b in zip(table, table[1:]))
    assert duplicated_runs(table) == RUNS, duplicated_runs(table)


def duplicated_runs(table):
    """Lengths (2 or more) of the runs of entries that occur at two places and
    cannot be extended on either side, longest first."""
    places = collections.defaultdict(list)
    for i, word in enumerate(table):
        places[word].append(i)
    runs = []
    for spots in places.values():
        for x in range(len(spots)):
            for y in range(x + 1, len(spots)):
                i, j = spots[x], spots[y]
                if i > 0 and table[i - 1] == table[j - 1]:
                    continue
                n = 0
                while j + n < len(table) and i + n < j and table[i + n] == table[j + n]:
                    n += 1
                if n >= 2:
                    runs.append(n)
    return sorted(runs, reverse=True)


def spelling(table):
    hunspell = shutil.which("hunspell")
    if not hunspell:
        print("hunspell not installed: spelling not checked", file=sys.stderr)
        return
    text = "\n".join(sorted(set(w.lower() for w in table))) + "\n"
    flagged = subprocess.run([hunspell, "-d", "it_IT", "-l"], input=text,
                             capture_output=True, text=True, check=True).stdout.split()
    if flagged:
        sys.exit("hunspell flags: " + " ".join(flagged))


def render(table):
    # The pool's digest: a pool changed without running the script again is
    # found even where the change leaves the table's words as they were.
    digest = hashlib.sha256((HERE / "words.txt").read_bytes()).hexdigest()
    lines = [
        "// The built-in word table, in the order in which the game loads it.",
        "// Generated by tools/wordtable/maketable.py from tools/wordtable/words.txt;",
        "// change the word pool there and run the script again.",
        f"// The pool's SHA-256: {digest}.",
        "// Some words occur several times on purpose: the more entries a word has,",
        "// the more often the game picks it.",
        "#include \"builtinwords.h\"",
        "",
        "const std::array<std::string_view, BuiltinWords::kWordCount> BuiltinWords::table =",
        "    std::to_array<std::string_view>({",
    ]
    lines += [f'        "{w}",' for w in table]
    lines += ["    });", ""]
    return "\n".join(lines)


def main():
    pool = read_pool()
    counts = plan_counts(pool)
    table = arrange(counts)
    check(table)
    spelling(table)
    text = render(table)
    args = sys.argv[1:]
    if "--check" in args:
        if OUTPUT.read_text(encoding="ascii") != text:
            sys.exit(f"{OUTPUT} is not what words.txt gives")
        print("table up to date")
        return
    output = OUTPUT
    if args[:1] == ["--output"]:
        if len(args) != 2:
            sys.exit("usage: maketable.py [--check | --output FILE]")
        output = pathlib.Path(args[1])
    output.write_text(text, encoding="ascii")
    print(f"wrote {output}")


if __name__ == "__main__":
    main()
