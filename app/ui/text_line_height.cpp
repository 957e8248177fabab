/*
 * Keeps a proportional line height on the document behind a text item. A new target or factor
 * formats the whole document through applyAll(), while an edit reaches apply() through the
 * contentsChange connection with just its own range.
 */
#include "text_line_height.h"

#include <QQuickTextDocument>
#include <QTextBlockFormat>
#include <QTextCursor>
#include <algorithm>

void TextLineHeight::setTarget(QQuickItem *target)
{
    if (target == m_target)
        return;
    // The old document must stop reporting, or its edits would format the new one.
    disconnect(m_watch);
    m_target = target;
    m_document = nullptr;
    // An item without a textDocument property leaves m_document null, and formatting then does
    // nothing.
    if (target)
        if (auto *handle = target->property("textDocument").value<QQuickTextDocument *>())
            m_document = handle->textDocument();
    if (m_document)
        m_watch = connect(m_document, &QTextDocument::contentsChange, this,
                          [this](int from, int, int added) { apply(from, from + added); });
    emit targetChanged();
    applyAll();
}

void TextLineHeight::setFactor(qreal factor)
{
    if (qFuzzyCompare(factor, m_factor))
        return;
    m_factor = factor;
    emit factorChanged();
    applyAll();
}

void TextLineHeight::applyAll()
{
    if (m_document)
        apply(0, m_document->characterCount() - 1);
}

void TextLineHeight::apply(int from, int to)
{
    // Setting the format changes the document again: that change is ours.
    if (!m_document || m_applying)
        return;
    m_applying = true;
    QTextCursor range(m_document);
    // Clamped because a reported range can reach past the last valid position. An empty document
    // still counts one character, so both ends become 0.
    range.setPosition(std::clamp(from, 0, m_document->characterCount() - 1));
    range.setPosition(std::clamp(to, 0, m_document->characterCount() - 1), QTextCursor::KeepAnchor);
    QTextBlockFormat format;
    format.setLineHeight(m_factor * 100, QTextBlockFormat::ProportionalHeight);
    // Merging changes the line height alone and keeps alignment, indents and other block settings;
    // factor 1.6 is set as 160 percent.
    range.mergeBlockFormat(format);
    m_applying = false;
}
