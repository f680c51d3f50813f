#pragma once

#include <QRegularExpression>
#include <QString>
#include <cstdio>
#include <string>

namespace pdf_testing {

// What a program prints on its standard output.
inline std::string outputOf(const std::string& command) {
    std::string output;
    if (FILE* pipe = ::popen(command.c_str(), "r")) {
        char buffer[4096];
        while (const std::size_t got = std::fread(buffer, 1, sizeof buffer, pipe))
            output.append(buffer, got);
        ::pclose(pipe);
    }
    return output;
}

// The text of a PDF's pages (all, or from first to last) by poppler's pdftotext, blanks run
// together so the columns of a row read as one line.
inline std::string pageText(const std::string& path, int first = 0, int last = 0) {
    std::string command = "pdftotext -layout -enc UTF-8";
    if (first > 0)
        command += " -f " + std::to_string(first) + " -l " + std::to_string(last);
    QString text = QString::fromStdString(outputOf(command + " '" + path + "' - 2>&1"));
    text.replace(QRegularExpression(QStringLiteral("[ \\t]+")), QStringLiteral(" "));
    text.replace(QStringLiteral("\n "), QStringLiteral("\n"));
    return text.toStdString();
}

inline int pageCount(const std::string& path) {
    const QRegularExpression pages(QStringLiteral("Pages:\\s+(\\d+)"));
    const auto match = pages.match(QString::fromStdString(outputOf("pdfinfo '" + path + "'")));
    return match.hasMatch() ? match.captured(1).toInt() : -1;
}

inline bool hasPdfText() {
    return !outputOf("command -v pdftotext").empty();
}

} // namespace pdf_testing
