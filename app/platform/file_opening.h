#pragma once

// How handing a file to the desktop's default program went.
enum class FileOpening {
    opened,           // a program took it
    noProgram,        // nothing on this desktop opens the type (or there is no opener)
    programFailed,    // the program meant for it failed or ended with an error
    onlyThisProgram,  // the default program for the type is this program, and no other opens it
};
