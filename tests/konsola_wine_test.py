#!/usr/bin/env python3
"""npc-check.exe on a real console: Wine on a pseudo terminal, in the Polish
locale (code page 1250), as a user on a Polish Windows sees it.

konsola_wine_test.py TOOL_EXE

- Polish names, in UTF-8 and in CP1250, each in the reading it was opened
  under, and a CP1250 file's text in its own, read right on the console and in
  standard error, while output.txt keeps the list's bytes; a CP1250 name
  that is valid UTF-8 too is found.
- Standard error speaks the user's language: Polish in a Polish locale,
  English where the messages' locale is English; the report is the same.
- Started from a terminal, the run does not wait for Enter, and it ends its
  last line, so that the prompt stands on a line of its own.
- Bytes CP1250 has no letter for show as the list's bytes, escaped; long
  messages and names cut at a limit read whole.
- `2>output.txt` from a Unix shell: standard error's lines are not written
  over by the report.
- Ctrl+C in the middle of a long report: output.txt holds every message
  the console showed, and the run ends as Ctrl+C ends a program.
- Out of memory for a line (a limit on the process's data, which Wine's
  heap keeps to): the file counts as read part-way, and the run goes on to
  the end of a whole report, on the console and in output.txt.

Exits 77 (skipped), saying why, where Wine or the Polish locale is missing.
"""
import os
import pty
import re
import resource
import select
import shutil
import subprocess
import sys
import tempfile
import time

SKIP = 77
tool = os.path.abspath(sys.argv[1])

if shutil.which("wine") is None:
    print("skipped: Wine is not installed (Debian: apt-get install wine wine64)")
    sys.exit(SKIP)
locales = subprocess.run(["locale", "-a"], capture_output=True, text=True).stdout.lower()
if not re.search(r"^pl_pl\.utf-?8$", locales, re.M):
    print("skipped: no pl_PL.UTF-8 locale (localedef -i pl_PL -f UTF-8 pl_PL.UTF-8)")
    sys.exit(SKIP)

ENV = dict(os.environ, LC_ALL="pl_PL.UTF-8", WINEDEBUG="-all")
# The Polish code page, with English messages.
ENV_EN = {k: v for k, v in ENV.items() if k not in ("LC_ALL", "LANG", "LANGUAGE")}
ENV_EN.update(LC_CTYPE="pl_PL.UTF-8", LC_MESSAGES="C")
failures = []


def on_console(folder, ctrl_c_after=None, deadline=120, env=ENV, memory=None):
    """Runs the tool in `folder` on a pseudo terminal; what the console
    showed, as text without its terminal controls, and the exit status.
    With `ctrl_c_after`, types Ctrl+C once that many report lines showed;
    with `memory`, the process's data may take that many bytes at most."""
    pid, fd = pty.fork()
    if pid == 0:
        os.chdir(folder)
        if memory is not None:
            resource.setrlimit(resource.RLIMIT_DATA, (memory, memory))
        os.execvpe("wine", ["wine", tool], env)
    shown = b""
    typed = False
    end = time.monotonic() + deadline
    while True:
        left = end - time.monotonic()
        if left <= 0:
            os.kill(pid, 9)
            failures.append(f"{folder}: the run did not end in {deadline} s")
            break
        ready, _, _ = select.select([fd], [], [], left)
        if not ready:
            continue
        try:
            chunk = os.read(fd, 65536)
        except OSError:
            break
        if not chunk:
            break
        shown += chunk
        if ctrl_c_after is not None and not typed and shown.count(b"Zla komenda") >= ctrl_c_after:
            os.write(fd, b"\x03")
            typed = True
    _, status = os.waitpid(pid, 0)
    os.close(fd)
    text = shown.decode("utf-8", "replace")
    text = re.sub(r"\x1b\[[0-9;?]*[A-Za-z]|\x1b\][^\x07]*\x07", "", text).replace("\r", "")
    return text, status


