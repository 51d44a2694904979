#pragma once

#include "ProgramVersion.h"

#include <QString>

namespace kelvaro {

// Where the program lives and what it is called. The program title is the
// executable's file name without folder and extension.
struct ProgramPaths {
    QString title; // "kelvaro"
    QString executable; // full path of the executable
    QString programFolder; // the executable's folder: 10.wav and the help page
    QString dataFolder; // the shared data folder: media/*.wav

    static ProgramPaths forExecutable(const QString& executablePath);

    QString mediaFolder() const { return dataFolder + QStringLiteral("/media"); }
    QString warningSound() const { return programFolder + QStringLiteral("/10.wav"); }
    // The help page beside the program, bearing its name ("kelvaro-hilfe.html"; the
    // results page of the working folder is "kelvaro.html").
    QString helpFile() const;
    // The word processor's template beside the program, bearing its name.
    QString wordTemplate() const;
    // The caption of the main window: the title, one blank and the version.
    QString caption() const { return title + QLatin1Char(' ') + QLatin1String(ProgramVersion); }
};

// Where a file dialog starts: the last folder used, else the user's documents folder, else the
// home folder; only a folder that is there.
QString dialogStartFolder(const QString& lastUsed);

} // namespace kelvaro
