#pragma once

#include <string>
#include <vector>

namespace serial {

// The names of the serial ports with a real device, as OpenPort accepts them, sorted as text
// without regard to letter case (COM10 comes between COM1 and COM2). sysClassTty is the folder
// of the tty class (a parameter so that tests can lay out a tree of their own).
std::vector<std::string> ListInstalledPorts(const std::string& sysClassTty = "/sys/class/tty");

// Sorts port names in the order of the list above.
void SortPortNames(std::vector<std::string>& names);

} // namespace serial
