#pragma once
// The terminal's settings as the program found them, put back on every way out: at the end,
// when the job is stopped (Ctrl+Z) and when a fatal signal (Ctrl+\ and the like) ends it.
#include <csignal>

namespace heliovel {

// Remembers the settings of the terminal fd the first time it is called.
void SaveTerminal(int fd);

// Puts the terminal back as it was found (after the editor or a key wait).
void RestoreTerminal();

// Tells the signal handlers whether the program has the terminal in settings of its own
// (the line editor's or the key wait's), which a stop or a fatal signal must undo first.
void NoteTerminalChanged(bool changed);

// Set to 1 when the program continues after a stop; the line editor then redraws its line.
extern volatile std::sig_atomic_t g_resumedAfterStop;

// Installs the handlers of SIGTSTP and of the signals that end the program by default (apart
// from the break signals): each puts the found settings back, then the signal takes its
// course (the process stops, or ends as it would have). After a stop the program's own
// settings are set again. Signals ignored at the start stay ignored.
void InstallTerminalGuards();

}  // namespace heliovel
