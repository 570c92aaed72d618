/*
 * Forks a child that opens a terminal, claims it and then sleeps until it is killed. A pipe
 * carries one byte back, so the constructor returns once the terminal is really held and throws
 * otherwise.
 */
#include "tests/support/PortHolderProcess.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/ioctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <stdexcept>

namespace nelvo::test {

PortHolderProcess::PortHolderProcess(const std::string& path, int masterFd, Options options) {
  int ready[2];
  if (::pipe(ready) != 0) {
    throw std::runtime_error("pipe failed");
  }
  pid_ = ::fork();
  if (pid_ == 0) {
    // Only async-signal-safe calls from here: the test program has threads.
    ::close(ready[0]);
    if (!options.KeepMaster) {
      ::close(masterFd);
    }
    const int fd = ::open(path.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK);
    const bool held = fd >= 0 && (!options.Lock || ::flock(fd, LOCK_EX | LOCK_NB) == 0) &&
                      ::ioctl(fd, TIOCEXCL) == 0;
    const char answer = held ? '1' : '0';
    (void)!::write(ready[1], &answer, 1);
    // The child must not leave this loop, or it would carry on running the test program as a
    // second copy.
    for (;;) {
      ::pause();
    }
  }
  ::close(ready[1]);
  char answer = '0';
  // The parent has closed its own write end, so a child that dies early gives end of file here,
  // not an endless wait.
  const bool told = pid_ > 0 && ::read(ready[0], &answer, 1) == 1;
  ::close(ready[0]);
  if (!told || answer != '1') {
    Kill();
    throw std::runtime_error("the holder process could not hold " + path);
  }
}

PortHolderProcess::~PortHolderProcess() {
  Kill();
}

void PortHolderProcess::Kill() {
  if (pid_ > 0) {
    ::kill(pid_, SIGKILL);
    ::waitpid(pid_, nullptr, 0);
    // Forgetting the reaped pid keeps a second call from signalling a process that has since
    // received the same number.
    pid_ = -1;
  }
}

}  // namespace nelvo::test
