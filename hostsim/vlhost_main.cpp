// vlhost: the host simulator's command line (hostsim/vlhost_commands.h).
#include <iostream>
#include <string>
#include <vector>

#include "hostsim/vlhost_commands.h"

int main(int argc, char** argv) {
  return vl::hostsim::RunVlhost(std::vector<std::string>(argv + 1, argv + argc), std::cout, std::cerr);
}
