#pragma once

// Creates the main dialog as the global Form1, runs the message loop until it
// closes, and frees it again. Needs a QApplication; returns the loop's exit code.
int RunMainForm();

// The whole program: application object, framework start-up, main dialog,
// message loop, shut-down. The command line is not read.
int ProgramMain(int argc, char **argv);
