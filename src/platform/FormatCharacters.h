#pragma once

#include <QString>
#include <QStringView>

namespace platform {

// Text without its format characters (Unicode category Cf): the zero-width space, joiners and word joiner
// (U+200B-U+200D, U+2060), the direction marks, embeddings, overrides and isolates (U+200E, U+200F,
// U+202A-U+202E, U+2066-U+2069), the byte order mark U+FEFF, the soft hyphen U+00AD, the tags
// U+E0001-U+E007F and the rest of the category, outside the Basic Multilingual Plane too. They show as
// nothing, or turn the text after them around, so two names that look the same would differ, and a name
// ending in a right-to-left override would show its suffix backwards in every file manager. Read by code
// point: a surrogate pair is one character, kept or left out whole; a lone surrogate is kept.
QString WithoutFormatCharacters(QStringView text);

} // namespace platform
