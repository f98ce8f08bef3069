#!/usr/bin/env python3
"""Speed and memory of validating large signed PDFs.

For each size it writes the "valid" fixture with that many MiB of page
content (the bulk lies inside the signed byte ranges) and measures, several
times each, the wall-clock time and the peak RSS of:

  native     vlhost validate --method 0 (the plug-in hashes the byte ranges
             through the host's 4096-byte reads), optimised native build
  wine       vlhost.exe validate --method 0 with the test plug-in file under
             Wine (its time server is the loopback responder)
  openssl    openssl dgst -sha256 over exactly the signed bytes: a file that
             holds the two byte ranges, copied out beforehand, so that only
             openssl's own reading and hashing is timed
  pdfsig     pdfsig -nocert

It prints the medians side by side with the ratio of each to openssl, the
simulator's open and validation times (vlhost --timings, median), and the
targets with whether each was met at the largest size.
"""

import argparse
import hashlib
import json
import os
import re
import statistics
import subprocess
import sys
import tempfile
import time

TIME = "/usr/bin/time"


def run_measured(command, env=None):
    """Runs `command` under GNU time; answers (seconds, peak KiB, stderr)."""
    with tempfile.NamedTemporaryFile("r", suffix=".time") as report:
        start = time.perf_counter()
        done = subprocess.run([TIME, "-f", "%M", "-o", report.name] + command,
                              stdout=subprocess.DEVNULL, stderr=subprocess.PIPE, env=env, text=True)
        seconds = time.perf_counter() - start
        if done.returncode != 0:
            sys.exit("bench: failed (%d): %s\n%s" % (done.returncode, " ".join(command), done.stderr))
        lines = [line for line in report.read().splitlines() if line.strip()]
        return seconds, int(lines[-1]), done.stderr


def byte_ranges(path):
    """The two byte ranges of the file's first signature."""
    with open(path, "rb") as pdf:
        data = pdf.read(64 * 1024)
        match = re.search(rb"/ByteRange\s*\[\s*(\d+)\s+(\d+)\s+(\d+)\s+(\d+)\s*\]", data)
        if match is None:
            pdf.seek(max(0, os.path.getsize(path) - 64 * 1024))
            match = re.search(rb"/ByteRange\s*\[\s*(\d+)\s+(\d+)\s+(\d+)\s+(\d+)\s*\]", pdf.read())
    if match is None:
        sys.exit("bench: no ByteRange in " + path)
    return [int(value) for value in match.groups()]


def signed_chunks(path):
    """The bytes the signature covers (its two ranges), in pieces of 1 MiB at most."""
    first, first_length, second, second_length = byte_ranges(path)
    with open(path, "rb") as pdf:
        for offset, length in ((first, first_length), (second, second_length)):
            pdf.seek(offset)
            while length > 0:
                chunk = pdf.read(min(length, 1 << 20))
                if not chunk:
                    sys.exit("bench: a byte range of %s runs past its end" % path)
                yield chunk
                length -= len(chunk)


def write_signed_bytes(path, target):
    """Copies the bytes the signature covers into `target`."""
    with open(target + ".part", "wb") as out:
        for chunk in signed_chunks(path):
            out.write(chunk)
    os.replace(target + ".part", target)


def signed_digest(path):
    """SHA-256 of the signed bytes, computed here, to check the openssl pipe."""
    digest = hashlib.sha256()
    for chunk in signed_chunks(path):
        digest.update(chunk)
    return digest.hexdigest()


