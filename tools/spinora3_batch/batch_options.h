// Command line of spinora3-batch: the options, their parsing and the usage text.
#pragma once

#include <stdexcept>
#include <string>

namespace batch {

// A command line that cannot be used; the message says why.
class UsageError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

struct Options {
    bool help = false;
    std::string input; // record file, "-" for standard input
};

Options parseOptions(int argc, const char* const argv[]);
std::string usageText();

} // namespace batch
