#pragma once

#include <stdexcept>

// The one exception type of the program's own failures. Its message is what
// the user reads in the application's error report, so it is kept verbatim.
class TOzmiraError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};
