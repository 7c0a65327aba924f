// mierz WYNIK PROGRAM [ARGS...]: runs PROGRAM and writes its exit status and
// peak resident memory (KiB) to the file WYNIK. The test harness starts the
// tool through this small process, so that the peak measured is the tool's
// own and not that of the large test process it was forked from.

#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>

int main(int argc, char** argv) {
  if (argc < 3) return 125;
  // A signal sent to the run's process group is for the program: this one
  // stays to tell how it ended. The program gets them as this one did, and
  // leaves no core file when one ends it.
  const int kSygnaly[] = {SIGINT,  SIGTERM, SIGHUP,    SIGQUIT, SIGALRM, SIGUSR1,
                          SIGUSR2, SIGXCPU, SIGVTALRM, SIGPROF, SIGSEGV, SIGRTMIN};
  constexpr int kIle = sizeof(kSygnaly) / sizeof(kSygnaly[0]);
  struct sigaction dotad[kIle];
  struct sigaction ignoruj {};
  ignoruj.sa_handler = SIG_IGN;
  for (int i = 0; i < kIle; ++i) sigaction(kSygnaly[i], &ignoruj, &dotad[i]);
  const pid_t pid = fork();
  if (pid == 0) {
    for (int i = 0; i < kIle; ++i) sigaction(kSygnaly[i], &dotad[i], nullptr);
    const rlimit bez_zrzutu{0, 0};
    setrlimit(RLIMIT_CORE, &bez_zrzutu);
    execv(argv[2], argv + 2);
    execvp(argv[2], argv + 2);
    _exit(127);
  }
  int stan = 0;
  rusage ru{};
  if (pid < 0 || wait4(pid, &stan, 0, &ru) != pid) return 125;
  const int status = WIFEXITED(stan) ? WEXITSTATUS(stan) : -WTERMSIG(stan);
  std::FILE* f = std::fopen(argv[1], "w");
  if (f == nullptr) return 125;
  std::fprintf(f, "%d %ld\n", status, ru.ru_maxrss);
  std::fclose(f);
  return 0;
}