def timings(stderr):
    match = re.search(r"timings: load ([0-9.]+) s open ([0-9.]+) s validation ([0-9.]+) s", stderr)
    return (float(match.group(2)), float(match.group(3))) if match else (None, None)


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--root", required=True, help="the repository")
    parser.add_argument("--native", required=True, help="the optimised native build tree")
    parser.add_argument("--win32", required=True, help="the Windows build tree")
    parser.add_argument("--work", required=True, help="where the PDFs are written and kept")
    parser.add_argument("--sizes", default="1,64,512", help="MiB of page content, comma-separated")
    parser.add_argument("--runs", type=int, default=5)
    parser.add_argument("--no-wine", action="store_true")
    args = parser.parse_args()

    sizes = [int(size) for size in args.sizes.split(",")]
    vlhost = os.path.join(args.native, "hostsim", "vlhost")
    fixtures = os.path.join(args.native, "fixtures", "pdf", "vl-pdf-fixtures")
    responder = os.path.join(args.native, "fixtures", "sntp", "sntp-responder")
    vlhost_exe = os.path.join(args.win32, "hostsim", "vlhost.exe")
    test_plugin = os.path.join(args.win32, "tests", "wine", "VLHandler-test.api")
    wine_run = os.path.join(args.root, "scripts", "wine-run")
    os.makedirs(args.work, exist_ok=True)

    # The test configuration's settings for the native vlhost; the test
    # plug-in file has the same built in, and asks the same time server.
    settings = os.path.join(args.root, "fixtures", "keys", "test-settings.json")
    with open(settings) as given:
        time_server = json.load(given)["time_servers"][0]

    where = machine()
    documents = {}
    for size in sizes:
        folder = os.path.join(args.work, "%d-mib" % size)
        path = os.path.join(folder, "valid.pdf")
        signed = os.path.join(folder, "signed-bytes.bin")
        if not os.path.exists(path) or not os.path.exists(signed):
            os.makedirs(folder, exist_ok=True)
            subprocess.run([fixtures, folder, "--only", "valid", "--size-mib", str(size)], check=True,
                           stdout=subprocess.DEVNULL)
            write_signed_bytes(path, signed)
        documents[size] = (path, signed)

    ready = os.path.join(args.work, "responder.ready")
    if os.path.exists(ready):
        os.remove(ready)
    server = subprocess.Popen([responder, "--ready", ready, "--fixed", time_server])
    try:
        for _ in range(100):
            if os.path.exists(ready):
                break
            time.sleep(0.1)
        else:
            sys.exit("bench: the time responder did not start")
        results = measure(args, sizes, documents, settings, vlhost, vlhost_exe, test_plugin, wine_run)
    finally:
        server.terminate()
        server.wait()
    report(args, sizes, results, where)


def measure(args, sizes, documents, settings, vlhost, vlhost_exe, test_plugin, wine_run):
    tools = {
        "openssl": lambda path: ["openssl", "dgst", "-sha256", os.path.join(os.path.dirname(path),
                                                                             "signed-bytes.bin")],
        "native": lambda path: [vlhost, "validate", path, "--method", "0", "--settings", settings, "--timings"],
        "pdfsig": lambda path: ["pdfsig", "-nocert", path],
    }
    if not args.no_wine:
        tools["wine"] = lambda path: [wine_run, vlhost_exe, "validate", "Z:" + path, "--method", "0",
                                      "--plugin", "Z:" + test_plugin, "--timings"]
    results = {}
    for size in sizes:
        path, signed = documents[size]
        check = subprocess.run(["openssl", "dgst", "-sha256", signed], capture_output=True, text=True)
        if signed_digest(path) not in check.stdout:
            sys.exit("bench: %s does not hold the signed bytes of %s" % (signed, path))
        for name, command in tools.items():
            run_measured(command(path))  # warm the page cache and the Wine prefix
            samples = [run_measured(command(path)) for _ in range(args.runs)]
            seconds = statistics.median(sample[0] for sample in samples)
            peak = max(sample[1] for sample in samples)
            opened = [timings(sample[2]) for sample in samples]
            open_seconds = statistics.median(t[0] for t in opened) if opened[0][0] is not None else None
            hash_seconds = statistics.median(t[1] for t in opened) if opened[0][1] is not None else None
            results[(name, size)] = (seconds, peak, open_seconds, hash_seconds)
            print("  %-7s %4d MiB: %.3f s, %d KiB" % (name, size, seconds, peak), file=sys.stderr)
    return results


