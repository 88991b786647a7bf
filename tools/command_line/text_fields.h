// Text helpers that the tools' readable sources and dumps share.
#pragma once

#include <string>
#include <string_view>

namespace velquin::tools {

// `text` without the blanks (spaces, tabs, carriage returns) around it.
std::string_view Trim(std::string_view text);

// In double quotes; quotes, backslashes and bytes outside printable ASCII as
// escapes, so that every byte of a name from a file shows.
std::string Quoted(std::string_view text);

}  // namespace velquin::tools
