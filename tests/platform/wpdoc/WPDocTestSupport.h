#pragma once

// Helpers shared by the document library's tests.

#include "WPDocument.h"

#include <QBuffer>
#include <QTest>

// Loads RTF into the document; the test fails when it does not read.
inline void loadRtf(wp::WPDocument &doc, const QByteArray &rtf)
{
    QBuffer b;
    b.setData(rtf);
    b.open(QIODevice::ReadOnly);
    QVERIFY(doc.load(&b, QStringLiteral("RTF")));
}