def folder(where, files):
    """A data folder at `where`: each path in `files` (under it) with its bytes."""
    for path, data in files.items():
        full = os.path.join(where, path)
        os.makedirs(os.path.dirname(full), exist_ok=True)
        with open(full, "wb") as f:
            f.write(data)
    return where


with tempfile.TemporaryDirectory() as scratch:
    # 1. Polish names. The list names żółw.ini in UTF-8, brak_żółw.ini in
    # CP1250 (missing), and STRÓŻ.ini in CP1250, whose bytes are valid
    # UTF-8 too.
    polskie = folder(os.path.join(scratch, "polskie"), {
        "komendy.txt": b"abc\n",
        "npc/lista.ini": b"a=\xc5\xbc\xc3\xb3\xc5\x82w.ini\nb=brak_\xbf\xf3\xb3w.ini\nc=STR\xd3\xaf.ini\n",
        "npc/żółw.ini": b"[dialog]\n1=m\xc3\xb3w\n",
        # Its text is CP1250 too: STRÓŻ and WIĘŹ read as UTF-8 as well,
        # KRÓLŻ does not; the file reads one way, as CP1250, all of it.
        "npc/STRÓŻ.ini": b"[dialog]\n1=abc\n2=STR\xd3\xaf\n3=WI\xca\x8f\n4=KR\xd3L\xaf\n",
    })
    report_lines = [
        "Uruchomione",
        "> npc/żółw.ini",
        "B=1\tFl=0\tmów\t Zla komenda",
        "Nie udalo sie otworzyc: npc/brak_żółw.ini",
    ]
    strozy = [
        "> npc/STRÓŻ.ini",
        "B=2\tFl=0\tSTRÓŻ\t Zla komenda",
        "B=3\tFl=0\tWIĘŹ\t Zla komenda",
        "B=4\tFl=0\tKRÓLŻ\t Zla komenda",
        "Ilosc bledow: 5",
    ]
    languages = [
        ("Polish", ENV, "npc-check: npc/brak_żółw.ini: nie można go odczytać: nie ma takiego pliku",
         ['npc-check: npc/żółw.ini:2: nieznana komenda "mów" (1 linia w 1 pliku)'] +
         [f'npc-check: npc/STRÓŻ.ini:{n}: nieznana komenda "{c}" (1 linia w 1 pliku)'
          for n, c in ((3, "STRÓŻ"), (4, "WIĘŹ"), (5, "KRÓLŻ"))]),
        ("English", ENV_EN, "npc-check: npc/brak_żółw.ini: cannot be read: no such file",
         ['npc-check: npc/żółw.ini:2: unknown command "mów" (1 line in 1 file)'] +
         [f'npc-check: npc/STRÓŻ.ini:{n}: unknown command "{c}" (1 line in 1 file)'
          for n, c in ((3, "STRÓŻ"), (4, "WIĘŹ"), (5, "KRÓLŻ"))]),
    ]
    for language, env, missing, hints in languages:
        text, status = on_console(polskie, env=env)
        lines = [l for l in text.split("\n") if l.strip()]
        want = report_lines + [missing] + strozy + hints
        # A console shows a tab as spaces.
        if [re.sub(r"\s+", " ", l) for l in lines] != [re.sub(r"\s+", " ", l) for l in want]:
            failures.append(f"the console ({language}) showed:\n" + "\n".join(lines) +
                            "\nnot:\n" + "\n".join(want))
        if not text.rstrip(" ").endswith("\n"):
            failures.append(f"the run ({language}) left the console inside its last line: {text[-80:]!r}")
        if "Enter" in text:
            failures.append("a run from a terminal asked for Enter")
        if not os.WIFEXITED(status) or os.WEXITSTATUS(status) != 0:
            failures.append(f"status {status} for the Polish names ({language})")
    with open(os.path.join(polskie, "output.txt"), "rb") as f:
        report = f.read()
    want_report = (b"Uruchomione\r\n> npc/\xc5\xbc\xc3\xb3\xc5\x82w.ini\r\nB=1\tFl=0\tm\xc3\xb3w\t Zla komenda"
                   b"\r\nNie udalo sie otworzyc: npc/brak_\xbf\xf3\xb3w.ini"
                   b"\r\n> npc/STR\xd3\xaf.ini\r\nB=2\tFl=0\tSTR\xd3\xaf\t Zla komenda"
                   b"\r\nB=3\tFl=0\tWI\xca\x8f\t Zla komenda\r\nB=4\tFl=0\tKR\xd3L\xaf\t Zla komenda"
                   b"\r\nIlosc bledow: 5")
    if report != want_report:
        failures.append(f"output.txt holds {report!r}, not {want_report!r}")

    # 2. Bytes CP1250 has no letter for are shown as the list's own bytes,
    # escaped, on the console and on standard error; a message longer than
    # the pieces the console gets, with a letter across their boundary, and
    # a name cut at the hints' limit inside a letter, read whole.
    zz = "ż" * 5000
    nijakie = folder(os.path.join(scratch, "nijakie"), {
        "komendy.txt": b"abc\n",
        "npc/lista.ini": b"a=a.ini\ne=bad\x81\x98.ini\n",
        "npc/a.ini": b"[dialog]\n1=x" + zz.encode("utf-8") + b"\n",
    })
    text, status = on_console(nijakie)
    want = [
        "Uruchomione",
        "> npc/a.ini",
        "B=1\tFl=0\tx" + zz + "\tZla komenda",
        "Nie udalo sie otworzyc: npc/bad\\x81\\x98.ini",
        "npc-check: npc/bad\\x81\\x98.ini: nie można go odczytać: nie ma takiego pliku",
        "Ilosc bledow: 2",
        'npc-check: npc/a.ini:2: nieznana komenda "x' + "ż" * 63 + '..." (1 linia w 1 pliku)',
    ]
    # The console wraps long lines at its width: compared without spaces.
    # The console wraps long lines at its width, and Wine's redraws some
    # of a wrapped line: each line wanted is looked for without spaces,
    # and nothing shows as a letter cut in two or as another encoding.
    shown = re.sub(r"\s+", "", text)
    for line in want[1:2] + want[3:]:
        if re.sub(r"\s+", "", line) not in shown:
            failures.append(f"the console did not show {line[:100]!r}")
    if re.search("[\ufffdĹĽÅ]", text) or ("x" + zz[:500]) not in shown:
        failures.append("a long message did not read whole on the console")
    # 3. Started by Wine from a Unix shell with `2>output.txt`, standard
    # error is a handle that will not say which file it is: the report file
    # is left to it, rather than written under its lines.
    with open(os.path.join(polskie, "output.txt"), "wb"):
        pass
    with open(os.path.join(polskie, "output.txt"), "wb") as err, \
            open(os.path.join(scratch, "stdout.bin"), "wb") as out:
        r = subprocess.run(["wine", tool], cwd=polskie, env=ENV_EN, stdin=subprocess.DEVNULL,
                           stdout=out, stderr=err, timeout=120)
    with open(os.path.join(polskie, "output.txt"), "rb") as f:
        err_lines = f.read().decode("utf-8", "replace").splitlines()
    with open(os.path.join(scratch, "stdout.bin"), "rb") as f:
        out_bytes = f.read()
    if r.returncode != 0 or not out_bytes.startswith(b"Uruchomione\r\n") or \
            not out_bytes.endswith(b"Ilosc bledow: 5"):
        failures.append(f"2>output.txt: status {r.returncode}, standard output {out_bytes[:80]!r}")
    if not err_lines or not all(l.startswith("npc-check: ") for l in err_lines) or \
            not err_lines[0].startswith("npc-check: output.txt: cannot be created or emptied: "):
        failures.append(f"2>output.txt: output.txt holds {err_lines!r}")

    # 4. Ctrl+C in a long report.
    n = 20000
    dlugi = folder(os.path.join(scratch, "dlugi"), {
        "komendy.txt": b"abc\n",
        "npc/lista.ini": b"x=a.txt\n",
        "npc/a.txt": b"[dialog]\n" + b"".join(b"%d=zz%d\n" % (i, i) for i in range(n)),
    })
    text, status = on_console(dlugi, ctrl_c_after=200)
    with open(os.path.join(dlugi, "output.txt"), "rb") as f:
        report = f.read()
    on_screen = text.count("Zla komenda")
    in_file = report.count(b"Zla komenda")
    full = b"Uruchomione\r\n> npc/a.txt" + b"".join(
        b"\r\nB=%d\tFl=0\tzz%d\t Zla komenda" % (i, i) for i in range(n))
    print(f"Ctrl+C: the console showed {on_screen} bad lines, output.txt holds {in_file}")
    if on_screen >= n:
        failures.append("Ctrl+C did not stop the run")
    if in_file < on_screen:
        failures.append(f"output.txt holds {in_file} bad lines, the console showed {on_screen}")
    if not full.startswith(report) or not report.endswith(b"Zla komenda"):
        failures.append("output.txt is not the report's start, ending with a whole message")
    # STATUS_CONTROL_C_EXIT, 0xC000013A, of which Wine passes the low byte.
    if not os.WIFEXITED(status) or os.WEXITSTATUS(status) != 0x3A:
        failures.append(f"status {status} after Ctrl+C, not STATUS_CONTROL_C_EXIT")

    # 5. Out of memory: a 48 MB line where the process's data may take
    # 90 MB, Wine's own included. Wine's server is started first, without
    # the limit, and stays a while, so that the limited run uses it.
    subprocess.run(["wineserver", "-p", "60"], env=ENV, stdin=subprocess.DEVNULL,
                   stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    subprocess.run(["wine", tool, "--version"], env=ENV, stdin=subprocess.DEVNULL,
                   stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, timeout=120)
    pamiec = folder(os.path.join(scratch, "pamiec"), {
        "komendy.txt": b"abc\n",
        "npc/lista.ini": b"a=x.ini\nb=y.ini\n",
        "npc/x.ini": b"[dialog]\n1 0=zz\n2 0=" + b"q" * (48 << 20) + b"\n3 0=yy\n",
        "npc/y.ini": b"[dialog]\n1=qq\n",
    })
    text, status = on_console(pamiec, memory=90 << 20)
    with open(os.path.join(pamiec, "output.txt"), "rb") as f:
        report = f.read()
    want_report = (b"Uruchomione\r\n> npc/x.ini\r\nB=1\tFl=0\tzz\t Zla komenda\r\n"
                   b"Nie udalo sie otworzyc: npc/x.ini\r\n> npc/y.ini\r\nB=1\tFl=0\tqq\t Zla komenda"
                   b"\r\nIlosc bledow: 3")
    lines = [re.sub(r"\s+", " ", l) for l in text.split("\n") if l.strip()]
    want = ["Uruchomione", "> npc/x.ini", "B=1 Fl=0 zz Zla komenda",
            "Nie udalo sie otworzyc: npc/x.ini",
            "npc-check: npc/x.ini: czytanie przerwane w połowie: brak pamięci; reszty nie przeczytano",
            "> npc/y.ini", "B=1 Fl=0 qq Zla komenda", "Ilosc bledow: 3"]
    if report != want_report:
        failures.append(f"out of memory: output.txt holds {report[:300]!r}")
    # The console wraps long lines at its width: compared without spaces.
    if not re.sub(r"\s+", "", text).startswith(re.sub(r"\s+", "", "".join(want))):
        failures.append("out of memory: the console showed:\n" + "\n".join(l[:120] for l in lines))
    if not os.WIFEXITED(status) or os.WEXITSTATUS(status) != 0:
        failures.append(f"status {status} after running out of memory")

for f in failures:
    print(f)
sys.exit(1 if failures else 0)
