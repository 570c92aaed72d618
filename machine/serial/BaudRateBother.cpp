/*
 * Sets and reads arbitrary line rates by number through termios2.
 */
#include "machine/serial/BaudRateBother.h"

#include <asm/termbits.h>
#include <sys/ioctl.h>

namespace nelvo::machine {

void SetBotherRate(int fd, uint32_t rate) {
  termios2 t{};
  if (ioctl(fd, TCGETS2, &t) != 0) {
    return;
  }
  // The input rate has its own field IBSHIFT bits higher; BOTHER in both selects c_ispeed and
  // c_ospeed.
  t.c_cflag &= ~(CBAUD | (CBAUD << IBSHIFT));
  t.c_cflag |= BOTHER | (BOTHER << IBSHIFT);
  t.c_ispeed = rate;
  t.c_ospeed = rate;
  ioctl(fd, TCSETS2, &t);
}

uint32_t GetOutputRate(int fd) {
  termios2 t{};
  if (ioctl(fd, TCGETS2, &t) != 0) {
    return 0;
  }
  return t.c_ospeed;
}

}  // namespace nelvo::machine
