/*
 * Reports the build's version and answers the help and version options by scanning the raw command
 * line, so a program can exit with the returned code before it creates any Qt object.
 */
#include "core/ProgramInfo.h"

#include <cstdio>
#include <cstring>

namespace wm {

QString ProgramVersion()
{
    return QStringLiteral(WORDMERE_PROGRAM_VERSION);
}

int AnswerInfoOptions(int argc, char** argv, const char* program, const char* usage)
{
    for (int i = 1; i < argc; ++i) {
        // A "--" ends the scan, so a "--help" after it is left to the program as an ordinary
        // argument.
        if (std::strcmp(argv[i], "--") == 0)
            break;
        if (std::strcmp(argv[i], "--help") == 0 || std::strcmp(argv[i], "-h") == 0) {
            std::fputs(usage, stdout);
            std::fflush(stdout);
            return 0;
        }
        if (std::strcmp(argv[i], "--version") == 0) {
            std::printf("%s %s\n", program, WORDMERE_PROGRAM_VERSION);
            std::fflush(stdout);
            return 0;
        }
    }
    return -1;
}

}  // namespace wm
