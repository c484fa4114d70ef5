#!/usr/bin/env python3
"""Runs clang-tidy over every project source of a build, several sources at a time.

    scripts/clang_tidy_batches.py BUILD_DIR [--batch N] [--jobs N]

Nearly all of clang-tidy's time on one source goes to the headers it includes: a
source of the window pulls in about a hundred thousand lines of Qt, which every check
walks again for each source. So the sources of one target (one set of compile flags)
are joined into batches of up to N files, as a unity build joins them, and each batch
is checked once. The files are joined as text, not included, so that the static
analyzer, which follows paths only in the main file, checks every function of every
source. A batch that does not compile as one file (two sources with a helper of the
same name in an anonymous namespace, say) is split, the sources that the errors point
at apart from the others, until each part compiles or is one source; a batch holds at
most one program entry (main, a fuzzer's entry).
Targets are built from sources joined by CMake (unity files): their sources are
read from those files and checked as any other.
Each source keeps the configuration that applies in its own folder (a folder's
.clang-tidy), since sources are only joined with others of the same configuration.
Locations in the joined files are written back as the sources' own, and a finding in
a header that several batches include is printed once.

Exits 1 on any finding or error, 2 when the build has no compilation database.
"""

import argparse
import concurrent.futures
import json
import os
import re
import shlex
import subprocess
import sys

ROOT = os.path.realpath(os.path.join(os.path.dirname(__file__), ".."))
PROJECT_FOLDERS = "support|codec|commands|bitmap|files|platform|cli|ui|fuzz|tests|bench"
# Project headers only: Qt's, GoogleTest's and the standard library's are not ours.
HEADER_FILTER = f"^{re.escape(ROOT)}/({PROJECT_FOLDERS})/"
LOCATION = re.compile(r"^(?P<path>[^:\s]+):(?P<line>\d+):(?P<column>\d+): ")
DIAGNOSTIC = re.compile(r"^[^:\s]+:\d+:\d+: (warning|error): ")
COMPILE_ERROR = "[clang-diagnostic-error]"
# TIDY_TIMES=FILE: one line a clang-tidy run, its processor seconds and sources.
TIMES = os.environ.get("TIDY_TIMES")
NOISE = re.compile(
    r"^[0-9]+ warnings? (and [0-9]+ errors? )?generated\.$"
    r"|^Suppressed [0-9]+ warnings|^Use -header-filter|^Error while processing "
    r"|^[0-9]+ errors? generated\.$"
)


UNITY_FILE = re.compile(r"/Unity/unity_[0-9]+_cxx\.cxx$")
UNITY_INCLUDE = re.compile(r'^#include "([^"]+)"$', re.M)
ENTRY = re.compile(r"^\s*(int\s+main\s*\(|extern \"C\" int LLVMFuzzerTestOneInput|BENCHMARK_MAIN)", re.M)


class Batch:
    """Sources of one target joined into one file, with where each line came from."""

    def __init__(self, path, directory, flags, config, sources):
        self.path = path
        self.directory = directory
        self.flags = flags
        self.config = config
        self.sources = sources
        self.origins = []  # (first line in the joined file, source)

    def parts(self, *groups):
        stem = self.path[: -len(".cpp")]
        return [
            Batch(f"{stem}-{index}.cpp", self.directory, self.flags, self.config, sources)
            for index, sources in enumerate(groups)
            if sources
        ]

    def split(self, output):
        """Smaller batches after a failed compile: the sources that the errors point at
        apart from the others (usually the later of two clashing sources), or halves."""
        failing = set()
        for line in output.splitlines():
            match = LOCATION.match(line)
            if not match or COMPILE_ERROR not in line:
                continue
            if os.path.realpath(os.path.join(self.directory, match["path"])) != self.path:
                failing = set()  # an error inside a header says nothing of its source
                break
            failing.add(self.origin(int(match["line"]))[0])
        if failing and len(failing) < len(self.sources):
            return self.parts([s for s in self.sources if s not in failing], sorted(failing))
        middle = len(self.sources) // 2
        return self.parts(self.sources[:middle], self.sources[middle:])

    def write(self):
        line = 1
        with open(self.path, "w", encoding="utf-8") as joined:
            for source in self.sources:
                with open(source, encoding="utf-8") as text:
                    content = text.read()
                if not content.endswith("\n"):
                    content += "\n"
                self.origins.append((line, source))
                joined.write(content)
                line += content.count("\n")

    def origin(self, line):
        """The source and its own line number for a line of the joined file."""
        start, source = self.origins[0]
        for first, candidate in self.origins:
            if first > line:
                break
            start, source = first, candidate
        return source, line - start + 1


def project_sources(database):
    """(directory, flags, source) of every project source, build folders left out."""
    entries = []
    seen = set()
    for entry in database:
        compiled = os.path.realpath(os.path.join(entry["directory"], entry["file"]))
        arguments = entry.get("arguments") or shlex.split(entry["command"])
        flags = []
        skip_next = False
        for argument in arguments[1:]:
            if skip_next:
                skip_next = False
                continue
            if argument in ("-o", "-c"):
                skip_next = argument == "-o"
                continue
            if os.path.realpath(os.path.join(entry["directory"], argument)) == compiled:
                continue
            flags.append(argument)
        for source in unity_sources(compiled) or [compiled]:
            relative = os.path.relpath(source, ROOT)
            first = relative.split(os.sep)[0]
            if relative.startswith("..") or first.startswith("build") or "_autogen" in relative:
                continue
            if source in seen:
                continue
            seen.add(source)
            entries.append((entry["directory"], [arguments[0]] + flags, source))
    return entries


