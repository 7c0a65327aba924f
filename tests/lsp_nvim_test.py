#!/usr/bin/env python3
"""The editor server through a real editor's client: Neovim, headless, set
up with the README's own lines for it, on the sample, sees the sample's
finding on the smith's file where the tool reports it, and sees it go when
the command is fixed as typed.

    lsp_nvim_test.py SERVER

Skipped, saying why, where Neovim is not installed."""

import os
import re
import shutil
import subprocess
import sys
import tempfile

TU = os.path.dirname(os.path.abspath(__file__))


def main():
    serwer = os.path.abspath(sys.argv[1])
    nvim = shutil.which("nvim")
    if nvim is None:
        print("skipped: Neovim (nvim) is not installed")
        return 0
    tmp = tempfile.mkdtemp(prefix="npc-nvim-")
    try:
        gra = os.path.join(tmp, "gra")
        shutil.copytree(os.path.join(TU, "..", "example"), gra)
        wynik = os.path.join(tmp, "wynik.txt")
        # The README's init.lua for Neovim, as a user copies it.
        with open(os.path.join(TU, "..", "README.md")) as f:
            readme = f.read()
        m = re.search(r"Neovim \(0\.7 or later\).*?```lua\n(.*?)```", readme, re.S)
        if m is None:
            print("the README has no Neovim lines")
            return 1
        init = os.path.join(tmp, "init.lua")
        with open(init, "w") as f:
            f.write(m.group(1))
        env = dict(os.environ, NPC_WYNIK=wynik, LC_ALL="C",
                   PATH=os.path.dirname(serwer) + os.pathsep + os.environ.get("PATH", ""),
                   XDG_CONFIG_HOME=tmp, XDG_DATA_HOME=tmp, XDG_STATE_HOME=tmp,
                   XDG_CACHE_HOME=tmp)
        subprocess.run([nvim, "--headless", "-u", init, "-i", "NONE", "npc/kowal.ini", "-c",
                        "luafile " + os.path.join(TU, "lsp_nvim.lua")],
                       cwd=gra, env=env, timeout=300, check=True,
                       stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        with open(wynik) as f:
            linie = f.read().splitlines()
        oczekiwane = [
            "opened",
            '11 6 9 1 npc-check unknown command "sya"; did you mean "say"?',
            "fixed",
        ]
        if linie != oczekiwane:
            print("Neovim showed:\n  " + "\n  ".join(linie) + "\nexpected:\n  " +
                  "\n  ".join(oczekiwane))
            return 1
        print("Neovim: the finding shown on the command, and gone once it was fixed")
        return 0
    finally:
        shutil.rmtree(tmp)


if __name__ == "__main__":
    sys.exit(main())
