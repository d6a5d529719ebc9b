#pragma once

#include <QSet>
#include <QString>

// Hands out one shared copy of each text it has seen, so that many holders of the same short
// text (a department, a date label) keep one string between them instead of one each. Holds
// at most `capacity` texts; past that it starts afresh (the texts handed out stay valid, they
// are only no longer shared with later ones). Not thread-safe: one table a thread.
class SharedTexts
{
public:
    explicit SharedTexts(qsizetype capacity = 4096) : m_capacity(capacity) {}

    // A string equal to `text`: the kept one when there is one, else `text`, now kept.
    QString share(const QString &text)
    {
        if (text.isEmpty())
            return text;
        const auto kept = m_texts.constFind(text);
        if (kept != m_texts.cend())
            return *kept;
        if (m_texts.size() >= m_capacity)
            m_texts.clear();
        m_texts.insert(text);
        return text;
    }

    qsizetype size() const { return m_texts.size(); }

private:
    QSet<QString> m_texts;
    qsizetype m_capacity;
};
