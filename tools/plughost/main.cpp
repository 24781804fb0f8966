/*
 * Passes the arguments after the program name to RunTool, whose result becomes the exit status.
 */
#include <unistd.h>

#include <iostream>
#include <string>
#include <vector>

#include "ToolMain.h"

int main(int argc, char** argv) {
  return plughost::RunTool(std::vector<std::string>(argv + 1, argv + argc), std::cout, std::cerr,
                           isatty(STDERR_FILENO) == 1);
}