def machine():
    """CPU, cores, memory and disk of this machine, and its load now."""
    cpu = "unknown CPU"
    for line in open("/proc/cpuinfo"):
        if line.startswith("model name"):
            cpu = line.split(":", 1)[1].strip()
            break
    memory = 0
    for line in open("/proc/meminfo"):
        if line.startswith("MemTotal:"):
            memory = int(line.split()[1]) / (1024.0 * 1024.0)
    disk = subprocess.run(["df", "-h", "--output=source,size", "/work" if os.path.isdir("/work") else "/"],
                          capture_output=True, text=True).stdout.split("\n")[1].split()
    device = os.path.basename(disk[0]) if disk else "?"
    rotational = "/sys/block/%s/queue/rotational" % device
    kind = ""
    if os.path.exists(rotational):
        kind = " (rotational)" if open(rotational).read().strip() == "1" else " (solid state)"
    load = open("/proc/loadavg").read().split()[0]
    return "%s, %d cores, %.1f GiB memory, disk %s %s%s; load average %s at the start" % (
        cpu, os.cpu_count(), memory, disk[0] if disk else "?", disk[1] if len(disk) > 1 else "?", kind, load)


def report(args, sizes, results, where):
    names = [name for name in ("native", "wine", "openssl", "pdfsig") if (name, sizes[0]) in results]
    print("Machine: " + where)
    print("The \"valid\" fixture with N MiB of page content; median of %d runs, peak RSS the largest seen." %
          args.runs)
    print()
    print("Whole command, wall clock:")
    print()
    print("| tool | " + " | ".join("%d MiB: s, ×openssl, RSS MiB" % size for size in sizes) + " |")
    print("|" + "---|" * (len(sizes) + 1))
    for name in names:
        cells = []
        for size in sizes:
            seconds, peak, _, _ = results[(name, size)]
            cells.append("%.3f, %.2f×, %.1f" % (seconds, seconds / results[("openssl", size)][0], peak / 1024.0))
        print("| %s | %s |" % (name, " | ".join(cells)))
    print()
    print("Inside vlhost (--timings): opening the document, and the validation request:")
    print()
    print("| tool | " + " | ".join("%d MiB: open s, validation s, ×openssl" % size for size in sizes) + " |")
    print("|" + "---|" * (len(sizes) + 1))
    for name in ("native", "wine"):
        if (name, sizes[0]) not in results:
            continue
        cells = []
        for size in sizes:
            _, _, opened, hashed = results[(name, size)]
            cells.append("%.4f, %.3f, %.2f×" % (opened, hashed, hashed / results[("openssl", size)][0]))
        print("| %s | %s |" % (name, " | ".join(cells)))
    print()
    largest, smallest = sizes[-1], sizes[0]
    openssl = results[("openssl", largest)][0]
    pdfsig = results[("pdfsig", largest)][0]

    def growth(name):
        return (results[(name, largest)][1] - results[(name, smallest)][1]) / 1024.0

    native = results[("native", largest)]
    targets = [("native (whole command) within 1.15× of openssl", native[0] <= 1.15 * openssl,
                "%.2f×" % (native[0] / openssl)),
               ("native at least 2× faster than pdfsig", pdfsig >= 2 * native[0], "%.1f×" % (pdfsig / native[0]))]
    if "wine" in names:
        # Wine's own start-up (seconds when its server is not running yet)
        # is not the plug-in's: the validation request is what is compared.
        wine = results[("wine", largest)]
        targets += [("Wine (validation request) within 1.3× of openssl", wine[3] <= 1.3 * openssl,
                     "%.2f×" % (wine[3] / openssl)),
                    ("Wine (validation request) at least 2× faster than pdfsig", pdfsig >= 2 * wine[3],
                     "%.1f×" % (pdfsig / wine[3]))]
    for name in [n for n in ("native", "wine") if n in names]:
        targets.append(("%s peak RSS grows < 2 MiB from %d to %d MiB" % (name, smallest, largest),
                        growth(name) < 2, "%+.2f MiB" % growth(name)))
        opened, hashed = results[(name, largest)][2], results[(name, largest)][3]
        targets.append(("%s opening costs < 1/10 of the validation" % name, opened < hashed / 10,
                        "%.4f s vs %.3f s" % (opened, hashed)))
    print("Targets at %d MiB:" % largest)
    print()
    for what, met, value in targets:
        print("- %s: %s, %s" % (what, value, "met" if met else "MISSED"))


if __name__ == "__main__":
    main()
