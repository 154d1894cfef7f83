#pragma once
// Runs a piece of a test in a child process of its own, for what belongs to a whole
// process (a file-size limit, a signal's disposition), and brings back how the child
// ended and what it reported. The child runs `body` and ends at once with its report;
// it does not run the rest of the test. Header only; for the tests without windows (a
// child of a process with windows shares its display connection).
#include <QByteArray>
#include <functional>
#include <sys/wait.h>
#include <unistd.h>

struct TChildEnd {
  bool exited = false;  // ended by itself, not by a signal
  int signal = 0;       // the signal that ended it
  QByteArray report;    // what body returned
};

inline TChildEnd RunInChildProcess(const std::function<QByteArray()>& body) {
  TChildEnd end;
  int pipeFds[2];
  if (pipe(pipeFds) != 0) return end;
  const pid_t child = fork();
  if (child < 0) return end;
  if (child == 0) {
    close(pipeFds[0]);
    const QByteArray report = body();
    (void)!write(pipeFds[1], report.constData(), size_t(report.size()));
    _exit(0);
  }
  close(pipeFds[1]);
  char buffer[512];
  for (ssize_t n; (n = read(pipeFds[0], buffer, sizeof buffer)) > 0;) end.report.append(buffer, int(n));
  close(pipeFds[0]);
  int status = 0;
  if (waitpid(child, &status, 0) != child) return end;
  end.exited = WIFEXITED(status) && WEXITSTATUS(status) == 0;
  end.signal = WIFSIGNALED(status) ? WTERMSIG(status) : 0;
  return end;
}
