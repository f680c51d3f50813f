/*
 * Converts between Windows-1250 bytes and QString, one byte to one UTF-16 unit through the shared
 * code-point table, and back by way of UTF-8.
 */
#include "framework/qt/QtText.h"

#include "framework/Cp1250.h"

namespace framework {

QString qStringFromCp1250(std::string_view bytes) {
    QString text;
    text.reserve(static_cast<qsizetype>(bytes.size()));
    // Each byte appends exactly one QChar, so the reserved size is the result's length.
    for (char byte : bytes)
        text += QChar(static_cast<char16_t>(cp1250ToCodePoint(static_cast<unsigned char>(byte))));
    return text;
}

std::string cp1250FromQString(const QString& text) {
    return utf8ToCp1250(text.toStdString());
}

} // namespace framework
