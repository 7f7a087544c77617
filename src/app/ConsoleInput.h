#pragma once

#include <string>

namespace tarvolaqb {

// What standard input is: a terminal (someone types), a stream (a pipe or a
// file), or nothing to read (a scheduler's null device, no input at all).
enum class InputKind { Terminal, Stream, None };

InputKind StandardInputKind();
// Shows the prompt on the terminal and reads one line with the echo off
// (UTF-8, without its line end).
std::string ReadHiddenLine(const std::string& prompt);
// Everything standard input holds, up to its end.
std::string ReadAllStandardInput();

}  // namespace tarvolaqb
