#pragma once

#include "form/services.h"

#include <QList>
#include <QString>

// The form's texts are code points, Qt's are UTF-16: what the window shows and what the
// user's edits bring back cross between the two here.
inline Text ToText(const QString &text)
{
    const QList<uint> codes = text.toUcs4();
    return {codes.begin(), codes.end()};
}

inline QString ToQString(const Text &text)
{
    return QString::fromUcs4(text.data(), static_cast<qsizetype>(text.size()));
}
