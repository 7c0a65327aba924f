// The extension as VS Code would load it, with VS Code and the client
// stood in for: it starts npc-check-lsp with --stdio (or the server the
// setting names) for the sample's NPC files and command list, and for no
// other file; its manifest activates it in a game's folder.
const assert = require("assert");
const Module = require("module");
const path = require("path");
const minimatch = require("minimatch").minimatch;

let uruchomiony = null;
const ustawienia = {};
const zastepstwa = {
  vscode: {
    workspace: {
      getConfiguration: () => ({ get: (k) => ustawienia[k] }),
      createFileSystemWatcher: (wzor) => ({ wzor }),
    },
  },
  "vscode-languageclient/node": {
    LanguageClient: class {
      constructor(id, nazwa, serwer, klient) {
        uruchomiony = { id, nazwa, serwer, klient };
      }
      start() { return Promise.resolve(); }
      stop() { return Promise.resolve(); }
    },
  },
};
const laduj = Module._load;
Module._load = function (nazwa, ...reszta) {
  return nazwa in zastepstwa ? zastepstwa[nazwa] : laduj.call(this, nazwa, ...reszta);
};

const rozszerzenie = require("./extension.js");
const kontekst = { subscriptions: [] };
rozszerzenie.activate(kontekst);
assert.deepStrictEqual(uruchomiony.serwer, { command: "npc-check-lsp", args: ["--stdio"] });

// The sample's files are selected; others are not.
const pasuje = (plik) =>
  uruchomiony.klient.documentSelector.some((s) => minimatch(plik, s.pattern, { dot: true }));
for (const plik of ["/gra/npc/kowal.ini", "/gra/npc/lista.ini", "/gra/komendy.txt"]) {
  assert.ok(pasuje(plik), plik + " is not given to the server");
}
for (const plik of ["/gra/other.ini", "/gra/npc/notes.txt", "/gra/output.txt"]) {
  assert.ok(!pasuje(plik), plik + " is given to the server");
}
assert.strictEqual(uruchomiony.klient.synchronize.fileEvents.wzor, "**/{komendy.txt,npc/*.ini}");

// The setting names another server.
ustawienia.serverPath = "/opt/npc-check/bin/npc-check-lsp";
rozszerzenie.activate(kontekst);
assert.strictEqual(uruchomiony.serwer.command, "/opt/npc-check/bin/npc-check-lsp");

// The manifest: activated in a game's folder, its entry point the one tested.
const manifest = require("./package.json");
assert.ok(manifest.activationEvents.includes("workspaceContains:**/komendy.txt"));
assert.strictEqual(path.resolve(__dirname, manifest.main), path.resolve(__dirname, "extension.js"));
console.log("the extension starts npc-check-lsp for the game's files");