def unity_sources(compiled):
    """The sources that one of CMake's unity files (every target is built so) includes."""
    if not UNITY_FILE.search(compiled):
        return []
    with open(compiled, encoding="utf-8") as unity:
        return [os.path.realpath(match[1]) for match in UNITY_INCLUDE.finditer(unity.read())]


def folder_config(folder, configs, config_folder):
    """The configuration that applies in `folder`, written to a file of its own."""
    if folder not in configs:
        dumped = subprocess.run(
            ["clang-tidy", "--dump-config", os.path.join(folder, "any.cpp"), "--"],
            stdout=subprocess.PIPE,
            stderr=subprocess.DEVNULL,
            text=True,
            check=True,
        ).stdout
        known = [path for path in configs.values() if open(path, encoding="utf-8").read() == dumped]
        if known:
            configs[folder] = known[0]
        else:
            path = os.path.join(config_folder, f"config-{len(set(configs.values()))}.yaml")
            with open(path, "w", encoding="utf-8") as file:
                file.write(dumped)
            configs[folder] = path
    return configs[folder]


def make_batches(entries, size, folder):
    groups = {}
    configs = {}
    for directory, flags, source in entries:
        config = folder_config(os.path.dirname(source), configs, folder)
        groups.setdefault((directory, tuple(flags), config), []).append(source)
    batches = []
    for (directory, flags, config), sources in sorted(groups.items(), key=lambda g: g[1][0]):
        sources.sort()
        # One program entry in a batch: the others start batches of their own.
        with_entry = [s for s in sources if ENTRY.search(open(s, encoding="utf-8").read())]
        plain = [s for s in sources if s not in with_entry]
        parts = [[entry] for entry in with_entry]
        for start in range(0, len(plain), size):
            chunk = plain[start : start + size]
            if parts and len(parts[-1]) == 1 and parts[-1][0] in with_entry and len(chunk) < size:
                parts[-1] += chunk
            else:
                parts.append(chunk)
        for part in parts:
            path = os.path.join(folder, f"batch-{len(batches):03d}.cpp")
            batches.append(Batch(path, directory, list(flags), config, part))
    return batches


def run_tidy(batch):
    # The compile flags follow "--"; the compiler itself is not one of them.
    process = subprocess.Popen(
        ["clang-tidy", "--quiet", f"--config-file={batch.config}",
         f"--header-filter={HEADER_FILTER}", batch.path, "--"] + batch.flags[1:],
        cwd=batch.directory,
        stdout=subprocess.PIPE,
        stderr=subprocess.STDOUT,
        text=True,
        errors="replace",
    )
    output = process.stdout.read()
    _, status, usage = os.wait4(process.pid, 0)
    process.returncode = os.waitstatus_to_exitcode(status)
    if TIMES:
        with open(TIMES, "a", encoding="utf-8") as times:
            seconds = usage.ru_utime + usage.ru_stime
            times.write(f"{seconds:.1f} {len(batch.sources)} {' '.join(batch.sources)}\n")
    return process.returncode, output


def check_batch(batch):
    """(status, findings, how many times the batch was split)."""
    batch.write()
    status, output = run_tidy(batch)
    if COMPILE_ERROR in output and len(batch.sources) > 1:
        # Joined, the sources clash: they are checked in smaller batches.
        worst, blocks, splits = 0, [], 1
        for part in batch.split(output):
            status, found, split = check_batch(part)
            worst, blocks, splits = max(worst, status), blocks + found, splits + split
        return worst, blocks, splits
    return status, diagnostic_blocks(output, batch), 0


def diagnostic_blocks(output, batch):
    """The output as diagnostics (a first line and its notes), joined-file lines mapped back."""
    blocks = []
    for line in output.splitlines():
        if NOISE.search(line):
            continue
        if batch is not None:
            match = LOCATION.match(line)
            if match and os.path.realpath(os.path.join(batch.directory, match["path"])) == batch.path:
                source, own = batch.origin(int(match["line"]))
                line = f"{source}:{own}:{match['column']}: " + line[match.end() :]
        if DIAGNOSTIC.match(line) or not blocks:
            blocks.append([line])
        else:
            blocks[-1].append(line)
    return ["\n".join(block) for block in blocks if any(DIAGNOSTIC.match(l) for l in block)]


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("build")
    parser.add_argument("--batch", type=int, default=int(os.environ.get("TIDY_BATCH", "12")))
    parser.add_argument("--jobs", type=int, default=os.cpu_count() or 1)
    options = parser.parse_args()

    build = os.path.realpath(options.build)
    database_path = os.path.join(build, "compile_commands.json")
    if not os.path.isfile(database_path):
        print(f"no {database_path}: configure that build first", file=sys.stderr)
        return 2
    with open(database_path, encoding="utf-8") as file:
        entries = project_sources(json.load(file))
    if not entries:
        print(f"no project sources in {database_path}", file=sys.stderr)
        return 2

    folder = os.path.join(build, "clang-tidy-batches")
    os.makedirs(folder, exist_ok=True)
    for stale in os.listdir(folder):
        os.remove(os.path.join(folder, stale))
    batches = make_batches(entries, max(1, options.batch), folder)

    findings = []
    failed = False
    split = 0
    with concurrent.futures.ThreadPoolExecutor(max_workers=max(1, options.jobs)) as pool:
        for status, blocks, splits in pool.map(check_batch, batches):
            failed = failed or status != 0
            split += splits
            for block in blocks:
                if block not in findings:
                    findings.append(block)
    for block in findings:
        print(block)
    summary = f"{len(entries)} sources in {len(batches)} batches ({split} split where their sources clash)"
    if findings or failed:
        print(f"clang-tidy: {len(findings)} findings in {summary}", file=sys.stderr)
        return 1
    print(f"clang-tidy: no findings in {summary}")
    return 0


if __name__ == "__main__":
    sys.exit(main())
