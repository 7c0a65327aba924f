// npc-check for VS Code: starts the editor server, npc-check-lsp, for the
// game's NPC files and its command list. The server is found on PATH, or
// where the setting npcCheck.serverPath says.
const vscode = require("vscode");
const { LanguageClient } = require("vscode-languageclient/node");

// The files the server looks at: the NPC files and the two lists.
const PLIKI = [
  { scheme: "file", pattern: "**/npc/*.ini" },
  { scheme: "file", pattern: "**/komendy.txt" },
];

let klient;

function activate(context) {
  const ustawienia = vscode.workspace.getConfiguration("npcCheck");
  const polecenie = ustawienia.get("serverPath") || "npc-check-lsp";
  klient = new LanguageClient(
    "npcCheck",
    "npc-check",
    { command: polecenie, args: ["--stdio"] },
    {
      documentSelector: PLIKI,
      synchronize: {
        fileEvents: vscode.workspace.createFileSystemWatcher("**/{komendy.txt,npc/*.ini}"),
      },
    }
  );
  context.subscriptions.push({ dispose: () => klient && klient.stop() });
  return klient.start();
}

function deactivate() {
  return klient ? klient.stop() : undefined;
}

module.exports = { activate, deactivate, PLIKI };
