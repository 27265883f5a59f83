#pragma once

#include <QByteArray>
#include <QString>

// Hand-history files come as their rooms and players' tools wrote them: UTF-8 with or without a
// byte order mark, UTF-16 in either byte order (marked or not), or an 8-bit Windows code page;
// lines end in CRLF, LF, CR or a mix; some carry NUL bytes or trailing blanks. Every file is
// decoded here, once, so that each room reader sees one clean text: LF line ends, no NULs, no
// blanks at the ends of lines.
namespace TextDecoding {

enum class Encoding { Utf8, Utf16LE, Utf16BE, Windows1252 };

struct Decoded
{
    QString text;
    Encoding encoding = Encoding::Utf8;
    bool hadByteOrderMark = false;
};

Decoded decode(const QByteArray &bytes);

// The encoding's usual name ("UTF-8", "UTF-16LE", "UTF-16BE", "windows-1252").
QString encodingName(Encoding encoding);

} // namespace TextDecoding
