#include "text_line_height.h"

#include <QQuickTextDocument>
#include <QTextBlockFormat>
#include <QTextCursor>

void TextLineHeight::setTarget(QQuickItem *target)
{
    if (target == m_target)
        return;
    disconnect(m_watch);
    m_target = target;
    m_document = nullptr;
    if (target)
        if (auto *handle = target->property("textDocument").value<QQuickTextDocument *>())
            m_document = handle->textDocument();
    if (m_document)
        m_watch = connect(m_document, &QTextDocument::contentsChanged, this, &TextLineHeight::apply);
    emit targetChanged();
    apply();
}

void TextLineHeight::setFactor(qreal factor)
{
    if (qFuzzyCompare(factor, m_factor))
        return;
    m_factor = factor;
    emit factorChanged();
    apply();
}

void TextLineHeight::apply()
{
    // Setting the format changes the document again: that change is ours.
    if (!m_document || m_applying)
        return;
    m_applying = true;
    QTextCursor all(m_document);
    all.select(QTextCursor::Document);
    QTextBlockFormat format;
    format.setLineHeight(m_factor * 100, QTextBlockFormat::ProportionalHeight);
    all.mergeBlockFormat(format);
    m_applying = false;
}
