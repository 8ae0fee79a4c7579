/*
 * Returns the loaded text while the box is unchanged, and otherwise the box's text with its
 * separators turned into the loaded text's line break.
 */
#include "records/KeptText.h"

#include <QChar>

void KeptText::Load(const QString& stored, const QString& shown) {
    mStored = stored;
    mShown = shown;
}

QString KeptText::Stored(const QString& shownNow) const {
    if (shownNow == mShown)
        return mStored;
    QString lineBreak = QStringLiteral("\n");
    // CR LF is tested first because any text holding CR LF also holds a lone CR.
    if (mStored.contains(QStringLiteral("\r\n")))
        lineBreak = QStringLiteral("\r\n");
    else if (mStored.contains(QLatin1Char('\r')))
        lineBreak = QStringLiteral("\r");
    QString text = shownNow;
    text.replace(QChar(QChar::ParagraphSeparator), lineBreak);
    text.replace(QChar(QChar::LineSeparator), lineBreak);
    return text;
}
