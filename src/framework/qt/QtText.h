#pragma once

#include <QString>
#include <string>
#include <string_view>

namespace framework {

// Windows-1250 bytes to and from the text of widgets, through the one codec.
QString qStringFromCp1250(std::string_view bytes);
std::string cp1250FromQString(const QString& text);

// UTF-8 text of the core (messages, captions) to and from QString.
inline QString qStringFromUtf8(const std::string& text) {
    return QString::fromStdString(text);
}

} // namespace framework
