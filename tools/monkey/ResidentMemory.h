#pragma once
// Resident memory of this process in MB, from /proc/self/statm (Linux; 0 elsewhere). One
// file read per call: for samples, not for every frame.

#include <fstream>

namespace tw::tools {

inline double ResidentMB() {
    std::ifstream statm("/proc/self/statm");
    long pages = 0, resident = 0;
    statm >> pages >> resident;
    return static_cast<double>(resident) * 4096.0 / (1024.0 * 1024.0);
}

}  // namespace tw::tools
