/*
 * Passes the whole argument vector, program name included, to SimMain and returns its exit code.
 */
#include <string>
#include <vector>

#include "simulator/app/SimProgram.h"

int main(int argc, char** argv) {
  return nelvo::sim::SimMain(std::vector<std::string>(argv, argv + argc));
}
