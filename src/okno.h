// okno: whether a run ends by waiting for Enter. A console window that was
// made for this run alone by the shell that shows windows (the tool
// double-clicked in Explorer) closes when the run ends, before anything in
// it can be read; such a run waits. A run started from cmd, PowerShell, a
// .bat file (`start /wait` too, which makes it a window of its own), Task
// Scheduler, a terminal or a pipeline, a redirected stream or a hidden
// console never waits: a script must never hang on it. A wait ends with
// Enter, or when its console goes away.

#ifndef NPC_CHECK_OKNO_H_
#define NPC_CHECK_OKNO_H_

namespace okno {

// What the system says of the console the run is attached to.
struct Konsola {
  unsigned procesy = 0;          // attached to it, this one included
  bool widoczne = false;         // its window is there and visible
  bool wejscie_konsola = false;  // standard input is the console
  bool wyjscie_konsola = false;  // standard output is the console
  bool bledy_konsola = false;    // standard error is the console
  bool z_powloki = false;        // started by the shell that shows windows (Explorer)
};

// A console of this process alone (no shell shares it), in a window that
// can be seen, with all three standard streams its own, made for a run the
// shell that shows windows started.
inline bool czekac(const Konsola& k) {
  return k.procesy == 1 && k.widoczne && k.wejscie_konsola && k.wyjscie_konsola &&
         k.bledy_konsola && k.z_powloki;
}

}  // namespace okno

#endif  // NPC_CHECK_OKNO_H_
