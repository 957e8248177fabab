// The parts of a recorded multipart/form-data request, for tests that check
// what a form sent and in which order.
//
//   QCOMPARE(describe(partsOf(request)), QStringList{R"(form-data; name="a" = 1)"});
#pragma once

#include <QByteArray>
#include <QList>
#include <QStringList>

#include "fake_backend.h"

struct Part {
    QByteArray disposition;
    QByteArray body;
};

// The parts of the body, by the boundary of its Content-Type.
inline QList<Part> partsOf(const RecordedRequest &request)
{
    const QByteArray type = request.header("Content-Type");
    const QByteArray boundary = "--" + type.mid(type.indexOf("boundary=") + 9).replace("\"", "");
    QList<Part> parts;
    QByteArray body = request.body;
    qsizetype at = body.indexOf(boundary);
    while (at >= 0) {
        const qsizetype start = at + boundary.size();
        if (body.mid(start, 2) == "--")
            break;
        const qsizetype next = body.indexOf(boundary, start);
        const QByteArray chunk = body.mid(start + 2, next - start - 4);  // between CRLFs
        const qsizetype split = chunk.indexOf("\r\n\r\n");
        Part part;
        for (const QByteArray &line : chunk.left(split).split('\n'))
            if (line.trimmed().toLower().startsWith("content-disposition:"))
                part.disposition = line.trimmed().mid(20).trimmed();
        part.body = chunk.mid(split + 4);
        parts.append(part);
        at = next;
    }
    return parts;
}

// Each part as its disposition, " = " and its body.
inline QStringList describe(const QList<Part> &parts)
{
    QStringList described;
    for (const Part &part : parts)
        described.append(QString::fromUtf8(part.disposition + " = " + part.body));
    return described;
}
