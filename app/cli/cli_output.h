#pragma once
// What the tool reads and writes by name, checked to the end: input files are read only
// when regular and within kMaxInputBytes; output files are written through a temporary
// and a rename, so a failed write leaves the old file whole; standard output is
// flushed and checked before the tool exits.
#include <cstddef>
#include <span>
#include <stdexcept>
#include <string>

namespace LogicGridCli {

// Exit code when the tool could not do its work (a write failed).
constexpr int kExitCouldNotRun = 1;

// The most the tool reads from one file or from standard input.
constexpr std::size_t kMaxInputBytes = std::size_t{64} << 20;

// A failed write: what() is "cannot write FILE: <reason>".
class CannotWrite : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// Reads resources (the text table) from dir. Raises std::runtime_error with one line
// when dir is not a folder or holds no text table, so that a mistyped --resources is a
// usage error instead of output full of raw text ids.
void UseResourceFolder(const std::string& dir);

// Replaces the file at path with data (a device such as /dev/stdout is written in
// place). Raises CannotWrite.
void WriteOutputFile(const std::string& path, std::span<const unsigned char> data);

// Makes sure standard input, output and error are open, so that a file the tool opens
// never takes their numbers (output meant for a closed standard output would land in
// it). A closed standard output stays unwritable: writing to it fails and is reported.
void GuardStandardStreams();

// Flushes standard output and closes it. Raises CannotWrite when anything written to
// it was lost (a full disk, a closed descriptor).
void FinishStandardOutput();

}  // namespace LogicGridCli
